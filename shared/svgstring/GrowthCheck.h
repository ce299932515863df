// Test support: how much more work a piece of work does on four times the
// input. The work is counted, not timed, so the answer is the same on an
// idle machine and a busy one: what is counted is the engine's allocation
// requests and the bytes they name (see svgAllocationTally). Linear work asks
// for about four times as much; work that copies its growing result over and
// over, or grows a block one step at a time, asks for sixteen times as many
// bytes. Header only: no part of the library.
//
// Work whose cost lies in walking rather than copying does not show here;
// bench/size-bench.sh times those inputs by hand.
#ifndef GROWTH_CHECK_H
#define GROWTH_CHECK_H

#include <algorithm>

#include "XPAllocationTally.h"

namespace growthcheck {

// How much larger the second input is.
constexpr int kGrowth = 4;

// The most the larger input may ask for relative to the smaller one: linear
// work with room for blocks that grow by doubling, well short of quadratic
// work's sixteen.
constexpr double kLinearLimit = 8.0;

struct Growth {
    double requests = 0;
    double bytes = 0;
    double worst() const { return std::max(requests, bytes); }
};

template <typename Work>
SVGAllocationTally tallyOf(Work& work, int size)
{
    const SVGAllocationTally before = svgAllocationTally();
    work(size);
    const SVGAllocationTally after = svgAllocationTally();
    SVGAllocationTally spent;
    spent.requests = after.requests - before.requests;
    spent.bytes = after.bytes - before.bytes;
    return spent;
}

inline double ratio(unsigned long long large, unsigned long long small)
{
    return static_cast<double>(large) / static_cast<double>(small > 0 ? small : 1);
}

// What work(kGrowth * n) asks of the allocator over what work(n) asks.
template <typename Work>
Growth allocationGrowth(Work work, int n)
{
    const SVGAllocationTally small = tallyOf(work, n);
    const SVGAllocationTally large = tallyOf(work, kGrowth * n);
    return {ratio(large.requests, small.requests), ratio(large.bytes, small.bytes)};
}

} // namespace growthcheck

#endif // GROWTH_CHECK_H
