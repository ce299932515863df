// Test support: how much longer a piece of work takes on four times the
// input. Linear work takes about four times as long, quadratic work sixteen
// times. The time counted is the thread's own processor time, so other
// processes on a busy machine do not inflate it; the sizes are timed
// alternately and the best time of each is kept, and a ratio that looks
// too high is measured again before it counts. Header only: no part of the
// library.
#ifndef GROWTH_CHECK_H
#define GROWTH_CHECK_H

#include <time.h>

namespace growthcheck {

// How much larger the second input is.
constexpr int kGrowth = 4;

// The most the larger input may cost relative to the smaller one: linear
// work with room for cache effects and noise, well short of quadratic
// work's sixteen.
constexpr double kLinearLimit = 8.0;

inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
double secondsFor(Work& work, int size)
{
    const double start = threadSeconds();
    work(size);
    return threadSeconds() - start;
}

// t(kGrowth * n) / t(n) for work(size), the best of `rounds` timings of
// each size; measured up to three times while it exceeds kLinearLimit.
template <typename Work>
double growthRatio(Work work, int n, int rounds = 3)
{
    double ratio = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        double small = 1e300;
        double large = 1e300;
        for (int round = 0; round < rounds; ++round) {
            const double a = secondsFor(work, n);
            const double b = secondsFor(work, kGrowth * n);
            small = a < small ? a : small;
            large = b < large ? b : large;
        }
        ratio = large / (small > 0 ? small : 1e-9);
        if (ratio <= kLinearLimit)
            break;
    }
    return ratio;
}

} // namespace growthcheck

#endif // GROWTH_CHECK_H
