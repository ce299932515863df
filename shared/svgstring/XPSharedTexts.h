// The short texts a document repeats (attribute values such as "none" or
// "10", the white space between tags) kept as shared strings: an equal
// text met recently hands out its buffer again instead of a new one, which
// costs a hash and a comparison instead of an allocation and a block. A
// string that is then changed gets its own copy, as every shared string
// does, so sharing is never seen.
//
// Each text has one slot, chosen by its hash, and a newer text takes the
// slot over: the store never holds more than `Slots` strings.
#ifndef XP_SHARED_TEXTS_H
#define XP_SHARED_TEXTS_H

#include <cstddef>
#include <cstring>

#include "XPHashIndex.h"
#include "XPString.h"

template <std::size_t Slots, std::size_t Longest>
class XPSharedTexts {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");

public:
    // A string of bytes[0, n): a shared one when n is at most `Longest`.
    XPString get(const char* bytes, std::size_t n)
    {
        if (n > Longest || !bytes)
            return XPString(bytes, static_cast<XPString::size_type>(n));
        XPString& kept = m_slots[XPHashIndex::hash(bytes, n) & (Slots - 1)];
        if (kept.isNull() || kept.length() != n || std::memcmp(kept.c_str(), bytes, n) != 0)
            kept = XPString(bytes, static_cast<XPString::size_type>(n));  // handed-out copies keep the old
        return kept;
    }

private:
    XPString m_slots[Slots];
};

#endif // XP_SHARED_TEXTS_H
