// The animation layer's element classes, which the factories make from
// library load on: animate, set, animateColor, animateTransform,
// animateMotion, animateClock, and the audio elements.
#ifndef SVG_ANIMATION_ELEMENT_MAKERS_H
#define SVG_ANIMATION_ELEMENT_MAKERS_H

void SVGRegisterAnimationElementMakers();
// Back to the placeholders.
void SVGUnregisterAnimationElementMakers();

#endif // SVG_ANIMATION_ELEMENT_MAKERS_H
