// Marks memory that a pool owns but hands to nobody, so AddressSanitizer
// reports any access to it. Without AddressSanitizer every call is free.
#ifndef ADDRESS_POISONING_H
#define ADDRESS_POISONING_H

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define XP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XP_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef XP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace AddressPoisoning {

constexpr bool kActive =
#ifdef XP_ADDRESS_SANITIZER
    true;
#else
    false;
#endif

inline void poison(const volatile void* p, std::size_t n)
{
#ifdef XP_ADDRESS_SANITIZER
    __asan_poison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

inline void unpoison(const volatile void* p, std::size_t n)
{
#ifdef XP_ADDRESS_SANITIZER
    __asan_unpoison_memory_region(p, n);
#else
    (void)p;
    (void)n;
#endif
}

// True when p is poisoned; always false without AddressSanitizer.
inline bool isPoisoned(const volatile void* p)
{
#ifdef XP_ADDRESS_SANITIZER
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    return false;
#endif
}

} // namespace AddressPoisoning

#endif // ADDRESS_POISONING_H
