// Chained buckets of peers, heads stored in the index array.
#include "SOMPeerIndex.h"

#include "XPMemory.h"

namespace {

// Callers check peerIndex first: it is non-null only together with a non-zero size, which the
// modulo needs.
SOMPeerHashEntry_s* bucketOf(SOMFrameworkRecord_s& record, const void* peer)
{
    return &record.peerIndex[reinterpret_cast<uintptr_t>(peer) % record.peerIndexSize];
}

} // namespace

// Zeroed heads have a null peer and so count as empty. On failure the size stays 0, which leaves
// Destroy nothing to loop over.
bool SOMPeerIndexCreate(SOMFrameworkRecord_s& record)
{
    record.peerIndex = static_cast<SOMPeerHashEntry_s*>(svg_calloc(kSOMPeerIndexSize, sizeof(SOMPeerHashEntry_s)));
    record.peerIndexSize = record.peerIndex ? kSOMPeerIndexSize : 0;
    record.peerCount = 0;
    return record.peerIndex != nullptr;
}

void SOMPeerIndexDestroy(SOMFrameworkRecord_s& record)
{
    for (uint32_t i = 0; i < record.peerIndexSize; ++i) {
        // Heads are part of the array, so only the chained entries are freed one by one.
        SOMPeerHashEntry_s* node = record.peerIndex[i].next;
        while (node) {
            SOMPeerHashEntry_s* next = node->next;
            svg_free(node);
            node = next;
        }
    }
    svg_free(record.peerIndex);
    record.peerIndex = nullptr;
    record.peerIndexSize = 0;
    record.peerCount = 0;
}

SOMPeerHashEntry_s* SOMPeerIndexFind(SOMFrameworkRecord_s& record, const void* peer)
{
    // A null peer marks an empty head, so it must never be looked for.
    if (!record.peerIndex || !peer)
        return nullptr;
    for (SOMPeerHashEntry_s* entry = bucketOf(record, peer); entry; entry = entry->next) {
        if (entry->peer == peer)
            return entry;
    }
    return nullptr;
}

// Returns an existing entry unchanged, with its handle, so a peer never gets two entries.
SOMPeerHashEntry_s* SOMPeerIndexInsert(SOMFrameworkRecord_s& record, void* peer)
{
    if (!record.peerIndex || !peer)
        return nullptr;
    if (SOMPeerHashEntry_s* existing = SOMPeerIndexFind(record, peer))
        return existing;
    SOMPeerHashEntry_s* entry = bucketOf(record, peer);
    // An empty head is filled in place; otherwise a new node goes at the end of the chain.
    if (entry->peer) {
        while (entry->next)
            entry = entry->next;
        SOMPeerHashEntry_s* node = static_cast<SOMPeerHashEntry_s*>(svg_malloc(sizeof(SOMPeerHashEntry_s)));
        if (!node)
            return nullptr;
        node->next = nullptr;
        entry->next = node;
        entry = node;
    }
    entry->peer = peer;
    entry->handle = nullptr;
    ++record.peerCount;
    return entry;
}

// Entry pointers obtained earlier may not survive this call, because a chained entry can move into
// the head.
bool SOMPeerIndexRemove(SOMFrameworkRecord_s& record, const void* peer)
{
    if (!record.peerIndex || !peer)
        return false;
    SOMPeerHashEntry_s* head = bucketOf(record, peer);
    if (head->peer == peer) {
        // The head lives in the array: it takes over its successor's
        // contents, or becomes an empty bucket.
        if (SOMPeerHashEntry_s* next = head->next) {
            *head = *next;
            svg_free(next);
        } else {
            // The head is emptied only when nothing follows it. Insert relies on this, as it fills
            // an empty head without touching next.
            head->peer = nullptr;
            head->handle = nullptr;
        }
        --record.peerCount;
        return true;
    }
    // The head has been ruled out, so the walk looks one node ahead and keeps the predecessor for
    // unlinking.
    for (SOMPeerHashEntry_s* previous = head; previous->next; previous = previous->next) {
        SOMPeerHashEntry_s* node = previous->next;
        if (node->peer == peer) {
            previous->next = node->next;
            svg_free(node);
            --record.peerCount;
            return true;
        }
    }
    return false;
}
