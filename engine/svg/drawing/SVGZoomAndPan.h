// Whether an svg element lets the user zoom and pan. Elements of the SVG
// namespace of version 1 or lower (the 2000-03-03 drafts) say so with
// "enableZoomAndPanControls"; later ones with "zoomAndPan", where only
// "disable" (0) forbids it.
#ifndef SVG_ZOOM_AND_PAN_H
#define SVG_ZOOM_AND_PAN_H

class SVGElementImpl;

bool SVGAllowsZoomAndPan(const SVGElementImpl& element);

#endif // SVG_ZOOM_AND_PAN_H
