// Which still content is drawn from cached pictures while a document
// animates. After parsing, the animation marks are set afresh (the targets
// and every element holding one), and runs of consecutive siblings that
// nothing animates and that may be drawn apart from what lies under them
// are marked as sprites: the drawing layer then draws each run once into a
// picture of its own and blits it on later frames.
#ifndef SVG_SPRITE_RUNS_H
#define SVG_SPRITE_RUNS_H

class SVGElementImpl;

class SVGSpriteRuns {
public:
    // A run is marked when more than this many candidates follow its
    // first element: fewer would not pay for their picture.
    static const int kMinimumFollowers = 50;

    // Clears the animation-target and animated-content marks of the root
    // and of every element below it, through containers.
    static void clearAnimationMarks(SVGElementImpl* root);
    // Marks the sprite runs below the root; the animation marks must be
    // set already.
    static void markRuns(SVGElementImpl* root);
    // Whether the element may be part of a sprite: nothing animates it or
    // its content, its filter does not read the background, it is blended
    // normally and not a knockout group, and it asks to be drawn for speed
    // (text for speed or legibility).
    static bool isCandidate(const SVGElementImpl& element);
};

#endif // SVG_SPRITE_RUNS_H
