// A binder error as a C++ exception, and the rule for errors that calls
// into the binder hand back: the engine releases them and goes on.
#ifndef CBRIX_ERROR_H
#define CBRIX_ERROR_H

#include "BrixInterfaceTables.h"

#include <exception>

class CBrixError : public std::exception {
public:
    CBrixError() noexcept = default;
    // Takes over the caller's reference.
    explicit CBrixError(BrixError* error) noexcept : m_error(error) {}
    CBrixError(const CBrixError& other) noexcept;
    CBrixError& operator=(const CBrixError& other) noexcept;
    ~CBrixError() override;

    // The error's message; valid while this object holds the error.
    const char* what() const noexcept override;

    BrixError* get() const { return m_error; }
    bool isError() const { return m_error != nullptr; }
    // The held error with one more reference, for handing to the binder.
    BrixError* passOn() const;

    // Binds fProcs; false when the interface cannot be loaded.
    static bool Init();
    // The binder is stopping: errors released later must not reach it.
    static void Close();
    // A binder error standing for the exception, with a reference for the
    // caller: the error itself for a CBrixError, out of memory for
    // bad_alloc, else a new error with the exception's text. Null when the
    // error interface is not bound.
    static BrixError* Create(const std::exception& exception);

    static _t_BrixErrorInterface* fProcs;

private:
    BrixError* m_error = nullptr;
};

// Releases a non-null error; nothing is thrown or reported.
void BrixCallHandleError(BrixError* error);

#endif // CBRIX_ERROR_H
