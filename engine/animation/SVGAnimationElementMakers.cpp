#include "SVGAnimationElementMakers.h"

#include "SVGDrawAnimateElement.h"
#include "SVGDrawSetElement.h"

namespace {

template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

struct AnimationMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

const AnimationMaker kAnimationMakers[] = {
    {SVGElementClassId::SVGDrawAnimateElement, &make<SVGDrawAnimateElement>},
    {SVGElementClassId::SVGDrawSetElement, &make<SVGDrawSetElement>},
};

} // namespace

void SVGRegisterAnimationElementMakers()
{
    for (const AnimationMaker& animation : kAnimationMakers)
        SVGRegisterElementMaker(animation.id, animation.maker);
}

void SVGUnregisterAnimationElementMakers()
{
    for (const AnimationMaker& animation : kAnimationMakers)
        SVGRegisterElementMaker(animation.id, nullptr);
}
