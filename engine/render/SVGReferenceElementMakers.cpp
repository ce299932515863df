#include "SVGReferenceElementMakers.h"

#include "SVGDrawGradientElements.h"

namespace {

template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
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
};

} // namespace

void SVGRegisterReferenceElementMakers()
{
    for (const ReferenceMaker& element : kReferenceMakers)
        SVGRegisterElementMaker(element.id, element.maker);
}

void SVGUnregisterReferenceElementMakers()
{
    for (const ReferenceMaker& element : kReferenceMakers)
        SVGRegisterElementMaker(element.id, nullptr);
}
