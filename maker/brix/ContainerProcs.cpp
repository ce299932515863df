// "BrixContainerInterface": counted objects, their methods and instances.
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

namespace {
BrixError* notRunning()
{
    return nullptr;  // no binder, so no error object to hand out either
}
}  // namespace

void BrixReleaseContainerProc(BrixContainer* container)
{
    if (gRuntime)
        gRuntime->containers.release(container);
}

// Creates the container and registers its methods in one step, so the caller gets either a
// container with its methods in place or null.
BrixError* BrixNewFullContainerV2Proc(BrixContainer** result, const char* signature, uint32_t instanceSize,
                                      BrixInstanceDestroyPtr destroy, const _t_BrixFTabRegEntry* methods,
                                      uint32_t methodCount)
{
    if (result)
        *result = nullptr;
    if (!gRuntime)
        return notRunning();
    BrixContainer* container = nullptr;
    if (BrixError* error = gRuntime->containers.create(&container, signature, instanceSize, destroy))
        return error;
    if (BrixError* error = gRuntime->containers.registerMethods(container, methods, methodCount)) {
        // Nobody has seen the container yet: its destroy procedure would run
        // on instance data its maker never filled.
        container->destroy = nullptr;
        // The container is still floating with a count of 0, so this one release frees it.
        gRuntime->containers.release(container);
        return error;
    }
    // A null result is noticed only after registration: the container is discarded, but the
    // methods stay in the signature's table.
    if (!result) {
        container->destroy = nullptr;
        gRuntime->containers.release(container);
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    }
    *result = container;
    return nullptr;
}

BrixError* BrixNewContainerV2Proc(BrixContainer** result, const char* signature, uint32_t instanceSize,
                                  BrixInstanceDestroyPtr destroy)
{
    // The store clears result itself, so it is cleared here only when there is no store to reach.
    if (!gRuntime) {
        if (result)
            *result = nullptr;
        return notRunning();
    }
    return gRuntime->containers.create(result, signature, instanceSize, destroy);
}

BrixError* BrixCloneContainerProc(BrixContainer** result, const BrixContainer* source)
{
    // The binder cannot know how to copy another maker's instance data.
    if (result)
        *result = nullptr;
    return gRuntime ? gRuntime->errors.core(kBrixCoreErrorUnsupported) : notRunning();
}

// Returns 0 without a runtime, for a container that is not live, or when its count already stands
// at INT32_MAX.
int32_t BrixAddRefContainerV2Proc(BrixContainer* container)
{
    return gRuntime && gRuntime->containers.addRef(container) ? 1 : 0;
}

// Can bring the count back to 0 with the container still live, which makes it floating again; a
// later release then deletes it.
void BrixDecrementWithoutDeleteProc(BrixContainer* container)
{
    if (gRuntime)
        gRuntime->containers.decrementWithoutDelete(container);
}

BrixError* BrixRegisterInterfaceV2Proc(BrixContainer* container, const _t_BrixFTabRegEntry* methods,
                                       uint32_t methodCount)
{
    return gRuntime ? gRuntime->containers.registerMethods(container, methods, methodCount) : notRunning();
}

// Registering a name a second time replaces its pointer. The container's own signature is refused
// as a name.
BrixError* BrixRegisterInstanceV2Proc(BrixContainer* container, const char* name, void* instance)
{
    return gRuntime ? gRuntime->containers.registerInstance(container, name, instance) : notRunning();
}

// A null error does not prove that a method was found: with required 0, a live container without
// the method gives a null error and a null *result.
BrixError* BrixGetMethodV3Proc(void** result, const BrixContainer* container, const BrixStringAtom* name,
                               const BrixStringAtom* type, int32_t required)
{
    if (!gRuntime) {
        if (result)
            *result = nullptr;
        return notRunning();
    }
    if (!result)
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    *result = gRuntime->containers.findMethod(container, name, type);
    if (*result)
        return nullptr;
    // findMethod gives null for a dead container as well as for a missing method, so liveness is
    // checked again to choose the error.
    if (!gRuntime->containers.isLive(container))
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    return required ? gRuntime->errors.core(kBrixCoreErrorNotFound) : nullptr;
}

BrixError* BrixGetParentMethodV2Proc(void** result, const BrixContainer* container, const BrixStringAtom* name,
                                     const BrixStringAtom* type, int32_t required)
{
    // Signatures have no parents here, so no method is ever inherited.
    if (result)
        *result = nullptr;
    if (!gRuntime)
        return notRunning();
    if (!result || !gRuntime->containers.isLive(container))
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    return required ? gRuntime->errors.core(kBrixCoreErrorNotFound) : nullptr;
}

void* BrixGetInstanceProc(const BrixContainer* container, const char* name)
{
    if (!gRuntime || !name)
        return nullptr;
    // Instances are matched by atom address, so the text needs an atom for the lookup. The
    // reference is dropped right after, as the returned pointer does not depend on it.
    BrixStringAtom* atom = gRuntime->atoms.intern(name);
    void* instance = gRuntime->containers.findInstance(container, atom);
    gRuntime->atoms.release(atom);
    return instance;
}

BrixError* BrixNGetInstanceProc(void** result, const BrixContainer* container, const BrixStringAtom* name)
{
    if (!gRuntime) {
        if (result)
            *result = nullptr;
        return notRunning();
    }
    if (!result)
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    *result = gRuntime->containers.findInstance(container, name);
    if (*result)
        return nullptr;
    // Tells bad arguments apart from a real miss. An instance registered as null also ends up as
    // NotFound.
    if (!gRuntime->containers.isLive(container) || !gRuntime->atoms.isLive(name))
        return gRuntime->errors.core(kBrixCoreErrorBadParameter);
    return gRuntime->errors.core(kBrixCoreErrorNotFound);
}

// The text belongs to the signature atom held by the container, so callers must not free it or
// rely on it past the container's life.
const char* BrixGetSignatureProc(const BrixContainer* container)
{
    if (!gRuntime || !gRuntime->containers.isLive(container))
        return nullptr;
    return container->primary.signature;
}

// Points into the container's own block: it shows the current count, 0 while floating, and dangles
// once the container is freed.
const int32_t* BrixGetRefCountAddrProc(const BrixContainer* container)
{
    if (!gRuntime || !gRuntime->containers.isLive(container))
        return nullptr;
    return &container->refCount;
}

// Needs no runtime, because the offset is fixed by the layout of BrixContainer.
uint32_t BrixGetOffsetToPrimaryInstProc(void)
{
    return ContainerStore::primaryOffset();
}

}  // namespace brix::procs
