// The names one parse meets again and again (element and attribute names),
// each kept as one shared string: the atom table's own string when the name
// is an atom. Elements and attributes of one name then share a buffer, and a
// repeated name costs a hash and a comparison instead of an allocation.
#ifndef XP_NAME_CACHE_H
#define XP_NAME_CACHE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>

#include "XPHashIndex.h"
#include "XPString.h"

class XPNameCache {
public:
    struct Name {
        XPString text;
        int16_t atom;  // the name's atom id, or XPAtom::kNotAnAtom
    };

    // The shared string of text[0, length).
    Name intern(const char* text, std::size_t length);
    // The same for a NUL-terminated name. The tokenizer keeps one copy of
    // each attribute name and hands that same address over every time, so
    // a table keyed by the address answers a repeated name without
    // measuring or hashing it. The address is only a hint: the text is
    // compared before the answer is used, so a reused address is harmless.
    const Name& internTerminated(const char* text);

    // Attribute names without a prefix, by the address the tokenizer
    // handed them at, in a table of their own: element names come at ever
    // new addresses and would push them out of the shared hints. As there,
    // the text is compared before an answer is given.
    // The name at `text` when it was remembered at that address, else null.
    const Name* unprefixedAt(const char* text) const
    {
        const AddressHint& hint = m_unprefixed[XPHashIndex::addressSlot(text, kUnprefixedBits)];
        if (hint.address != text || std::strcmp(hint.name.text.c_str(), text) != 0)
            return nullptr;
        return &hint.name;
    }
    // The shared string of `text`, remembered by its address; the caller
    // has found it has no prefix.
    const Name& rememberUnprefixed(const char* text);

private:
    struct AddressHint {
        const char* address = nullptr;
        Name name;
    };
    static constexpr unsigned kAddressHintBits = 7;
    static constexpr std::size_t kAddressHints = std::size_t{1} << kAddressHintBits;
    static constexpr unsigned kUnprefixedBits = 8;

    // A document with ever new names (generated ids as names, say) must not
    // grow the cache without bound: past this many, names are made afresh.
    static constexpr std::size_t kMostNames = 4096;

    XPHashIndex m_index;
    std::deque<Name> m_names;
    AddressHint m_hints[kAddressHints];
    AddressHint m_unprefixed[std::size_t{1} << kUnprefixedBits];
    Name m_lastName{XPString(), 0};
};

#endif // XP_NAME_CACHE_H
