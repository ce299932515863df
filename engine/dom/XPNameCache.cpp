#include "XPNameCache.h"

#include <cstring>

#include "XPAtom.h"

XPNameCache::Name XPNameCache::intern(const char* text, std::size_t length)
{
    const uint32_t hash = XPHashIndex::hash(text, length);
    const Name* known = nullptr;
    m_index.forEach(hash, [&](XPHashIndex::Value index) {
        const Name& name = m_names[index];
        if (name.text.length() != length || std::memcmp(name.text.c_str(), text, length) != 0)
            return true;
        known = &name;
        return false;
    });
    if (known)
        return *known;

    const int16_t atom = XPAtom::stringID(text, length);
    Name name{atom != XPAtom::kNotAnAtom ? XPAtom::atom(atom)
                                         : XPString(text, static_cast<XPString::size_type>(length)),
              atom};
    if (m_names.size() < kMostNames && m_index.insert(hash, m_names.size()))
        m_names.push_back(name);
    return name;
}

const XPNameCache::Name& XPNameCache::internTerminated(const char* text)
{
    // Names lie a few bytes apart in the tokenizer's pool. An element's
    // name comes at the address of its depth's tag, which holds one name
    // now and another later: the first two bytes join the address in the
    // key, so the names met at one depth keep hints of their own.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    const uintptr_t leading = first ? first | static_cast<uintptr_t>(static_cast<unsigned char>(text[1])) << 8 : 0;
    const uintptr_t key = reinterpret_cast<uintptr_t>(text) ^ leading << 48;
    AddressHint& hint = m_hints[XPHashIndex::addressSlot(reinterpret_cast<const void*>(key), kAddressHintBits)];
    if (hint.address == text && !hint.name.text.isNull() && std::strcmp(hint.name.text.c_str(), text) == 0)
        return hint.name;
    // Nested start tags each bring their name at an address of their own:
    // the name met last is the likeliest before a full look-up.
    if (!m_lastName.text.isNull() && std::strcmp(m_lastName.text.c_str(), text) == 0)
        hint.name = m_lastName;
    else
        hint.name = intern(text, std::strlen(text));
    m_lastName = hint.name;
    hint.address = text;
    return hint.name;
}

const XPNameCache::Name& XPNameCache::rememberUnprefixed(const char* text)
{
    AddressHint& hint = m_unprefixed[XPHashIndex::addressSlot(text, kUnprefixedBits)];
    hint.name = intern(text, std::strlen(text));
    hint.address = text;
    return hint.name;
}
