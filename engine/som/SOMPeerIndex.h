// The peer index of one framework: from the framework's own value for an
// object back to the handle, hashed on the peer's address into
// kSOMPeerIndexSize buckets whose further entries are chained from the head.
#ifndef SOM_PEER_INDEX_H
#define SOM_PEER_INDEX_H

#include "SOMFrameworks.h"

// Zeroed bucket heads; false when out of memory.
bool SOMPeerIndexCreate(SOMFrameworkRecord_s& record);
// Frees every chained entry and the heads.
void SOMPeerIndexDestroy(SOMFrameworkRecord_s& record);

// The entry of a peer, or null (also for a null peer or no index).
SOMPeerHashEntry_s* SOMPeerIndexFind(SOMFrameworkRecord_s& record, const void* peer);
// The entry of a peer, made with handle 0 when missing; the caller writes
// the handle. Null for a null peer, no index or no memory.
SOMPeerHashEntry_s* SOMPeerIndexInsert(SOMFrameworkRecord_s& record, void* peer);
// Removes a peer's entry; false when it had none.
bool SOMPeerIndexRemove(SOMFrameworkRecord_s& record, const void* peer);

#endif // SOM_PEER_INDEX_H
