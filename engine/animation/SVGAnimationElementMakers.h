// The animation layer's element classes, which the factories make from
// library load on: animate and set.
#ifndef SVG_ANIMATION_ELEMENT_MAKERS_H
#define SVG_ANIMATION_ELEMENT_MAKERS_H

void SVGRegisterAnimationElementMakers();
// Back to the placeholders.
void SVGUnregisterAnimationElementMakers();

#endif // SVG_ANIMATION_ELEMENT_MAKERS_H
