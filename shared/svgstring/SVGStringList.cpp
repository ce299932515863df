/*
 * Stores heap-allocated strings behind the base list's untyped pointers and casts them back to
 * XPString on use. New strings enter through AddString, and both forms of Replace, like the
 * destructor, first empty the list through DeleteStrings. Copying, joining and membership tests
 * share forEachString and so see nothing past a null pointer, whereas comparing and deleting go on
 * beyond it.
 */
#include "SVGStringList.h"

namespace {

// Walks a string list from its head the way list copies do: up to the first
// null data pointer.
template <typename Fn>
void forEachString(const SVGPtrList& list, Fn fn)
{
    SVGPtrList::Node* pos = list.GetHeadPosition();
    for (void* data = list.GetAt(pos); data != nullptr; data = list.GetNext(pos)) {
        if (!fn(*static_cast<const XPString*>(data)))
            return;
    }
}

} // namespace

SVGStringList::SVGStringList() : m_ownsStrings(true) {}

// The base is default-constructed because SVGPtrList cannot be copied. The new list starts empty
// and gets its own strings from Append.
SVGStringList::SVGStringList(const SVGStringList& other) : SVGPtrList(), m_ownsStrings(true)
{
    Append(other);
}

SVGStringList::SVGStringList(const XPString& text, char delimiter) : m_ownsStrings(true)
{
    Replace(text, delimiter);
}

SVGStringList::~SVGStringList()
{
    // The base destructor frees only nodes, so the strings must go while the nodes still lead to
    // them.
    DeleteStrings();
}

SVGStringList& SVGStringList::operator=(const SVGStringList& other)
{
    Replace(other);
    return *this;
}

void SVGStringList::DeleteStrings()
{
    if (m_ownsStrings) {
        Node* pos = GetHeadPosition();
        // The loop tests pos and not data, so strings behind a null pointer are deleted too.
        for (void* data = GetAt(pos); pos != nullptr; data = GetNext(pos))
            delete static_cast<XPString*>(data);
    }
    RemoveAll();
}

bool SVGStringList::AddString(XPString* text)
{
    if (AddTail(text) != nullptr)
        return true;
    if (m_ownsStrings)
        delete text;
    return false;
}

void SVGStringList::Replace(const SVGStringList& other)
{
    // Without this check DeleteStrings would destroy the very strings about to be copied.
    if (&other == this)
        return;
    DeleteStrings();
    Append(other);
}

void SVGStringList::Replace(const XPString& text, char delimiter)
{
    DeleteStrings();
    if (!IsDelimitedString(text, delimiter)) {
        AddString(new XPString(text));
        return;
    }
    XPString::size_type start = 0;
    for (;;) {
        // Searching from one past the piece's start means a leading
        // delimiter belongs to the piece instead of ending an empty one.
        const XPString::size_type found =
            (start < text.length()) ? text.find(delimiter, start + 1) : XPString::npos;
        const XPString::size_type n = (found == XPString::npos) ? XPString::npos : found - start;
        if (!AddString(new XPString(text, start, n)))
            return;
        if (found == XPString::npos)
            return;
        start = found + 1;
    }
}

void SVGStringList::Append(const SVGStringList& other)
{
    // Bounded by the count at the start, so appending a list to itself ends.
    uint32_t remaining = other.GetCount();
    forEachString(other, [this, &remaining](const XPString& text) {
        if (remaining == 0)
            return false;
        --remaining;
        // A false result ends the copy and keeps the strings appended so far.
        return AddString(new XPString(text));
    });
}

bool SVGStringList::Compare(const SVGStringList& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    Node* mine = GetHeadPosition();
    Node* theirs = other.GetHeadPosition();
    // The counts are equal, so both walks end together.
    for (; mine != nullptr && theirs != nullptr; mine = mine->next, theirs = theirs->next) {
        const XPString* a = static_cast<const XPString*>(mine->data);
        const XPString* b = static_cast<const XPString*>(theirs->data);
        // Two null pointers match each other, but null never matches a string, not even an empty
        // one.
        if (a == nullptr || b == nullptr) {
            if (a != b)
                return false;
            continue;
        }
        if (*a != *b)
            return false;
    }
    return true;
}

XPString SVGStringList::BuildDelimitedString(char delimiter) const
{
    XPString result;
    forEachString(*this, [&result, delimiter](const XPString& text) {
        if (!result.empty())
            result += delimiter;
        result += text;
        return true;
    });
    return result;
}

bool SVGStringList::IsDelimitedString(const XPString& text, char delimiter)
{
    return text.find(delimiter) != XPString::npos;
}

bool SVGStringList::haveCommonElement(const SVGStringList& other) const
{
    bool common = false;
    forEachString(*this, [&other, &common](const XPString& text) {
        // Each string costs a scan of other, and the walk stops at the first match, so common
        // keeps the last answer.
        common = other.Contains(text);
        return !common;
    });
    return common;
}

bool SVGStringList::Contains(const XPString& text) const
{
    bool found = false;
    forEachString(*this, [&text, &found](const XPString& item) {
        found = (item == text);
        return !found;
    });
    return found;
}
