// Method tables of binder objects, cached per signature.
//
// Every object of one signature answers the same methods, so the engine
// asks the binder for them once per signature (and again after an
// interface went away) and keeps them in a list owned by the interface's
// terminator. The list's elements live in binder memory; Terminate deletes
// them while the binder still runs, Kill abandons them once it has gone.
#ifndef TBRIX_VTAB_H
#define TBRIX_VTAB_H

#include "CBrixContainer.h"
#include "CBrixMemory.h"
#include "CBrixStringAtom.h"
#include "LazyTerminate.h"

#include <new>

template <class Methods>
struct TBrixVTab : public double_linked_list_element<TBrixVTab<Methods>> {
    BrixStringAtom* fSignatureAtom = nullptr;
    // The key: the atom's text, the same pointer as every container's
    // signature of that name.
    const char* fSignature = nullptr;
    uint32_t fUnregisterCount = 0;
    Methods fMethods{};
    bool fValid = false;
};

template <class Methods>
class TBrixVTabTerminate : public LazyTerminate {
public:
    using Construct = bool (*)(const BrixContainer*, Methods*);

    explicit TBrixVTabTerminate(Construct construct) : m_construct(construct) {}
    ~TBrixVTabTerminate() override { deleteAll(); }

    void Terminate() override { deleteAll(); }
    void Kill() override { m_list.forget(); }

    // The method table of the container's signature: from the list, loaded
    // again when an interface went away since it was filled, or made anew.
    // Null for a null container, a container without signature, or when a
    // method is missing (a new element is then dropped).
    const Methods* findMethods(const BrixContainer* container)
    {
        const char* signature = CBrixContainer::GetSignature(container);
        if (!signature)
            return nullptr;
        for (VTab* vtab = m_list.first(); vtab; vtab = vtab->next()) {
            if (vtab->fSignature != signature)
                continue;
            const uint32_t count = BrixGetUnregisterCount();
            if (vtab->fUnregisterCount != count) {
                // Wrappers made earlier point into the element: it is
                // refilled only with a complete table, and kept (with its
                // old count, so the next request tries again) otherwise.
                Methods scratch{};
                if (!m_construct(container, &scratch))
                    return nullptr;
                vtab->fMethods = scratch;
                vtab->fUnregisterCount = count;
            }
            return &vtab->fMethods;
        }
        return addVTab(container, signature);
    }

    // Binds a wrapper's table: the container keeps its reference only when
    // its methods were found; otherwise it is released and forgotten.
    template <class Object>
    const Methods* bind(Object*& object)
    {
        const Methods* methods = object ? findMethods(object) : nullptr;
        if (!methods && object) {
            CBrixContainer::Release(object);
            object = nullptr;
        }
        return methods;
    }

    const double_linked_list<TBrixVTab<Methods>>& list() const { return m_list; }

private:
    using VTab = TBrixVTab<Methods>;

    const Methods* addVTab(const BrixContainer* container, const char* signature)
    {
        void* memory = CBrixMemory::Alloc(sizeof(VTab));
        if (!memory)
            return nullptr;
        VTab* vtab = new (memory) VTab();
        vtab->linkAtFront(m_list);
        if (CBrixStringAtom::fProcs) {
            vtab->fSignatureAtom = CBrixStringAtom::fProcs->NewStringAtom(signature);
            if (vtab->fSignatureAtom)
                vtab->fSignature = CBrixStringAtom::fProcs->GetCString(vtab->fSignatureAtom);
        }
        vtab->fUnregisterCount = BrixGetUnregisterCount();
        vtab->fValid = true;
        if (!vtab->fSignature || !m_construct(container, &vtab->fMethods)) {
            vtab->fValid = false;
            destroy(vtab);
            return nullptr;
        }
        return &vtab->fMethods;
    }

    static void destroy(VTab* vtab)
    {
        CBrixStringAtom::Delete(vtab->fSignatureAtom);
        vtab->~VTab();
        CBrixMemory::Free(vtab);
    }

    void deleteAll()
    {
        while (VTab* vtab = m_list.first())
            destroy(vtab);
    }

    Construct m_construct;
    double_linked_list<VTab> m_list;
};

#endif // TBRIX_VTAB_H
