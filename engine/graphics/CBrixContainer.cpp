/*
 * Counts references on binder containers and reads their signatures and named instances. Init has
 * to run before GetSignature, which relies on the fPrimaryOffset fetched there and does not check
 * for it. The counting calls test only fProcs: a null container is passed on to the binder's own
 * procedure.
 */
#include "CBrixContainer.h"

#include "CBrixError.h"
#include "CBrixStringAtom.h"

int32_t CBrixContainer::fCPPCheck = 13;
_t_BrixContainerInterface* CBrixContainer::fProcs = nullptr;
uint32_t CBrixContainer::fPrimaryOffset = 0;

bool CBrixContainer::Init()
{
    fProcs = GetGlobalBrixContainerInterfaceProcs();
    if (!fProcs)
        return false;
    fPrimaryOffset = fProcs->GetOffsetToPrimaryInstance();
    return true;
}

void CBrixContainer::Close()
{
    BrixDisarmProcedure(fProcs, &_t_BrixContainerInterface::Release, &BrixContainerNoOpRelease);
}

bool CBrixContainer::AddRef(BrixContainer* container)
{
    return fProcs && fProcs->AddRef(container) != 0;
}

void CBrixContainer::Release(BrixContainer* container)
{
    if (fProcs)
        fProcs->Release(container);
}

void CBrixContainer::DecrementWithoutDelete(BrixContainer* container)
{
    if (fProcs)
        fProcs->DecrementWithoutDelete(container);
}

const char* CBrixContainer::GetSignature(const BrixContainer* container)
{
    if (!container)
        return nullptr;
    // The offset is in bytes, hence the step through unsigned char: a container at 0x1000 with an
    // offset of 16 has its primary instance at 0x1010.
    const auto* primary = reinterpret_cast<const BrixPrimaryInstance*>(
        reinterpret_cast<const unsigned char*>(container) + fPrimaryOffset);
    return primary->signature;
}

void* CBrixContainer::BCGetInstance(const BrixContainer* container, const CBrixStringAtom& name)
{
    if (!fProcs)
        return nullptr;
    void* instance = nullptr;
    // On failure the error is released and null is returned, whatever the call left in instance.
    if (BrixError* error = fProcs->NGetInstance(&instance, container, name.atom())) {
        BrixCallHandleError(error);
        return nullptr;
    }
    return instance;
}

void BrixContainerNoOpRelease(BrixContainer*) {}
