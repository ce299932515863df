// The zoom of svgrender's view: a document with a width and height of its
// own is shown whole in the picture, scaled the same both ways and centred
// on the whole pixel, as a viewer zooms its window onto it. The zoom is a
// transform of the drawing port, so everything the root element draws,
// its clip path included, follows it.
#ifndef RENDER_ZOOM_H
#define RENDER_ZOOM_H

#include "SVGMatrix.h"
#include "SVGRectangle.h"

class SVGDrawDocument;

struct RenderZoom {
    // The view the document is laid out in, in its own units.
    SVGRectangle view;
    // From those units to the picture's pixels.
    SVGMatrix matrix;
};

// The zoom that fits the document into a picture of width x height; a
// document without a size of its own (none given, a percentage, or none
// that can be drawn) keeps the picture's own view at scale 1.
RenderZoom renderZoomOf(const SVGDrawDocument& document, int width, int height);

#endif // RENDER_ZOOM_H
