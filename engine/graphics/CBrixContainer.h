// The binder's counted objects (containers) as the engine sees them: the
// container interface, where a container keeps its signature, and the
// reference operations every object wrapper uses.
#ifndef CBRIX_CONTAINER_H
#define CBRIX_CONTAINER_H

#include "BrixInterfaceTables.h"

class CBrixStringAtom;

class CBrixContainer {
public:
    // 13 once this file's static initialisation has run; the client refuses
    // to start without it, since the engine's terminators would be missing.
    static int32_t fCPPCheck;
    static _t_BrixContainerInterface* fProcs;
    // Byte distance from a container to its primary instance.
    static uint32_t fPrimaryOffset;

    // Binds fProcs and asks the binder for fPrimaryOffset.
    static bool Init();
    // The binder is stopping: containers released later must not reach it.
    static void Close();

    // One more reference; false for null, without a bound interface, or
    // when the binder refuses.
    static bool AddRef(BrixContainer* container);
    // Null and an unbound interface do nothing.
    static void Release(BrixContainer* container);
    // Gives a reference up without ever deleting the container: for an
    // object handed back to the binder's side, which holds it from then on.
    // Null and an unbound interface do nothing.
    static void DecrementWithoutDelete(BrixContainer* container);
    // The signature kept in the container's primary instance (the text of
    // an interned atom, so one signature is always one pointer); null for
    // a null container.
    static const char* GetSignature(const BrixContainer* container);
    // The container's instance of that name, or null (an error is dropped).
    static void* BCGetInstance(const BrixContainer* container, const CBrixStringAtom& name);
};

// Takes the container interface's Release once the binder has stopped.
void BrixContainerNoOpRelease(BrixContainer* container);

#endif // CBRIX_CONTAINER_H
