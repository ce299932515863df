#include "SVGElementValues.h"

#include <cstring>

uint32_t SVGElementValues::m_uDefaultInheritValueFlags[kInheritWordCount] = {0, 0, 0};
CTraitContainer* SVGElementValues::m_CSSPropertiesTraitContainerList = nullptr;
CTraitContainer* SVGElementValues::m_pGlobalAttributeTraitContainerList = nullptr;

SVGElementValues::SVGElementValues()
{
    std::memcpy(m_inheritFlags, m_uDefaultInheritValueFlags, sizeof m_inheritFlags);
}

SVGElementValues::SVGElementValues(const SVGElementValues&)
    : SVGElementValues()
{
}

void SVGElementValues::addInheritByDefaultBit(unsigned int word, uint32_t mask)
{
    if (word < kInheritWordCount)
        m_uDefaultInheritValueFlags[word] |= mask;
}
