#include "XPHashIndex.h"

#include <cstring>

#include "XPMemory.h"
#include "XPString.h"

namespace {

constexpr std::size_t kFirstCapacity = 16;

} // namespace

XPHashIndex::~XPHashIndex()
{
    svg_free(m_slots);
}

namespace {

uint64_t load64(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t load32(const char* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

uint32_t XPHashIndex::hash(const char* text, std::size_t length)
{
    // Whole words a step: a parse hashes every attribute name and short
    // value, and a loop over single bytes was a visible share of it. Short
    // texts and the tail are read as overlapping words, which with the
    // length (the seed) still tell every text apart; the final mix makes
    // the low bits (the slot) depend on every byte.
    constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
    auto mix = [&h](uint64_t word) {
        h = (h ^ word) * kMultiplier;
        h ^= h >> 32;
    };
    if (length >= 8) {
        std::size_t at = 0;
        for (; at + 8 <= length; at += 8)
            mix(load64(text + at));
        if (at < length)
            mix(load64(text + length - 8));
    } else if (length >= 4) {
        mix(load32(text) | load32(text + length - 4) << 32);
    } else if (length > 0) {
        const auto byte = [text](std::size_t at) { return uint64_t(static_cast<unsigned char>(text[at])); };
        mix(byte(0) | byte(length / 2) << 8 | byte(length - 1) << 16);
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

uint32_t XPHashIndex::hash(const XPString& text)
{
    return hash(text.c_str(), text.length());
}

void XPHashIndex::place(Slot* slots, std::size_t mask, uint32_t hash, Value value)
{
    std::size_t i = hash & mask;
    while (slots[i].used)
        i = (i + 1) & mask;
    slots[i] = Slot{value, hash, true};
}

bool XPHashIndex::grow()
{
    const std::size_t capacity = m_slots ? (m_mask + 1) * 2 : kFirstCapacity;
    auto* slots = static_cast<Slot*>(svg_calloc(capacity, sizeof(Slot)));
    if (!slots)
        return false;
    if (m_slots) {
        for (std::size_t i = 0; i <= m_mask; ++i) {
            if (m_slots[i].used)
                place(slots, capacity - 1, m_slots[i].hash, m_slots[i].value);
        }
        svg_free(m_slots);
    }
    m_slots = slots;
    m_mask = capacity - 1;
    return true;
}

bool XPHashIndex::insert(uint32_t hash, Value value)
{
    if ((!m_slots || (m_count + 1) * 2 > m_mask + 1) && !grow()) {
        clear();
        return false;
    }
    place(m_slots, m_mask, hash, value);
    ++m_count;
    return true;
}

bool XPHashIndex::remove(uint32_t hash, Value value)
{
    if (m_count == 0)
        return false;
    std::size_t i = hash & m_mask;
    while (m_slots[i].used && !(m_slots[i].hash == hash && m_slots[i].value == value))
        i = (i + 1) & m_mask;
    if (!m_slots[i].used)
        return false;
    // Backward shift: later entries of the probe run move into the gap when
    // their home slot lies at or before it, so no lookup meets a hole.
    std::size_t gap = i;
    for (std::size_t j = (i + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
        const std::size_t home = m_slots[j].hash & m_mask;
        const bool movable = gap <= j ? (home <= gap || home > j) : (home <= gap && home > j);
        if (movable) {
            m_slots[gap] = m_slots[j];
            gap = j;
        }
    }
    m_slots[gap].used = false;
    --m_count;
    return true;
}

void XPHashIndex::clear()
{
    svg_free(m_slots);
    m_slots = nullptr;
    m_mask = 0;
    m_count = 0;
}
