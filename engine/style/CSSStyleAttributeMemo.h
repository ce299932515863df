// Parses of style-attribute texts (a style attribute, or a presentation
// attribute as "property:value") remembered by their text. Documents give
// the same few values to thousands of elements, and copying a parsed
// declaration block costs a fraction of parsing it again. A parse is a
// function of its text alone, so a copy is what a new parse would give.
//
// Only parses that succeeded without a message are kept, and only once a
// text comes a second time: a text seen once costs no copy. The memory is
// a fixed number of entries, each text taking the place of another with
// the same hash.
#ifndef CSS_STYLE_ATTRIBUTE_MEMO_H
#define CSS_STYLE_ATTRIBUTE_MEMO_H

#include <memory>

#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "XPString.h"
#include "XPZString.h"

class CSSStyleAttributeMemo {
public:
    CSSStyleAttributeMemo();
    ~CSSStyleAttributeMemo();
    CSSStyleAttributeMemo(const CSSStyleAttributeMemo&) = delete;
    CSSStyleAttributeMemo& operator=(const CSSStyleAttributeMemo&) = delete;

    // As CSSParser::parseStyleAttribute; the result belongs to the caller.
    CSSStyleDeclaration* parseStyleAttribute(const XPString& text, XPZString& errorMessage);
    // For a text kept as parsing into exactly one declaration, a copy of
    // that declaration (the caller's); otherwise, or when memory runs out,
    // null. Asking keeps nothing.
    CSSPropertyDeclaration* copyOfLoneDeclaration(const XPString& text) const;
    // A copy of the block kept for the text (the caller's): what
    // parseStyleAttribute would give, without a message; null when none is
    // kept or memory runs out. Asking keeps nothing.
    CSSStyleDeclaration* copyOfKnownParse(const XPString& text) const;

private:
    static constexpr unsigned int kEntryCount = 256;
    struct Entry {
        XPString text;
        // Null while the text has been seen only once.
        std::unique_ptr<CSSStyleDeclaration> parsed;
    };
    // The entry a text is kept in.
    Entry* entryFor(const XPString& text) const;

    std::unique_ptr<Entry[]> m_entries;
};

#endif // CSS_STYLE_ATTRIBUTE_MEMO_H
