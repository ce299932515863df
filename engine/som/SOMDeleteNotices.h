// When frameworks hear that an engine object they name is gone.
//
// The rule for destroying a reachable engine object: its destruction
// starts with its retirement (SOMPeerHolder::retire). From then on none of
// its handles resolves, its reference count is gone, and no handle, count
// or peer can be added to it, so no release, cleanup or call of a
// framework reaches it again. The frameworks' delete procedures are told
// of it only once the outermost destruction in progress has finished: a
// procedure may call back into the package, and then it must find neither
// this object nor any other that is half destroyed.
//
// Each retirement opens a destruction and the end of the retired holder
// closes it; the notices wait for the last one to close.
#ifndef SOM_DELETE_NOTICES_H
#define SOM_DELETE_NOTICES_H

#include "SOMRecords.h"

void SOMBeginDestruction();
// At the end of the outermost destruction, every waiting notice goes out
// in the order the objects were invalidated.
void SOMEndDestruction();

// Tells framework `id` through its delete procedure that the object behind
// one of its handles is gone: now, or when the destructions in progress
// have finished. A framework unregistered by then is not told.
void SOMNotifyDeleted(int id, SOMFramework_s* framework, void* peer, void* data);

#endif // SOM_DELETE_NOTICES_H
