/*
 * Builds and takes down one process-wide set of trait containers, held through gBuiltTables; a
 * non-null pointer means that a build has begun. build sets up this bookkeeping first, because
 * builders register containers through keep and ask claimBuilder while the lists are being made.
 * It ends by installing a colour source that reads opacity and color from those same containers.
 * release removes that source and the lists before it destroys what they refer to.
 */
#include "SVGElementTraitTables.h"

#include <cstring>
#include <vector>

#include "CTraitContainer.h"
#include "SVGColorPropertySource.h"
#include "SVGElementValueClasses.h"
#include "SVGElementValues.h"
#include "SVGRGBAQuad.h"
#include "TraitAtoms.h"

namespace {

// The computed opacity and color of an element, read through the
// property containers on the animated block (the base block while the
// element is not animated).
class TraitColorPropertySource : public SVGColorPropertySource {
public:
    bool getOpacity(const SVGTraitElement* element, const CParentLink* link,
                    float* opacity) override
    {
        const void* value = computed(kTraitAtomOpacity, element, link);
        if (!value)
            return false;
        *opacity = *static_cast<const float*>(value);
        return true;
    }
    bool getColor(const SVGTraitElement* element, const CParentLink* link,
                  SVGRGBAQuad* color) override
    {
        const void* value = computed(kTraitAtomColor, element, link);
        if (!value)
            return false;
        *color = *static_cast<const SVGRGBAQuad*>(value);
        return true;
    }

private:
    // Gives null when no container is registered for the atom or the container yields null. The
    // callers then return false and leave their output as it was.
    static const void* computed(int atom, const SVGTraitElement* element, const CParentLink* link)
    {
        const CTraitContainer* property = CTraitContainer::m_pGlobalTraitContainers[atom];
        return property ? property->getComputedTraitValue(element, kAnimatedValues, true, false,
                                                          link, nullptr)
                        : nullptr;
    }
};

// What the tables own while they are built. Plain pointers, so that no
// static constructor of this library (which runs after the load steps)
// can reset them.
struct BuiltTables {
    std::vector<CTraitContainer*> containers;
    std::vector<bool> claimedBuilders;
    SVGTraitTableDefaults* defaults = nullptr;
    TraitColorPropertySource colorSource;
};

BuiltTables* gBuiltTables = nullptr;
// Holds zeros until build turns it into the identity; release leaves it as it is.
SVGMatrix gIdentity = {0, 0, 0, 0, 0, 0};

} // namespace

void SVGElementTraitTables::build()
{
    if (gBuiltTables)
        return;
    gBuiltTables = new BuiltTables();
    // One flag per builder, set up before the first list is built, since claimBuilder refuses an
    // index that has no flag.
    gBuiltTables->claimedBuilders.assign(kBuilderCount, false);
    gIdentity.makeIdentity();
    SVGElementValues::m_CSSPropertiesTraitContainerList =
        SVGElementValues::BuildCSSPropertyTraitContainers();
    SVGElementValues::m_pGlobalAttributeTraitContainerList =
        SVGElementValues::BuildGlobalAttributeTraitContainerList();
    gBuiltTables->defaults = new SVGTraitTableDefaults();
    buildClassTraitLists();
    SVGColorPropertySource::install(&gBuiltTables->colorSource);
}

void SVGElementTraitTables::release()
{
    if (!gBuiltTables)
        return;
    // The source is a member of gBuiltTables, which is deleted below, so it must not stay
    // installed. The comparison leaves a different source, installed since the build, in place.
    if (SVGColorPropertySource::get() == &gBuiltTables->colorSource)
        SVGColorPropertySource::install(nullptr);
    forgetClassTraitLists();
    SVGElementValues::m_pGlobalAttributeTraitContainerList = nullptr;
    SVGElementValues::m_CSSPropertiesTraitContainerList = nullptr;
    std::vector<CTraitContainer*>& containers = gBuiltTables->containers;
    while (!containers.empty()) {
        delete containers.back();
        containers.pop_back();
    }
    // A separate allocation behind a plain pointer: deleting gBuiltTables alone would not free it.
    delete gBuiltTables->defaults;
    delete gBuiltTables;
    gBuiltTables = nullptr;
    CTraitContainer::m_uNextInheritedBitIndex = 0;
    std::memset(SVGElementValues::m_uDefaultInheritValueFlags, 0,
                sizeof SVGElementValues::m_uDefaultInheritValueFlags);
}

bool SVGElementTraitTables::isBuilt()
{
    return gBuiltTables != nullptr;
}

unsigned int SVGElementTraitTables::getContainerCount()
{
    return gBuiltTables ? unsigned(gBuiltTables->containers.size()) : 0;
}

// Claiming index 0 gives true once and false from then on, until release drops the flags and a new
// build sets them up again. An index beyond the flags, or a call without tables, also gives false.
bool SVGElementTraitTables::claimBuilder(unsigned int index)
{
    if (!gBuiltTables || index >= gBuiltTables->claimedBuilders.size()
        || gBuiltTables->claimedBuilders[index])
        return false;
    gBuiltTables->claimedBuilders[index] = true;
    return true;
}

const SVGMatrix& SVGElementTraitTables::identity()
{
    return gIdentity;
}

// Valid from the point where build has made the defaults until release; the pointer is
// dereferenced without a check.
const SVGTraitTableDefaults& SVGElementTraitTables::defaults()
{
    return *gBuiltTables->defaults;
}

SVGLength SVGElementTraitTables::keywordLength(int32_t keyword)
{
    SVGLength length;
    length.setKeyword(keyword);
    return length;
}

SVGSpecifiedTime SVGElementTraitTables::timeOfType(int32_t type)
{
    SVGSpecifiedTime time;
    time.type = type;
    return time;
}

// Needs gBuiltTables to exist. The order of these calls is the order of creation, which release
// walks backwards.
void SVGElementTraitTables::keep(CTraitContainer* container)
{
    gBuiltTables->containers.push_back(container);
}
