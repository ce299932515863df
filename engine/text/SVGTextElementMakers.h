// Registration of the text layer's element classes with the drawing
// document's factories (at library load).
#ifndef SVG_TEXT_ELEMENT_MAKERS_H
#define SVG_TEXT_ELEMENT_MAKERS_H

void SVGRegisterTextElementMakers();
void SVGUnregisterTextElementMakers();

#endif // SVG_TEXT_ELEMENT_MAKERS_H
