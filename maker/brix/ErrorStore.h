// Counted errors with message and component atoms, and the core errors,
// which exist from start to stop so that GetCoreError never needs memory
// (it must answer "out of memory" when there is none).
#ifndef BRIX_ERROR_STORE_H
#define BRIX_ERROR_STORE_H

#include "AtomTable.h"

#include <unordered_set>

struct BrixError {
    int32_t refCount;
    bool permanent;
    BrixStringAtom* message;
    BrixStringAtom* component;
    int32_t id;
    int32_t flags;
    void* info;
};

namespace brix {

class ErrorStore {
public:
    explicit ErrorStore(AtomTable& atoms) : m_atoms(atoms) {}
    ErrorStore(const ErrorStore&) = delete;
    ErrorStore& operator=(const ErrorStore&) = delete;
    ~ErrorStore();

    // False when the core errors could not be made.
    bool makeCoreErrors();
    BrixError* core(int32_t code);
    // A new error with one reference; the out-of-memory error when there is
    // no memory for it.
    BrixError* make(const char* message, const char* component, int32_t id, int32_t flags, void* info);
    bool isLive(const BrixError* error) const;
    bool addRef(BrixError* error);
    void release(BrixError* error);

private:
    void destroy(BrixError* error);

    AtomTable& m_atoms;
    BrixError* m_core[kBrixCoreErrorCount] = {};
    std::unordered_set<const BrixError*> m_live;
};

}  // namespace brix

#endif
