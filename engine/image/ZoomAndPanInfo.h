// The zoom state of a view, copied when an off-screen rendering of its
// document is set up: where the view's top-left corner lies in view
// pixels, how large the view is, its zoom factor and whether it shows the
// document at the document's own size (full screen) rather than fitted to
// the view.
#ifndef ZOOM_AND_PAN_INFO_H
#define ZOOM_AND_PAN_INFO_H

#include <cstdint>

struct ZoomAndPanInfo {
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t viewWidth = 0;
    int16_t viewHeight = 0;
    float scale = 1;
    bool fullScreen = false;
};

#endif // ZOOM_AND_PAN_INFO_H
