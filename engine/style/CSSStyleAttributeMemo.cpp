/*
 * Puts a fixed table in front of CSSParser::parseStyleAttribute. A text goes through three stages:
 * its first parse records only the text, the second also stores a copy of the block, and later
 * calls copy the stored block without parsing. The two const lookups read the same table and
 * change nothing in it. If the table could not be allocated, parsing goes straight to CSSParser
 * and both lookups give null.
 */
#include "CSSStyleAttributeMemo.h"

#include <new>

#include "CSSParser.h"
#include "CSSPropertyDeclaration.h"
#include "XPHashIndex.h"

namespace {

// A block that a copy reproduces: a parse's own result, tied to no rule,
// element or context.
bool copiesFaithfully(const CSSStyleDeclaration& block)
{
    return block.getLength() != 0 && !block.getParentRule() && !block.getStyleParentElement()
        && !block.getXPOwnerElement() && !block.getExternalContextData();
}

// Null when memory runs out.
template <class T>
T* copyOf(const T& original)
{
    try {
        return new T(original);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CSSStyleAttributeMemo::CSSStyleAttributeMemo() : m_entries(new (std::nothrow) Entry[kEntryCount])
{
}

CSSStyleAttributeMemo::~CSSStyleAttributeMemo() = default;

CSSStyleDeclaration* CSSStyleAttributeMemo::parseStyleAttribute(const XPString& text,
                                                              XPZString& errorMessage)
{
    if (!m_entries)
        return CSSParser::parseStyleAttribute(text, errorMessage);
    Entry& entry = *entryFor(text);
    const bool seen = entry.text == text;
    if (seen && entry.parsed) {
        // Should the copy run out of memory, the text is parsed after all.
        if (CSSStyleDeclaration* copy = copyOf(*entry.parsed))
            return copy;
    }

    CSSStyleDeclaration* parsed = CSSParser::parseStyleAttribute(text, errorMessage);
    if (!parsed || CSSParser::leftMessage(errorMessage) || !copiesFaithfully(*parsed))
        return parsed;
    if (!seen) {
        // The entry may still hold another text's block. It is dropped along with the old text, or
        // it would be handed out for the new one.
        entry.text = text;
        entry.parsed.reset();
    } else if (!entry.parsed) {
        // A failed copy leaves null here, so the next call with this text parses and tries again.
        entry.parsed.reset(copyOf(*parsed));
    }
    return parsed;
}

CSSStyleAttributeMemo::Entry* CSSStyleAttributeMemo::entryFor(const XPString& text) const
{
    // Hashes 300 and 44 both lead to entry 44, so callers must compare the stored text before
    // using the block.
    return &m_entries[XPHashIndex::hash(text) % kEntryCount];
}

CSSStyleDeclaration* CSSStyleAttributeMemo::copyOfKnownParse(const XPString& text) const
{
    if (!m_entries)
        return nullptr;
    const Entry& entry = *entryFor(text);
    return entry.parsed && entry.text == text ? copyOf(*entry.parsed) : nullptr;
}

CSSPropertyDeclaration* CSSStyleAttributeMemo::copyOfLoneDeclaration(const XPString& text) const
{
    if (!m_entries)
        return nullptr;
    const Entry& entry = *entryFor(text);
    if (!entry.parsed || entry.parsed->getLength() != 1 || !(entry.text == text))
        return nullptr;
    return copyOf(*entry.parsed->getPropertyDeclaration(0ul));
}
