/*
 * Makes, counts and frees the binder's error objects. make() interns the texts and enters the new
 * error in m_live, which addRef() and release() consult before they read an error.
 * makeCoreErrors() has to run first, because make() reports its own failure with an entry of
 * m_core.
 */
#include "ErrorStore.h"

#include <new>

namespace brix {

namespace {

const char* const kCoreMessages[kBrixCoreErrorCount] = {
    "The operation is not supported",
    "Out of memory",
    "Invalid parameter",
    "Not found",
};

const char kBinderComponent[] = "Brix";

}  // namespace

ErrorStore::~ErrorStore()
{
    // Permanent errors are in m_live too, so this loop frees them as well; release() refuses to.
    for (const BrixError* error : m_live)
        destroy(const_cast<BrixError*>(error));
}

void ErrorStore::destroy(BrixError* error)
{
    m_atoms.release(error->message);
    m_atoms.release(error->component);
    delete error;
}

bool ErrorStore::makeCoreErrors()
{
    for (int32_t code = 0; code < kBrixCoreErrorCount; ++code) {
        // Once the out-of-memory error exists, a failed make() returns it instead of null; its
        // permanent flag is already set, so the check below still stops.
        BrixError* error = make(kCoreMessages[code], kBinderComponent, code, 0, nullptr);
        // make() answers with the out-of-memory error when it fails, which
        // does not exist yet while the core errors are being made.
        if (!error || error->id != code || error->permanent)
            return false;
        error->permanent = true;
        m_core[code] = error;
    }
    return true;
}

BrixError* ErrorStore::core(int32_t code)
{
    if (code < 0 || code >= kBrixCoreErrorCount)
        return nullptr;
    return m_core[code];
}

// `info` is stored as given, and destroy() does not free it.
BrixError* ErrorStore::make(const char* message, const char* component, int32_t id, int32_t flags, void* info)
{
    auto* error = new (std::nothrow) BrixError{1, false, nullptr, nullptr, id, flags, info};
    if (!error)
        return m_core[kBrixCoreErrorOutOfMemory];
    error->message = m_atoms.intern(message ? message : "");
    error->component = m_atoms.intern(component ? component : "");
    bool listed = false;
    if (error->message && error->component) {
        try {
            m_live.insert(error);
            listed = true;
        } catch (const std::bad_alloc&) {
        }
    }
    if (!listed) {
        destroy(error);
        return m_core[kBrixCoreErrorOutOfMemory];
    }
    return error;
}

bool ErrorStore::isLive(const BrixError* error) const
{
    return error && m_live.count(error) != 0;
}

bool ErrorStore::addRef(BrixError* error)
{
    // Only the address is looked up, so a pointer to an error already freed is not read.
    if (!isLive(error))
        return false;
    if (error->permanent)
        return true;
    // One more would overflow the count; false tells the caller that no reference was taken.
    if (error->refCount == INT32_MAX)
        return false;
    ++error->refCount;
    return true;
}

void ErrorStore::release(BrixError* error)
{
    if (!isLive(error) || error->permanent)
        return;
    if (--error->refCount > 0)
        return;
    // Taken out before the delete, so that m_live holds no freed address.
    m_live.erase(error);
    destroy(error);
}

}  // namespace brix
