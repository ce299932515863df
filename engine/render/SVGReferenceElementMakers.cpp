/*
 * Connects the class ids of gradients, gradient stops, clip paths, use, markers and patterns to
 * functions that construct them. One table drives both registering and unregistering, so a row
 * added there is covered by both. The shared template gives the constructors one function
 * signature.
 */
#include "SVGReferenceElementMakers.h"

#include "SVGDrawClipPathElement.h"
#include "SVGDrawGradientElements.h"
#include "SVGDrawMarkerElement.h"
#include "SVGDrawPatternElement.h"
#include "SVGDrawUseElement.h"

namespace {

template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    // The caller receives a raw pointer to a new element and with it the ownership.
    return new Element(arguments);
}

struct ReferenceMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

const ReferenceMaker kReferenceMakers[] = {
    {SVGElementClassId::SVGDrawLinearGradientElement, &make<SVGDrawLinearGradientElement>},
    {SVGElementClassId::SVGDrawRadialGradientElement, &make<SVGDrawRadialGradientElement>},
    {SVGElementClassId::SVGGradientStopElementImpl, &make<SVGGradientStopElementImpl>},
    {SVGElementClassId::SVGDrawClipPathElement, &make<SVGDrawClipPathElement>},
    {SVGElementClassId::SVGDrawUseElement, &make<SVGDrawUseElement>},
    {SVGElementClassId::SVGDrawMarkerElement, &make<SVGDrawMarkerElement>},
    {SVGElementClassId::SVGDrawPatternElement, &make<SVGDrawPatternElement>},
};

} // namespace

void SVGRegisterReferenceElementMakers()
{
    for (const ReferenceMaker& element : kReferenceMakers)
        SVGRegisterElementMaker(element.id, element.maker);
}

void SVGUnregisterReferenceElementMakers()
{
    // Overwrites the makers with null, whatever was registered before.
    for (const ReferenceMaker& element : kReferenceMakers)
        SVGRegisterElementMaker(element.id, nullptr);
}
