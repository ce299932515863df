// The factories of the drawing document build the elements that others
// reference to paint, clip or repeat (gradients and their stops, patterns,
// markers, clip paths, use elements) through makers this layer registers
// when the library loads.
#ifndef SVG_REFERENCE_ELEMENT_MAKERS_H
#define SVG_REFERENCE_ELEMENT_MAKERS_H

void SVGRegisterReferenceElementMakers();
// Back to the placeholders.
void SVGUnregisterReferenceElementMakers();

#endif // SVG_REFERENCE_ELEMENT_MAKERS_H
