// What the stand-alone component reads of the render engine that draws a
// document into a caller's raster port (SVGRenderEngine, in the image
// layer); this is the part of it the component depends on.
#ifndef SVG_COMPONENT_ENGINE_H
#define SVG_COMPONENT_ENGINE_H

#include "XPString.h"

class SVGColor;
class SVGDocument;

class SVGComponentEngine {
public:
    virtual XPString getDefaultFontFamily() const = 0;
    virtual float getScale() const = 0;
    // Device pixels per inch.
    virtual float getResolution() const = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
    virtual bool isWindowed() const = 0;
    // Null when the background is transparent.
    virtual const SVGColor* getBackgroundColor() const = 0;
    virtual SVGDocument* getDocument() = 0;

protected:
    virtual ~SVGComponentEngine() = default;
};

#endif // SVG_COMPONENT_ENGINE_H
