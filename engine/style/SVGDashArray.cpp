/*
 * Keeps dash lengths in a heap buffer whose capacity is not recorded. Growth and deep shrinking
 * replace the buffer in setLength, and both copying and assignment go through it.
 */
#include "SVGDashArray.h"

#include <new>

#include "CSSPrimitiveValue.h"
#include "CSSValue.h"

// The member defaults have already made an empty array, so the assignment finds a valid state to
// resize.
SVGDashArray::SVGDashArray(const SVGDashArray& other)
{
    *this = other;
}

SVGDashArray& SVGDashArray::operator=(const SVGDashArray& other)
{
    if (this == &other)
        return *this;
    setLength(other.m_count);
    for (uint32_t i = 0; i < m_count; ++i)
        m_items[i] = other.m_items[i];
    return *this;
}

SVGDashArray::~SVGDashArray()
{
    svg_free(m_items);
}

void SVGDashArray::setLength(unsigned long count)
{
    // Keeps the count within the 32-bit member and the byte size below from overflowing.
    if (count > UINT32_MAX || count > SIZE_MAX / sizeof(SVGLength))
        throw std::bad_alloc();
    // With 10 items, a count from 5 to 10 keeps the buffer, while 4 or 11 gets a new one. After a
    // cut to 6, growing to 8 also gets a new one, as the spare room is forgotten.
    if (count > m_count || count < m_count / 2) {
        SVGLength* items = nullptr;
        if (count != 0) {
            items = static_cast<SVGLength*>(svg_malloc(count * sizeof(SVGLength)));
            if (items == nullptr)
                throw std::bad_alloc();
            for (unsigned long i = 0; i < count; ++i)
                new (&items[i]) SVGLength();
        }
        // Freed after the new block is filled, so a throw above leaves the old items in place.
        svg_free(m_items);
        m_items = items;
    }
    m_count = uint32_t(count);
}

bool SVGDashArray::setItem(unsigned long index, const SVGLength& length)
{
    if (index >= m_count)
        return false;
    m_items[index] = length;
    return true;
}

const SVGLength* SVGDashArray::getItem(unsigned long index) const
{
    return index < m_count ? &m_items[index] : nullptr;
}

bool SVGDashArray::operator==(const SVGDashArray& other) const
{
    if (m_count != other.m_count)
        return false;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_items[i] != other.m_items[i])
            return false;
    }
    return true;
}

CSSValue* SVGDashArray::createCSSValueRepresentation() const
{
    if (m_count == 0)
        return new CSSValue(CSS_IDENT, XPString("none"));
    CSSValue* list = new CSSValue(CSS_VALUE_LIST);
    try {
        for (uint32_t i = 0; i < m_count; ++i)
            list->appendValue(new CSSValue(static_cast<unsigned long>(m_items[i].unit), m_items[i].value), ',');
    } catch (...) {
        delete list;
        throw;
    }
    return list;
}
