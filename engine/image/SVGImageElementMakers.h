// The element classes of the image layer, which the factories make once
// they are registered at library load, and the images it draws for other
// layers' elements.
#ifndef SVG_IMAGE_ELEMENT_MAKERS_H
#define SVG_IMAGE_ELEMENT_MAKERS_H

void SVGRegisterImageElementMakers();
// The factories go back to the placeholders.
void SVGUnregisterImageElementMakers();

#endif // SVG_IMAGE_ELEMENT_MAKERS_H
