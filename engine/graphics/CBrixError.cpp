/*
 * Carries a counted binder error through C++ exceptions and back. A CBrixError owns one reference:
 * copying takes another, and destruction gives it back through BrixCallHandleError. In the other
 * direction, Create turns an exception into an error that its caller has to release. Both
 * directions depend on fProcs, which Init binds.
 */
#include "CBrixError.h"

#include "CBrixStringAtom.h"

#include <new>

_t_BrixErrorInterface* CBrixError::fProcs = nullptr;

namespace {

// Null when the reference is refused, so a copy comes out empty instead of holding an error it has
// not counted.
BrixError* addReference(BrixError* error)
{
    if (error && CBrixError::fProcs && CBrixError::fProcs->AddRef(error))
        return error;
    return nullptr;
}

} // namespace

CBrixError::CBrixError(const CBrixError& other) noexcept
    : std::exception(other), m_error(addReference(other.m_error))
{
}

CBrixError& CBrixError::operator=(const CBrixError& other) noexcept
{
    if (this != &other) {
        BrixError* taken = addReference(other.m_error);
        BrixCallHandleError(m_error);
        m_error = taken;
    }
    return *this;
}

CBrixError::~CBrixError()
{
    BrixCallHandleError(m_error);
}

const char* CBrixError::what() const noexcept
{
    static const char kInvalid[] = "Invalid CBrixError";
    // The message arrives as an atom, so its text needs the string interface as well; any gap
    // yields the fixed text, never null.
    if (!m_error || !fProcs || !CBrixStringAtom::fProcs)
        return kInvalid;
    BrixStringAtom* message = fProcs->GetErrorMessage(m_error);
    if (!message)
        return kInvalid;
    // The error keeps its message atom alive; the local reference only
    // guards the look-up of its text.
    CBrixStringAtom::fProcs->AddRef(message);
    const char* text = CBrixStringAtom::fProcs->GetCString(message);
    CBrixStringAtom::Delete(message);
    return text ? text : kInvalid;
}

BrixError* CBrixError::passOn() const
{
    return addReference(m_error);
}

bool CBrixError::Init()
{
    fProcs = GetGlobalBrixErrorInterfaceProcs();
    return fProcs != nullptr;
}

void CBrixError::Close()
{
    BrixDisarmProcedure(fProcs, &_t_BrixErrorInterface::Release);
}

BrixError* CBrixError::Create(const std::exception& exception)
{
    if (!fProcs)
        return nullptr;
    // The exception still releases its own reference when it is destroyed, so passOn takes a
    // second one for the caller.
    if (const auto* brixError = dynamic_cast<const CBrixError*>(&exception))
        return brixError->passOn();
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return fProcs->GetCoreError(kBrixCoreErrorOutOfMemory);
    return fProcs->NewError(exception.what(), "VLM", 0, 0, nullptr);
}

void BrixCallHandleError(BrixError* error)
{
    if (error && CBrixError::fProcs)
        CBrixError::fProcs->Release(error);
}
