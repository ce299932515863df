#include "CSSValueList.h"

#include <memory>

#include "CSSValue.h"

CSSValueList::CSSValueList(CSSValue* owner) : m_owner(owner)
{
}

CSSValueList::CSSValueList(const CSSValueList& other, CSSValue* owner) : m_owner(owner)
{
    try {
        for (unsigned long i = 0; i < other.getLength(); ++i) {
            const CSSValue* value = other.item(i);
            appendValue(value ? new CSSValue(*value) : nullptr, other.separator(i));
        }
    } catch (...) {
        // No destructor runs for a copy that failed half-way.
        m_values.deleteEntries<CSSValue>();
        throw;
    }
}

CSSValueList::~CSSValueList()
{
    m_values.deleteEntries<CSSValue>();
}

void CSSValueList::appendValue(CSSValue* value, char separator)
{
    std::unique_ptr<CSSValue> owned(value);
    m_values.append(value);
    try {
        m_separators.append(CSSList::charEntry(separator));
    } catch (...) {
        m_values.remove(m_values.getLength() - 1);
        throw;
    }
    owned.release();
}

CSSValue* CSSValueList::item(unsigned long index) const
{
    return static_cast<CSSValue*>(m_values.item(index));
}

char CSSValueList::separator(unsigned long index) const
{
    if (index >= m_separators.getLength())
        return ' ';
    return CSSList::entryChar(m_separators.item(index));
}

XPString CSSValueList::getCSSText() const
{
    XPString text;
    const unsigned long count = getLength();
    for (unsigned long i = 0; i < count; ++i) {
        const CSSValue* value = item(i);
        if (value == nullptr)
            break;
        if (i == 0) {
            text = value->getCSSText();
            continue;
        }
        // The parser keeps each operator with the term that follows it, and
        // the property converters read it that way; writing it after its
        // own item would turn "a b, c" into "a, b c".
        const char c = separator(i);
        if (c != '\0')
            text += c;
        if (c == ',')
            text += ' ';
        text += value->getCSSText();
    }
    return text;
}
