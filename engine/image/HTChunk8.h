// A growable byte buffer in which an image transfer accumulates and from
// which the codecs then read (see ImageStreamCallbacks.h). Its memory comes
// from the engine's allocator.
#ifndef HT_CHUNK8_H
#define HT_CHUNK8_H

#include <cstddef>

struct HTChunk8 {
    size_t readPosition;       // the next byte the read callbacks deliver
    size_t size;               // bytes stored
    size_t initialAllocation;  // size of the first allocation
    size_t growthStep;         // later allocations grow by multiples of this
    size_t capacity;           // bytes allocated
    unsigned char* data;       // null until the first append
};

// A new empty buffer, or null when the record cannot be allocated.
HTChunk8* HTChunk8_new(size_t initialAllocation, size_t growthStep);

// Frees the bytes and the record; null is ignored.
void HTChunk8_delete(HTChunk8* buffer);

// Appends count bytes. Nothing to append (a null buffer or bytes, or a
// count of 0) succeeds and changes nothing. When the buffer must grow, its
// capacity becomes the smallest multiple of the step (the initial
// allocation for the first block, the growth step afterwards) that holds
// everything. False when it cannot grow: the buffer then keeps its bytes.
bool HTChunk8_putb(HTChunk8* buffer, const void* bytes, size_t count);

#endif // HT_CHUNK8_H
