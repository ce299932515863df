// The filter layer's element classes, which the factories make from
// library load on: the filter element and its primitives, and the mask
// element.
#ifndef SVG_FILTER_ELEMENT_MAKERS_H
#define SVG_FILTER_ELEMENT_MAKERS_H

void SVGRegisterFilterElementMakers();
// Back to the placeholders.
void SVGUnregisterFilterElementMakers();

#endif // SVG_FILTER_ELEMENT_MAKERS_H
