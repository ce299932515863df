/*
 * Stores gradient stops in three parallel arrays, where one index names the same stop in each. The
 * count is fixed at construction and changes only when assignment swaps in another table. Both
 * accessors check the index against it.
 */
#include "SVGGradient.h"

#include <new>
#include <utility>

#include "SVGColor.h"

SVGGradient::SVGGradient(short count)
{
    if (count <= 0)
        return;
    m_offsets = static_cast<float*>(svg_calloc(std::size_t(count), sizeof(float)));
    m_opacities = static_cast<float*>(svg_calloc(std::size_t(count), sizeof(float)));
    // An exception leaves this constructor without the destructor running, so whatever was
    // allocated must be released here first.
    if (m_offsets == nullptr || m_opacities == nullptr) {
        release();
        throw std::bad_alloc();
    }
    try {
        m_colors = new SVGColor[count];
    } catch (...) {
        release();
        throw;
    }
    // Set last, so a count above 0 means that all three arrays exist.
    m_count = count;
}

SVGGradient::SVGGradient(const SVGGradient& other)
    : SVGGradient(other.m_count)
{
    // The delegated constructor has finished by now, so if copying a colour throws, the destructor
    // runs and frees the arrays.
    for (short i = 0; i < m_count; ++i) {
        m_offsets[i] = other.m_offsets[i];
        m_opacities[i] = other.m_opacities[i];
        m_colors[i] = other.m_colors[i];
    }
}

SVGGradient& SVGGradient::operator=(const SVGGradient& other)
{
    if (this != &other) {
        // The copy is made before anything changes: if it throws, this gradient keeps its stops.
        // After the swap the copy's destructor frees the old ones.
        SVGGradient copy(other);
        swap(copy);
    }
    return *this;
}

SVGGradient::~SVGGradient()
{
    release();
}

void SVGGradient::release()
{
    svg_free(m_offsets);
    svg_free(m_opacities);
    delete[] m_colors;
    m_offsets = m_opacities = nullptr;
    m_colors = nullptr;
    m_count = 0;
}

void SVGGradient::swap(SVGGradient& other)
{
    std::swap(m_offsets, other.m_offsets);
    std::swap(m_count, other.m_count);
    std::swap(m_colors, other.m_colors);
    std::swap(m_opacities, other.m_opacities);
}

bool SVGGradient::setColorStop(short index, float offset, const SVGColor& color, float opacity)
{
    if (index < 0 || index >= m_count)
        return false;
    m_offsets[index] = offset;
    m_colors[index] = color;
    m_opacities[index] = opacity;
    return true;
}

bool SVGGradient::getColorStop(short index, float* offset, SVGColor& color, float* opacity) const
{
    if (index < 0 || index >= m_count)
        return false;
    if (offset != nullptr)
        *offset = m_offsets[index];
    color = m_colors[index];
    if (opacity != nullptr)
        *opacity = m_opacities[index];
    return true;
}
