/*
 * Keeps the set of live containers, their reference counts, one method table per signature and
 * each container's named instances. create lists a new block in m_live, and the public operations
 * on counts, methods and instances look there first, so a container that is gone is refused or
 * ignored. Names, types and signatures are interned as atoms and compared by address, and a stored
 * atom carries a reference that must be released once. Method tables outlast the containers that
 * registered them, while named instances go with their container.
 */
#include "ContainerStore.h"

#include "UnregisterCount.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace brix {

ContainerStore::~ContainerStore()
{
    // Emptying m_live first keeps the loop's iterators valid, since destroy erases from m_live,
    // and makes isLive false for the remaining containers while destroy procedures run.
    std::unordered_set<const BrixContainer*> left;
    left.swap(m_live);
    for (const BrixContainer* container : left)
        destroy(const_cast<BrixContainer*>(container), container->binderOwned);
    for (BrixStringAtom* atom : m_methodAtoms)
        m_atoms.release(atom);
}

uint32_t ContainerStore::primaryOffset()
{
    return static_cast<uint32_t>(offsetof(BrixContainer, primary));
}

void* ContainerStore::instanceData(BrixContainer* container)
{
    return BrixInstanceData(container, primaryOffset());
}

BrixError* ContainerStore::create(BrixContainer** result, const char* signature, uint32_t instanceSize,
                                  BrixInstanceDestroyPtr destroyProc, bool binderOwned)
{
    if (!result)
        return m_errors.core(kBrixCoreErrorBadParameter);
    *result = nullptr;
    if (!signature || !*signature)
        return m_errors.core(kBrixCoreErrorBadParameter);
    // calloc zeroes the instance data too, so a maker's fields start out as zero bytes until it
    // fills them.
    void* block = std::calloc(1, sizeof(BrixContainer) + instanceSize);
    if (!block)
        return m_errors.core(kBrixCoreErrorOutOfMemory);
    auto* container = static_cast<BrixContainer*>(block);
    container->signatureAtom = m_atoms.intern(signature);
    bool listed = false;
    if (container->signatureAtom) {
        try {
            m_live.insert(container);
            listed = true;
        } catch (const std::bad_alloc&) {
        }
    }
    // Covers both failures, no atom and no room in m_live, so an unlisted block is never handed
    // out.
    if (!listed) {
        m_atoms.release(container->signatureAtom);
        std::free(block);
        return m_errors.core(kBrixCoreErrorOutOfMemory);
    }
    container->refCount = 0;
    container->instanceSize = instanceSize;
    container->destroy = destroyProc;
    container->binderOwned = binderOwned;
    container->named = nullptr;
    container->primary.container = container;
    // Borrowed text: it stays valid because the container holds its signatureAtom until destroy.
    container->primary.signature = container->signatureAtom->text;
    *result = container;
    return nullptr;
}

bool ContainerStore::isLive(const BrixContainer* container) const
{
    return container && m_live.count(container) != 0;
}

// Refuses at INT32_MAX, since one more would be signed overflow; on false the caller holds no new
// reference.
bool ContainerStore::addRef(BrixContainer* container)
{
    if (!isLive(container) || container->refCount == INT32_MAX)
        return false;
    ++container->refCount;
    return true;
}

// Counts of 0 and 1 both delete. After two addRef calls the count is 2: the first release leaves
// 1, the second destroys.
void ContainerStore::release(BrixContainer* container)
{
    if (!isLive(container))
        return;
    if (container->refCount > 1) {
        --container->refCount;
        return;
    }
    destroy(container, true);
}

void ContainerStore::decrementWithoutDelete(BrixContainer* container)
{
    if (isLive(container) && container->refCount > 0)
        --container->refCount;
}

void ContainerStore::destroy(BrixContainer* container, bool callMaker)
{
    // Unlisted first: a destroy procedure that releases the container again
    // (directly or through an object it owns) finds it gone.
    m_live.erase(container);
    // Runs while the signature, the names and the block are still intact; they are released only
    // afterwards.
    if (callMaker && container->destroy)
        container->destroy(instanceData(container));
    if (container->named) {
        // Only the names are released. The instance pointers stay the property of whoever
        // registered them.
        for (const NamedInstance& entry : *container->named)
            m_atoms.release(entry.name);
        delete container->named;
    }
    m_atoms.release(container->signatureAtom);
    std::free(container);
}

BrixError* ContainerStore::registerMethods(BrixContainer* container, const _t_BrixFTabRegEntry* methods,
                                           uint32_t count)
{
    if (!isLive(container) || (count && !methods))
        return m_errors.core(kBrixCoreErrorBadParameter);
    // Checks all rows before storing any, so a bad row leaves the table as it was.
    for (uint32_t i = 0; i < count; ++i)
        if (!methods[i].name || !methods[i].type || !methods[i].proc)
            return m_errors.core(kBrixCoreErrorBadParameter);
    try {
        // Room for one signature atom and two atoms per method, so 7 more for 3 methods. The
        // push_back calls below then cannot throw after an entry has gone into the table.
        m_methodAtoms.reserve(m_methodAtoms.size() + 2 * count + 1);
        auto found = m_methods.find(container->signatureAtom);
        if (found == m_methods.end()) {
            // The table takes its own reference to the signature atom, so its key outlives this
            // container.
            BrixStringAtom* signature = m_atoms.intern(container->primary.signature);
            if (!signature)
                return m_errors.core(kBrixCoreErrorOutOfMemory);
            m_methodAtoms.push_back(signature);
            found = m_methods.emplace(signature, MethodMap()).first;
        }
        MethodMap& table = found->second;
        bool changed = false;
        for (uint32_t i = 0; i < count; ++i) {
            BrixStringAtom* name = m_atoms.intern(methods[i].name);
            BrixStringAtom* type = m_atoms.intern(methods[i].type);
            if (!name || !type) {
                m_atoms.release(name);
                m_atoms.release(type);
                return m_errors.core(kBrixCoreErrorOutOfMemory);
            }
            // emplace leaves an existing entry alone. Only a new key takes over the two
            // references; for a known key both are given back.
            auto [slot, inserted] = table.emplace(MethodKey{name, type}, methods[i].proc);
            if (inserted) {
                m_methodAtoms.push_back(name);
                m_methodAtoms.push_back(type);
                continue;
            }
            m_atoms.release(name);
            m_atoms.release(type);
            // Registering the same procedure again, as a second client stream of the same kind
            // does, is no change and leaves client caches alone.
            if (slot->second != methods[i].proc) {
                slot->second = methods[i].proc;
                changed = true;
            }
        }
        // Clients cache method tables per signature; a replaced method must
        // make them look again.
        if (changed)
            noteUnregistration();
    } catch (const std::bad_alloc&) {
        return m_errors.core(kBrixCoreErrorOutOfMemory);
    }
    return nullptr;
}

void* ContainerStore::findMethod(const BrixContainer* container, const BrixStringAtom* name,
                                 const BrixStringAtom* type) const
{
    if (!isLive(container) || !m_atoms.isLive(name) || !m_atoms.isLive(type))
        return nullptr;
    auto table = m_methods.find(container->signatureAtom);
    if (table == m_methods.end())
        return nullptr;
    auto method = table->second.find(MethodKey{name, type});
    return method == table->second.end() ? nullptr : method->second;
}

BrixError* ContainerStore::registerInstance(BrixContainer* container, const char* name, void* instance)
{
    if (!isLive(container) || !name || !*name)
        return m_errors.core(kBrixCoreErrorBadParameter);
    BrixStringAtom* atom = m_atoms.intern(name);
    if (!atom)
        return m_errors.core(kBrixCoreErrorOutOfMemory);
    // The signature names the primary instance, which cannot be replaced.
    if (atom == container->signatureAtom) {
        m_atoms.release(atom);
        return m_errors.core(kBrixCoreErrorBadParameter);
    }
    try {
        if (!container->named)
            container->named = new std::vector<NamedInstance>();
        for (NamedInstance& entry : *container->named) {
            if (entry.name == atom) {
                // The entry keeps the reference from its first registration, so the new one is
                // surplus.
                m_atoms.release(atom);
                entry.instance = instance;
                return nullptr;
            }
        }
        // The entry takes over the reference. If push_back throws, nothing was stored and the
        // handler below gives it back.
        container->named->push_back(NamedInstance{atom, instance});
    } catch (const std::bad_alloc&) {
        m_atoms.release(atom);
        return m_errors.core(kBrixCoreErrorOutOfMemory);
    }
    return nullptr;
}

void* ContainerStore::findInstance(const BrixContainer* container, const BrixStringAtom* name) const
{
    if (!isLive(container) || !m_atoms.isLive(name))
        return nullptr;
    if (name == container->signatureAtom)
        return const_cast<BrixPrimaryInstance*>(&container->primary);
    // The list is null until the first registerInstance, and names are unique in it, so the first
    // match is the only one.
    if (container->named)
        for (const NamedInstance& entry : *container->named)
            if (entry.name == name)
                return entry.instance;
    return nullptr;
}

}  // namespace brix
