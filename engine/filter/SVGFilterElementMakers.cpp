/*
 * Connects the class ids of the filter, the mask and the filter primitives to functions that
 * construct the matching elements. One constant table pairs an id with a maker instantiated from a
 * template, and both registering and unregistering walk that table, so the ids set by the first
 * are exactly those reset by the second. Registering also prepares the colour-space tables the
 * primitives share.
 */
#include "SVGFilterElementMakers.h"

#include "SVGDrawFilterElement.h"
#include "SVGDrawMaskElement.h"
#include "SVGDrawfeBlendElement.h"
#include "SVGDrawfeColorMatrixElement.h"
#include "SVGDrawfeComponentTransferElement.h"
#include "SVGDrawfeCompositeElement.h"
#include "SVGDrawfeConvolveMatrixElement.h"
#include "SVGDrawfeDiffuseLightingElement.h"
#include "SVGDrawfeDisplacementMapElement.h"
#include "SVGDrawfeFloodElement.h"
#include "SVGDrawfeGaussianBlurElement.h"
#include "SVGDrawfeImageElement.h"
#include "SVGDrawfeMergeElement.h"
#include "SVGDrawfeMorphologyElement.h"
#include "SVGDrawfeOffsetElement.h"
#include "SVGDrawfeSpecularLightingElement.h"
#include "SVGDrawfeTileElement.h"
#include "SVGDrawfeTurbulenceElement.h"
#include "SVGfeFuncElementImpl.h"

namespace {

template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    // Allocates a fresh element on every call and keeps no pointer to it, so its lifetime is the
    // caller's concern.
    return new Element(arguments);
}

struct FilterMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

// One name serves as both enumerator and class, so an id cannot be paired with another class's
// maker; a new element needs a single line in the table.
#define FILTER_MAKER(name) {SVGElementClassId::name, &make<name>}
const FilterMaker kFilterMakers[] = {
    FILTER_MAKER(SVGDrawFilterElement),
    FILTER_MAKER(SVGDrawMaskElement),
    FILTER_MAKER(SVGDrawfeFloodElement),
    FILTER_MAKER(SVGDrawfeBlendElement),
    FILTER_MAKER(SVGDrawfeColorMatrixElement),
    FILTER_MAKER(SVGDrawfeComponentTransferElement),
    FILTER_MAKER(SVGDrawfeCompositeElement),
    FILTER_MAKER(SVGDrawfeConvolveMatrixElement),
    FILTER_MAKER(SVGDrawfeDiffuseLightingElement),
    FILTER_MAKER(SVGDrawfeDisplacementMapElement),
    FILTER_MAKER(SVGDrawfeGaussianBlurElement),
    FILTER_MAKER(SVGDrawfeImageElement),
    FILTER_MAKER(SVGDrawfeMergeElement),
    FILTER_MAKER(SVGDrawfeMorphologyElement),
    FILTER_MAKER(SVGDrawfeOffsetElement),
    FILTER_MAKER(SVGDrawfeSpecularLightingElement),
    FILTER_MAKER(SVGDrawfeTileElement),
    FILTER_MAKER(SVGDrawfeTurbulenceElement),
    FILTER_MAKER(SVGfeFuncElementImpl),
};
#undef FILTER_MAKER

} // namespace

void SVGRegisterFilterElementMakers()
{
    // Builds the tables before any maker is registered here; a repeated call returns early once
    // they are built.
    SVGDrawfeNode::intializeLinearization();
    for (const FilterMaker& filter : kFilterMakers)
        SVGRegisterElementMaker(filter.id, filter.maker);
}

void SVGUnregisterFilterElementMakers()
{
    // A null maker takes the place of the one registered for the id.
    for (const FilterMaker& filter : kFilterMakers)
        SVGRegisterElementMaker(filter.id, nullptr);
}
