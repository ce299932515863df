/*
 * Keeps the default inherit bits and the change counter that all blocks share. Construction copies
 * the defaults as they stand at that moment, so a bit added later reaches only blocks made
 * afterwards. Construction, assignment and destruction each advance the counter.
 */
#include "SVGElementValues.h"

#include <cstring>

uint32_t SVGElementValues::m_uDefaultInheritValueFlags[kInheritWordCount] = {0, 0, 0};
CTraitContainer* SVGElementValues::m_CSSPropertiesTraitContainerList = nullptr;
CTraitContainer* SVGElementValues::m_pGlobalAttributeTraitContainerList = nullptr;

uint64_t SVGElementValues::m_uInheritanceChanges = 0;

SVGElementValues::SVGElementValues()
{
    std::memcpy(m_inheritFlags, m_uDefaultInheritValueFlags, sizeof m_inheritFlags);
    noteInheritanceChanged();
}

SVGElementValues::SVGElementValues(const SVGElementValues&)
    : SVGElementValues()
{
}

SVGElementValues& SVGElementValues::operator=(const SVGElementValues& other)
{
    std::memcpy(m_inheritFlags, other.m_inheritFlags, sizeof m_inheritFlags);
    noteInheritanceChanged();
    return *this;
}

SVGElementValues::~SVGElementValues()
{
    noteInheritanceChanged();
}

void SVGElementValues::addInheritByDefaultBit(unsigned int word, uint32_t mask)
{
    // A word of 3 or more is ignored, so trait bits from 96 up get no default.
    if (word < kInheritWordCount)
        m_uDefaultInheritValueFlags[word] |= mask;
}
