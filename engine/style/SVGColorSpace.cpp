#include "SVGColorSpace.h"

#include <cstring>
#include <new>

SVGColorSpace::SVGColorSpace(unsigned numComponents, const float* ranges, bool hasAlpha)
    : m_numComponents(numComponents), m_hasAlpha(hasAlpha)
{
    if (ranges != nullptr) {
        const std::size_t bytes = (std::size_t(numComponents) + 1) * 2 * sizeof(float);
        m_ranges = static_cast<float*>(svg_malloc(bytes));
        if (m_ranges == nullptr)
            throw std::bad_alloc();
        std::memcpy(m_ranges, ranges, bytes);
    }
}

SVGColorSpace::~SVGColorSpace()
{
    svg_free(m_ranges);
}
