// Stand-in for the rendering port until rendering exists: only what
// converting lengths asks of a port, the size of the current viewport
// (set with setViewRect; 0 by 0 in a fresh port) and the size of a pixel
// in user units (1 in this system). Nothing here draws.
#ifndef SVG_PORT_H
#define SVG_PORT_H

#include "SVGRectangle.h"
#include "XPMemory.h"

class SVGPort : public XPAllocated {
public:
    // What a percentage length is relative to.
    enum LengthType {
        kLengthDiagonal = 0,   // the viewport's normalised diagonal
        kLengthHorizontal = 1, // its width
        kLengthVertical = 2    // its height
    };

    SVGPort() = default;
    SVGPort(const SVGPort&) = delete;
    SVGPort& operator=(const SVGPort&) = delete;
    virtual ~SVGPort() = default;

    float getViewportWidth() const { return m_viewport.width; }
    float getViewportHeight() const { return m_viewport.height; }
    // sqrt((width^2 + height^2) / 2).
    float getViewportLength() const;
    float getPixelInUserUnits(LengthType) const { return 1.0f; }
    void setViewRect(const SVGRectangle& rectangle) { m_viewport = rectangle; }

private:
    SVGRectangle m_viewport = {0, 0, 0, 0};
};

#endif // SVG_PORT_H
