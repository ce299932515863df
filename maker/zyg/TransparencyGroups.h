// Transparency groups: what is drawn between the start and the end of a
// group lands in pixels of the group's own and is composited as one with
// the alpha, blend mode and alpha server that were current at the start.
// Inside, those start over as alpha 1, normal blending and no alpha
// server.
//
// An isolated group starts clear. One that is not starts from the pixels
// it is drawn over (so blend modes inside see them) and keeps its own
// alpha beside, to take them out again at the end. In a knockout group
// every drawing composites with the pixels the group started from and
// replaces what earlier ones left where it covers. A group that is not
// isolated starts clear all the same while only normal blending draws in
// it, and takes its backdrop in when something needs it. One that
// composites at full alpha with normal blending gives back what was drawn
// over its backdrop: drawing in it goes straight into what it is drawn
// over, within its area.
#ifndef ZYG_TRANSPARENCY_GROUPS_H
#define ZYG_TRANSPARENCY_GROUPS_H

#include "Compositor.h"
#include "Geometry.h"

namespace zyg {

struct TransparencyGroup : Shared {
    bool isolated = true;
    bool knockout = false;
    // What is composited at the end, saved from the state at the start.
    float alpha = 1;
    int32_t blendMode = kBlendNormal;
    Counted<ZygPaint> alphaServer;
    Matrix matrix;
    // The group's pixels: none over an empty area (what is drawn in the
    // group is then lost, as it would be outside its area).
    Counted<ZygImage> image;
    Target target;
    BinderVector<uint8_t> ownAlpha;
    BinderVector<uint8_t> initial;
    // When there was no memory for the pixels, drawing goes on into what
    // the group was started over, as if there were no group.
    bool passedThrough = false;
    // A group that would give back exactly what is drawn in it over its
    // backdrop (not isolated, knocking nothing out, composited at full
    // alpha with normal blending and no alpha server) has no pixels of its
    // own: drawing lands in what it was started over, within its area
    // (where is that destination narrowed to the area).
    bool drawsThrough = false;
    Destination where;
    // A group that is not isolated starts clear, as an isolated one does,
    // while what is drawn in it only covers what lies under it (normal
    // blending): it then gives back the same. The backdrop is put under
    // what was drawn as soon as something needs it (bringInBackdrops).
    bool backdropLeftOut = false;

    bool hasPixels() const { return image.get() != nullptr; }
    // Whether drawing in the group lands in pixels of its own (over an
    // empty area, in none at all).
    bool drawsIntoItself() const { return !passedThrough && !drawsThrough; }
    // Where drawing in the group lands.
    Destination destination();
};

struct ImagePortData;

// Puts the backdrop under what was drawn in the group drawing lands in now
// (and in the groups around it, first) where it was left out: before a
// blend mode other than normal, exclusive-or drawing or a group that
// starts from the pixels reaches them.
void bringInBackdrops(ImagePortData& port);

} // namespace zyg

#endif // ZYG_TRANSPARENCY_GROUPS_H
