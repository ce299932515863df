// The pointer shapes a document asks its host for.
#ifndef SVG_CURSOR_H
#define SVG_CURSOR_H

enum SVGCursor : int {
    kSVGCursorArrow = 0,
    kSVGCursorLink = 1,
    kSVGCursorText = 2,
    kSVGCursorNoZoom = 3,
    kSVGCursorZoomIn = 4,
    kSVGCursorZoomOut = 5,
    kSVGCursorPan = 6,
    kSVGCursorBusy = 7,
    kSVGCursorDrag = 8
};

#endif // SVG_CURSOR_H
