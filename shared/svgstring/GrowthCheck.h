// Test support: how much longer a piece of work takes on twice the input.
// Linear work takes about twice as long, quadratic work four times as long.
// The sizes are timed alternately and the best time of each is kept, so
// that a busy machine slows both alike; a ratio that looks too high is
// measured again before it counts. Header only: no part of the library.
#ifndef GROWTH_CHECK_H
#define GROWTH_CHECK_H

#include <chrono>

namespace growthcheck {

// The most a doubled input may cost: linear work with room for noise,
// well short of quadratic work's four.
constexpr double kLinearLimit = 3.0;

template <typename Work>
double secondsFor(Work& work, int size)
{
    const auto start = std::chrono::steady_clock::now();
    work(size);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// t(2n) / t(n) for work(size), the best of `rounds` timings of each size;
// measured up to three times while it exceeds kLinearLimit.
template <typename Work>
double doublingRatio(Work work, int n, int rounds = 3)
{
    double ratio = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        double once = 1e300;
        double twice = 1e300;
        for (int round = 0; round < rounds; ++round) {
            const double a = secondsFor(work, n);
            const double b = secondsFor(work, 2 * n);
            once = a < once ? a : once;
            twice = b < twice ? b : twice;
        }
        ratio = twice / (once > 0 ? once : 1e-9);
        if (ratio <= kLinearLimit)
            break;
    }
    return ratio;
}

} // namespace growthcheck

#endif // GROWTH_CHECK_H
