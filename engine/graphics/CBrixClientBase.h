// Engine objects that the binder calls back (client streams, data sinks,
// filters, progress objects). Once handed over, the binder owns them and
// deletes them through their delete callback, so they live in the binder's
// memory.
#ifndef CBRIX_CLIENT_BASE_H
#define CBRIX_CLIENT_BASE_H

#include "CBrixError.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <new>

class CBrixClientBase {
public:
    virtual ~CBrixClientBase() = default;

    // Throws bad_alloc when the binder's memory interface is unbound or out
    // of memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
};

// The plain procedures the binder calls for a client object: each takes the
// object first, turns an escaping exception into a binder error, and hands
// the binder an error with a reference of its own.
namespace BrixClientCallback {

template <class Operation>
BrixError* guard(Operation&& operation) noexcept
{
    try {
        return operation().passOn();
    } catch (const std::exception& exception) {
        return CBrixError::Create(exception);
    } catch (...) {
        return CBrixError::fProcs ? CBrixError::fProcs->GetCoreError(kBrixCoreErrorUnsupported) : nullptr;
    }
}

// Deletes the client through its virtual destructor.
void destroy(void* client);

// The client as the binder hands it back.
template <class Client>
Client* clientOf(void* client)
{
    return static_cast<Client*>(static_cast<CBrixClientBase*>(client));
}

// Hands a new client to a factory of the binder: call(result, client)
// makes the binder object. Without a bound factory (bound false) the
// client, which nobody else owns yet, is deleted and null comes back;
// otherwise the binder owns the client from the call on, and an error
// leaves null.
template <class Result, class Client, class Call>
Result* handOver(Client* client, bool bound, Call&& call)
{
    std::unique_ptr<Client> owner(client);
    if (!client || !bound)
        return nullptr;
    owner.release();
    Result* result = nullptr;
    BrixCallHandleError(call(&result, static_cast<void*>(static_cast<CBrixClientBase*>(client))));
    return result;
}

} // namespace BrixClientCallback

#endif // CBRIX_CLIENT_BASE_H
