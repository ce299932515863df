// What every class over one graphics-manager procedure interface shares:
// the static table pointer fProcs, bound through Init() on every call, and
// the calls themselves. A call made while the table cannot be bound calls
// nothing and answers a fixed value.
#ifndef TZYG_PROCS_H
#define TZYG_PROCS_H

#include "CBrixError.h"
#include "ZygInterfaceTables.h"

#include <utility>

template <class Table, Table* (*GetGlobal)()>
class TZygProcs {
public:
    static inline Table* fProcs = nullptr;

    // Binds fProcs from the interface's cached table; true when bound.
    static bool Init()
    {
        fProcs = GetGlobal();
        return fProcs != nullptr;
    }

protected:
    // A bool as the graphics manager takes it.
    static int32_t flag(bool value) { return value ? 1 : 0; }

    // The procedure's result, or unavailable when the table cannot be bound.
    template <auto Procedure, class Result, class... Args>
    static Result callOr(Result unavailable, Args... args)
    {
        if (!Init())
            return unavailable;
        return (fProcs->*Procedure)(args...);
    }

    // The procedure's result, or the zero of its type (null, 0, false)
    // when the table cannot be bound.
    template <auto Procedure, class... Args>
    static auto call(Args... args)
    {
        using Result = decltype((std::declval<Table&>().*Procedure)(args...));
        if (!Init())
            return Result();
        return (fProcs->*Procedure)(args...);
    }

    // As call, for procedures that report errors through a last argument:
    // the error is released and dropped; the result is returned either way.
    template <auto Procedure, class... Args>
    static auto callDroppingError(Args... args)
    {
        using Result = decltype((std::declval<Table&>().*Procedure)(args..., std::declval<BrixError**>()));
        if (!Init())
            return Result();
        BrixError* error = nullptr;
        Result result = (fProcs->*Procedure)(args..., &error);
        BrixCallHandleError(error);
        return result;
    }
};

#endif // TZYG_PROCS_H
