// The benchmarks' clock. Run by hand only.
#ifndef BENCH_TIMING_H
#define BENCH_TIMING_H

#include <chrono>

namespace bench {

template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of `runs` timings: the least disturbed by the rest of the machine.
template <typename Work>
double bestSecondsOf(int runs, Work&& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double t = secondsOf(work);
        best = t < best ? t : best;
    }
    return best;
}

} // namespace bench

#endif // BENCH_TIMING_H
