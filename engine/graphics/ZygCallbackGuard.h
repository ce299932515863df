// Procedures the graphics manager calls back run engine code from C
// frames, through which no exception may pass: one that escapes the
// engine's operation leaves the callback's zero answer (0, false, null).
#ifndef ZYG_CALLBACK_GUARD_H
#define ZYG_CALLBACK_GUARD_H

template <class Operation>
auto ZygGuardedCallback(Operation&& operation) noexcept -> decltype(operation())
{
    using Result = decltype(operation());
    try {
        return operation();
    } catch (...) {
        return Result();
    }
}

#endif // ZYG_CALLBACK_GUARD_H
