/*
 * Connects the animation element classes to the element factory through one table of class ids and
 * maker functions. Registering and unregistering walk the same table, so a new row is covered by
 * both.
 */
#include "SVGAnimationElementMakers.h"

#include "SVGDrawAnimateClockElement.h"
#include "SVGDrawAnimateColorElement.h"
#include "SVGDrawAnimateElement.h"
#include "SVGDrawAnimateMotionElement.h"
#include "SVGDrawAnimateTransformElement.h"
#include "SVGDrawAudioElement.h"
#include "SVGDrawSetElement.h"

namespace {

// One instantiation per class gives plain functions of the same signature, whose addresses fit the
// maker column. The new element passes to the caller.
template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

struct AnimationMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

// Each row must pair an id with the maker of the same class; the compiler does not notice a
// mismatch.
const AnimationMaker kAnimationMakers[] = {
    {SVGElementClassId::SVGDrawAnimateElement, &make<SVGDrawAnimateElement>},
    {SVGElementClassId::SVGDrawSetElement, &make<SVGDrawSetElement>},
    {SVGElementClassId::SVGDrawAnimateColorElement, &make<SVGDrawAnimateColorElement>},
    {SVGElementClassId::SVGDrawAnimateTransformElement, &make<SVGDrawAnimateTransformElement>},
    {SVGElementClassId::SVGDrawAnimateMotionElement, &make<SVGDrawAnimateMotionElement>},
    {SVGElementClassId::SVGDrawAnimateClockElement, &make<SVGDrawAnimateClockElement>},
    {SVGElementClassId::SVGDrawAudioElement, &make<SVGDrawAudioElement>},
};

} // namespace

void SVGRegisterAnimationElementMakers()
{
    for (const AnimationMaker& animation : kAnimationMakers)
        SVGRegisterElementMaker(animation.id, animation.maker);
}

void SVGUnregisterAnimationElementMakers()
{
    // A null maker withdraws the class's own one.
    for (const AnimationMaker& animation : kAnimationMakers)
        SVGRegisterElementMaker(animation.id, nullptr);
}
