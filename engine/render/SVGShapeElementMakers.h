// The factories of the drawing document build the seven basic shapes
// through makers this layer registers when the library loads.
#ifndef SVG_SHAPE_ELEMENT_MAKERS_H
#define SVG_SHAPE_ELEMENT_MAKERS_H

void SVGRegisterShapeElementMakers();
// Back to the placeholders.
void SVGUnregisterShapeElementMakers();

#endif // SVG_SHAPE_ELEMENT_MAKERS_H
