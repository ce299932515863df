/*
 * Ties the class ids of the structure elements to functions that construct them, with one table
 * driving both registration and its undoing, so a row added there is covered by both.
 */
#include "SVGStructureElementMakers.h"

#include "SVGDrawDefsElement.h"
#include "SVGDrawGroupElement.h"
#include "SVGDrawSVGElement.h"
#include "SVGDrawSwitchElement.h"
#include "SVGDrawSymbolElement.h"

namespace {

// Each instantiation has the same signature, so constructors of unrelated element classes fit in
// one table as plain function pointers.
template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

struct StructureMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

const StructureMaker kStructureMakers[] = {
    {SVGElementClassId::SVGDrawSVGElement, &make<SVGDrawSVGElement>},
    {SVGElementClassId::SVGDrawGroupElement, &make<SVGDrawGroupElement>},
    {SVGElementClassId::SVGDrawAElement, &make<SVGDrawAElement>},
    {SVGElementClassId::SVGDrawSwitchElement, &make<SVGDrawSwitchElement>},
    {SVGElementClassId::SVGDrawSymbolElement, &make<SVGDrawSymbolElement>},
    {SVGElementClassId::SVGDrawDefsElement, &make<SVGDrawDefsElement>},
    {SVGElementClassId::SVGDrawMetadataElement, &make<SVGDrawMetadataElement>},
};

} // namespace

void SVGRegisterStructureElementMakers()
{
    for (const StructureMaker& structure : kStructureMakers)
        SVGRegisterElementMaker(structure.id, structure.maker);
}

void SVGUnregisterStructureElementMakers()
{
    // Unregistering goes through the same call as registering: a null maker replaces the one set
    // for the id.
    for (const StructureMaker& structure : kStructureMakers)
        SVGRegisterElementMaker(structure.id, nullptr);
}
