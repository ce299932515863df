/*
 * Keeps the rectangle in one heap block of four lengths that each object owns by itself, with a
 * null pointer as the unset state. setLengths is the one place that allocates; assignment and
 * copying go through it and copy the values, so two objects do not share a block.
 */
#include "SVGRectType.h"

#include <new>

// m_lengths is already null here through its member initialiser, so the assignment sees an unset
// target and an unset source leaves it unset.
SVGRectType::SVGRectType(const SVGRectType& other)
{
    *this = other;
}

SVGRectType::~SVGRectType()
{
    svg_free(m_lengths);
}

void SVGRectType::reset()
{
    svg_free(m_lengths);
    m_lengths = nullptr;
}

SVGLength* SVGRectType::setLengths()
{
    if (m_lengths == nullptr) {
        void* block = svg_malloc(4 * sizeof(SVGLength));
        // Thrown before m_lengths changes, so the value is still unset after a failed allocation.
        if (block == nullptr)
            throw std::bad_alloc();
        m_lengths = static_cast<SVGLength*>(block);
        for (int i = 0; i < 4; ++i)
            new (&m_lengths[i]) SVGLength();
    }
    return m_lengths;
}

SVGRectType& SVGRectType::operator=(const SVGRectType& other)
{
    if (this == &other || other.m_lengths == nullptr)
        return *this;
    SVGLength* lengths = setLengths();
    for (int i = 0; i < 4; ++i)
        lengths[i] = other.m_lengths[i];
    return *this;
}

bool SVGRectType::operator==(const SVGRectType& other) const
{
    // With at least one side unset the pointers match only when both are null: two unset values
    // are equal, a set and an unset one differ.
    if (m_lengths == nullptr || other.m_lengths == nullptr)
        return m_lengths == other.m_lengths;
    for (int i = 0; i < 4; ++i) {
        if (m_lengths[i] != other.m_lengths[i])
            return false;
    }
    return true;
}
