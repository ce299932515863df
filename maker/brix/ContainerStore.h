// Counted containers: one block holding the binder's bookkeeping, then the
// primary instance (back pointer, signature text) and the instance data of
// the object's maker. Methods are registered per signature, so every
// container of a signature answers the same method table.
#ifndef BRIX_CONTAINER_STORE_H
#define BRIX_CONTAINER_STORE_H

#include "ErrorStore.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brix {
struct NamedInstance {
    BrixStringAtom* name;
    void* instance;
};
}  // namespace brix

// A new container has no counted reference ("floating"): the first AddRef
// takes the first one. Release of a floating container deletes it, so a
// result nobody adopts can still be discarded.
struct BrixContainer {
    int32_t refCount;
    uint32_t instanceSize;
    BrixStringAtom* signatureAtom;
    BrixInstanceDestroyPtr destroy;
    bool binderOwned;  // the binder's own object: destroyed properly at the stop too
    std::vector<brix::NamedInstance>* named;
    alignas(16) BrixPrimaryInstance primary;
};

namespace brix {

class ContainerStore {
public:
    ContainerStore(AtomTable& atoms, ErrorStore& errors) : m_atoms(atoms), m_errors(errors) {}
    ContainerStore(const ContainerStore&) = delete;
    ContainerStore& operator=(const ContainerStore&) = delete;
    // Frees what is left without calling other makers' destroy procedures:
    // their libraries have stopped before the binder does.
    ~ContainerStore();

    static uint32_t primaryOffset();
    static void* instanceData(BrixContainer* container);

    BrixError* create(BrixContainer** result, const char* signature, uint32_t instanceSize,
                      BrixInstanceDestroyPtr destroy, bool binderOwned = false);
    bool isLive(const BrixContainer* container) const;
    bool addRef(BrixContainer* container);
    void release(BrixContainer* container);
    void decrementWithoutDelete(BrixContainer* container);

    BrixError* registerMethods(BrixContainer* container, const _t_BrixFTabRegEntry* methods, uint32_t count);
    void* findMethod(const BrixContainer* container, const BrixStringAtom* name, const BrixStringAtom* type) const;

    BrixError* registerInstance(BrixContainer* container, const char* name, void* instance);
    // The primary instance answers to the signature; others to their name.
    void* findInstance(const BrixContainer* container, const BrixStringAtom* name) const;

private:
    struct MethodKey {
        const BrixStringAtom* name;
        const BrixStringAtom* type;
        bool operator==(const MethodKey& other) const { return name == other.name && type == other.type; }
    };
    struct MethodKeyHash {
        size_t operator()(const MethodKey& k) const
        {
            return std::hash<const void*>()(k.name) * 31 + std::hash<const void*>()(k.type);
        }
    };
    using MethodMap = std::unordered_map<MethodKey, void*, MethodKeyHash>;

    void destroy(BrixContainer* container, bool callMaker);

    AtomTable& m_atoms;
    ErrorStore& m_errors;
    std::unordered_set<const BrixContainer*> m_live;
    std::unordered_map<const BrixStringAtom*, MethodMap> m_methods;  // keyed by signature atom
    std::vector<BrixStringAtom*> m_methodAtoms;  // references held by m_methods
};

}  // namespace brix

#endif
