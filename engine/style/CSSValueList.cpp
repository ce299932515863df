#include "CSSValueList.h"

#include "CSSValue.h"

CSSValueList::CSSValueList(CSSValue* owner) : m_owner(owner)
{
}

CSSValueList::CSSValueList(const CSSValueList& other, CSSValue* owner) : m_owner(owner)
{
    for (unsigned long i = 0; i < other.getLength(); ++i) {
        const CSSValue* value = other.item(i);
        appendValue(value ? new CSSValue(*value) : nullptr, other.separator(i));
    }
}

CSSValueList::~CSSValueList()
{
    while (m_values.getLength() != 0) {
        const unsigned long last = m_values.getLength() - 1;
        if (m_separators.getLength() != 0)
            m_separators.remove(m_separators.getLength() - 1);
        delete static_cast<CSSValue*>(m_values.remove(last));
    }
}

void CSSValueList::appendValue(CSSValue* value, char separator)
{
    m_values.append(value);
    try {
        m_separators.append(CSSList::charEntry(separator));
    } catch (...) {
        m_values.remove(m_values.getLength() - 1);
        delete value;
        throw;
    }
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
