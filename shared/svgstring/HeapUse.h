// Test support: how many bytes of heap a piece of work leaves in use, and
// the most it had in use at once, counted by the address sanitizer's
// allocator. Like GrowthCheck.h this counts rather than times, so the
// answer does not depend on the machine's load. Without the sanitizer the
// figures are unknown (available() is false). Header only.
#ifndef HEAP_USE_H
#define HEAP_USE_H

#include <algorithm>
#include <cstddef>

extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*)) __attribute__((weak));
}

namespace heapuse {

inline std::size_t& peakSeen()
{
    static std::size_t peak = 0;
    return peak;
}

inline void noteAllocation(const volatile void*, std::size_t)
{
    peakSeen() = std::max(peakSeen(), __sanitizer_get_current_allocated_bytes());
}

inline void noteFree(const volatile void*) {}

inline bool available()
{
    static const bool installed = __sanitizer_get_current_allocated_bytes
        && __sanitizer_install_malloc_and_free_hooks
        && __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    return installed;
}

struct Use {
    std::size_t kept = 0;  // still in use after the work
    std::size_t peak = 0;  // the most in use at once during it
};

// What work() leaves in use and the most it had in use at once, above what
// was in use before it. Requires available().
template <typename Work>
Use measure(Work work)
{
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    peakSeen() = before;
    work();
    const std::size_t after = __sanitizer_get_current_allocated_bytes();
    Use use;
    use.kept = after > before ? after - before : 0;
    use.peak = std::max(peakSeen(), after) - before;
    return use;
}

} // namespace heapuse

#endif // HEAP_USE_H
