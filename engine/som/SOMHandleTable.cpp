// Handle values, slot probing and table growth.
#include "SOMHandleTable.h"

#include "XPMemory.h"

namespace {

uint32_t lowBitsMask(uint32_t bits)
{
    return bits >= 32 ? UINT32_MAX : (uint32_t(1) << bits) - 1;
}

uint32_t valueMask(const SOMFrameworkRecord_s& record)
{
    return lowBitsMask(record.valueBits);
}

uint32_t generationMask(const SOMFrameworkRecord_s& record)
{
    return record.valueBits >= 32 ? 0 : record.handleMask >> record.valueBits;
}

uint32_t slotCount(const SOMFrameworkRecord_s& record)
{
    return uint32_t(1) << record.tableLog2;
}

// Value 0 would make handle 0 ("none") in generation 0, so it is skipped
// when counting wraps around the value range.
uint32_t nextValue(uint32_t value, uint32_t mask)
{
    value = (value + 1) & mask;
    return value ? value : 1;
}

// Values in use always lie in 1 .. slot count (each probe run starts at 1
// and stops when it comes back to its first slot), and the table grows
// only when every slot is taken: slot i then holds value i, and slot 0 the
// value equal to the slot count. Each slot moves whole, generation and all.
bool grow(SOMFrameworkRecord_s& record)
{
    const uint32_t oldCount = slotCount(record);
    const uint32_t newCount = oldCount * 2;
    SOMHandleSlot_s* grown = static_cast<SOMHandleSlot_s*>(svg_calloc(newCount, sizeof(SOMHandleSlot_s)));
    if (!grown)
        return false;
    for (uint32_t index = 0; index < oldCount; ++index) {
        const uint32_t value = index ? index : oldCount;
        grown[value & (newCount - 1)] = record.table[index];
    }
    svg_free(record.table);
    record.table = grown;
    record.tableLog2 += 1;
    return true;
}

} // namespace

uint32_t SOMHandleValueBits(uint32_t handleBits)
{
    return handleBits - handleBits / 3;
}

bool SOMHandleTableCreate(SOMFrameworkRecord_s& record)
{
    const uint32_t count = uint32_t(1) << kSOMInitialTableLog2;
    record.table = static_cast<SOMHandleSlot_s*>(svg_calloc(count, sizeof(SOMHandleSlot_s)));
    record.tableLog2 = record.table ? kSOMInitialTableLog2 : 0;
    return record.table != nullptr;
}

void SOMHandleTableDestroy(SOMFrameworkRecord_s& record)
{
    svg_free(record.table);
    record.table = nullptr;
    record.tableLog2 = 0;
}

SOMHandleSlot_s* SOMHandleTableFind(SOMFrameworkRecord_s& record, uintptr_t handle)
{
    if (!record.table || handle == 0 || handle > record.handleMask)
        return nullptr;
    const uint32_t value = static_cast<uint32_t>(handle) & valueMask(record);
    SOMHandleSlot_s& slot = record.table[value & (slotCount(record) - 1)];
    return slot.handle == handle ? &slot : nullptr;
}

uint32_t SOMHandleTableAdd(SOMFrameworkRecord_s& record, SOMObject* object)
{
    if (!record.table)
        return 0;
    const uint32_t values = valueMask(record);
    for (;;) {
        const uint32_t indexMask = slotCount(record) - 1;
        uint32_t value = record.firstHandle & values;
        if (!value)
            value = 1;
        const uint32_t start = value & indexMask;
        bool full = false;
        while (record.table[value & indexMask].handle != 0) {
            value = nextValue(value, values);
            if ((value & indexMask) == start) {
                full = true;
                break;
            }
        }
        if (!full) {
            SOMHandleSlot_s& slot = record.table[value & indexMask];
            const uint32_t handle = (slot.generation << record.valueBits) | value;
            slot.handle = handle;
            slot.object = object;
            slot.peer = nullptr;
            slot.data = nullptr;
            return handle;
        }
        if (indexMask >= values || !grow(record))
            return 0;
    }
}

void SOMHandleTableClear(SOMFrameworkRecord_s& record, SOMHandleSlot_s& slot)
{
    slot.handle = 0;
    slot.object = nullptr;
    slot.peer = nullptr;
    slot.data = nullptr;
    slot.generation = (slot.generation + 1) & generationMask(record);
}
