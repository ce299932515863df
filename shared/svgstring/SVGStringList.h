// A list of heap-allocated XPString objects, owned by the list.
#ifndef SVG_STRING_LIST_H
#define SVG_STRING_LIST_H

#include "SVGPtrList.h"
#include "XPString.h"

class SVGStringList : public SVGPtrList {
public:
    // The standard delimiter between the strings of a list text.
    static const char stdDelim = ',';

    SVGStringList();
    SVGStringList(const SVGStringList& other);
    // The pieces of text split at delimiter (see Replace).
    SVGStringList(const XPString& text, char delimiter);
    ~SVGStringList() override;

    SVGStringList& operator=(const SVGStringList& other);

    // Becomes a copy of other (nothing when given itself).
    void Replace(const SVGStringList& other);
    // Becomes the pieces of text. No piece is empty except a whole empty
    // text or the piece after a trailing delimiter: a delimiter at the start
    // or right after another stays at the front of the next piece.
    void Replace(const XPString& text, char delimiter);
    // Adds copies of other's strings at the tail.
    void Append(const SVGStringList& other);

    // Same count and equal strings in the same order.
    bool Compare(const SVGStringList& other) const;
    // The strings joined; the delimiter goes before a string only once the
    // text built so far is not empty.
    XPString BuildDelimitedString(char delimiter) const;
    static bool IsDelimitedString(const XPString& text, char delimiter);
    bool haveCommonElement(const SVGStringList& other) const;
    bool Contains(const XPString& text) const;

    // The string at a node (null for a null node).
    XPString* GetStringAt(const Node* pos) const { return static_cast<XPString*>(GetAt(pos)); }
    // Appends a string the list takes over; false (and the string deleted
    // when the list owns strings) when no node could be made.
    bool AddString(XPString* text);

private:
    void DeleteStrings();

    bool m_ownsStrings;
};

#endif // SVG_STRING_LIST_H
