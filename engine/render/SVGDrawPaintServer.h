// The role of an element that can paint a fill or a stroke (gradients and
// patterns): installed into the port for the element it paints. No element
// class takes the role yet, so every paint-server reference falls back to
// the paint's colour.
#ifndef SVG_DRAW_PAINT_SERVER_H
#define SVG_DRAW_PAINT_SERVER_H

class SVGElementImpl;
class SVGPort;

class SVGDrawPaintServer {
public:
    // True when the server is now the port's paint for the element's fill
    // (or stroke); false leaves the caller to fall back.
    virtual bool InstallPaintServer(const SVGElementImpl& painted, SVGPort* port, bool fill) = 0;

protected:
    virtual ~SVGDrawPaintServer() = default;
};

#endif // SVG_DRAW_PAINT_SERVER_H
