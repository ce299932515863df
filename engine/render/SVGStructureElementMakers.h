// The factories of the drawing document build the structure elements (svg,
// g, a, switch, symbol, defs, metadata) through makers this layer
// registers when the library loads.
#ifndef SVG_STRUCTURE_ELEMENT_MAKERS_H
#define SVG_STRUCTURE_ELEMENT_MAKERS_H

void SVGRegisterStructureElementMakers();
// Back to the placeholders.
void SVGUnregisterStructureElementMakers();

#endif // SVG_STRUCTURE_ELEMENT_MAKERS_H
