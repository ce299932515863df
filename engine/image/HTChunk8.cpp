/*
 * Creates, grows and frees a byte buffer through the svg_ allocator. HTChunk8_new allocates just
 * the record; the first HTChunk8_putb allocates the bytes, and later calls reallocate them once
 * capacity runs out. Such growth may move the block, so a pointer into data must not be kept
 * across an append. Appending leaves the read position alone.
 */
#include "HTChunk8.h"

#include <cstdint>
#include <cstring>

#include "XPMemory.h"

HTChunk8* HTChunk8_new(size_t initialAllocation, size_t growthStep)
{
    HTChunk8* buffer = static_cast<HTChunk8*>(svg_malloc(sizeof(HTChunk8)));
    if (buffer == nullptr)
        return nullptr;
    buffer->readPosition = 0;
    buffer->size = 0;
    buffer->initialAllocation = initialAllocation;
    buffer->growthStep = growthStep;
    buffer->capacity = 0;
    buffer->data = nullptr;
    return buffer;
}

void HTChunk8_delete(HTChunk8* buffer)
{
    if (buffer == nullptr)
        return;
    svg_free(buffer->data);
    svg_free(buffer);
}

namespace {

// need rounded up to a multiple of step (need itself for a step of 0);
// false when that does not fit in size_t.
bool roundUpToStep(size_t need, size_t step, size_t& rounded)
{
    if (step == 0) {
        rounded = need;
        return true;
    }
    const size_t remainder = need % step;
    if (remainder == 0) {
        rounded = need;
        return true;
    }
    // Tested by subtraction, since the sum itself would wrap.
    if (need > SIZE_MAX - (step - remainder))
        return false;
    // A need of 5000 with a step of 4096 leaves 904, so 3192 is added to reach 8192.
    rounded = need + (step - remainder);
    return true;
}

} // namespace

bool HTChunk8_putb(HTChunk8* buffer, const void* bytes, size_t count)
{
    if (buffer == nullptr || bytes == nullptr || count == 0)
        return true;
    // A wrapped sum would look small, skip the growth and let the copy run past the block.
    if (count > SIZE_MAX - buffer->size)
        return false;
    const size_t need = buffer->size + count;
    if (need > buffer->capacity) {
        const bool first = buffer->data == nullptr;
        size_t capacity = 0;
        if (!roundUpToStep(need, first ? buffer->initialAllocation : buffer->growthStep, capacity))
            return false;
        unsigned char* grown = static_cast<unsigned char*>(
            first ? svg_calloc(capacity, 1) : svg_realloc(buffer->data, capacity));
        if (grown == nullptr)
            return false;  // svg_realloc keeps the old block on failure
        // The record changes only once the new block exists, so a failure leaves it as it was.
        buffer->data = grown;
        buffer->capacity = capacity;
    }
    std::memcpy(buffer->data + buffer->size, bytes, count);
    buffer->size = need;
    return true;
}
