/*
 * Wraps one graphics-manager colour space, m_space, whose method table answers the component
 * queries. The profile constructor makes a calibrated space and the record constructor an indexed
 * one, each while a ZygLocker is in scope. When the record or base cannot give a palette space,
 * m_space stays empty, and the queries then answer 0 and null.
 */
#include "SVGPimColorSpace.h"

#include "CZygFactories.h"
#include "SVGColorProfile.h"
#include "SVGImageRecord.h"
#include "ZygLocker.h"

namespace {

// Bytes per palette entry for the image's colour-space family; 0 for a
// family without palette spaces.
unsigned long entryBytesFor(const _SVGImageRecord* record)
{
    const unsigned family = record->format & _SVGImageRecord::kFamilyMask;
    if (family == 0)
        return 1;
    return family <= 3 ? 4 : 0;
}

// The base class needs the alpha flag before the constructor body runs, so the record is tested
// here as well as there. A family 2 image with a palette has four bytes per entry and carries
// alpha; a family 0 one has a single byte and does not.
bool carriesAlpha(const _SVGImageRecord* record)
{
    return record && record->palette && record->paletteEntries && entryBytesFor(record) == 4;
}

} // namespace

SVGPimColorSpace::SVGPimColorSpace(SVGColorMgr* manager) : SVGColorSpace(manager, nullptr, false)
{
}

SVGPimColorSpace::SVGPimColorSpace(SVGColorMgr* manager, SVGColorProfile& profile, bool alpha)
    : SVGColorSpace(manager, &profile, alpha)
{
    ZygLocker lock;
    const CZygColorProfile platform(profile.GetPlatformProfile());
    m_space = CZygColorSpace(CZygNewColorSpace::NewCalColorSpace(platform, alpha, false));
}

SVGPimColorSpace::SVGPimColorSpace(SVGColorMgr* manager, SVGColorSpace* base,
                                   const _SVGImageRecord* record)
    : SVGColorSpace(manager, nullptr, carriesAlpha(record))
{
    if (!base || !record || !record->palette || record->paletteEntries == 0)
        return;
    const unsigned long entryBytes = entryBytesFor(record);
    if (entryBytes == 0)
        return;
    ZygLocker lock;
    const CZygColorSpace platformBase(base->GetColorSpaceData());
    m_space = CZygColorSpace(CZygNewColorSpace::NewIndexedColorSpace(
        platformBase, record->palette, record->paletteEntries, entryBytes, 0));
}

SVGPimColorSpace::~SVGPimColorSpace()
{
    ZygLocker lock;
    // Emptied here so that the space is dropped under the lock, which ends with this body; the
    // member's own destructor runs only afterwards.
    m_space = CZygColorSpace();
}

unsigned SVGPimColorSpace::GetNumComponents() const
{
    const _t_ZygColorSpaceInterface* methods = m_space.getMethods();
    return methods ? methods->NumComponents(m_space.getObject()) : 0;
}

const float* SVGPimColorSpace::GetComponentRange() const
{
    const _t_ZygColorSpaceInterface* methods = m_space.getMethods();
    return methods ? methods->GetRange(m_space.getObject()) : nullptr;
}
