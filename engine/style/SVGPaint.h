// A paint: a colour, optionally with a paint server (a gradient or pattern
// named by URI) for which the colour is the fallback.
#ifndef SVG_PAINT_H
#define SVG_PAINT_H

#include "SVGColor.h"
#include "SVGRGBAQuad.h"
#include "XPString.h"

class SVGPaint : public SVGColor {
public:
    SVGPaint() = default;
    SVGPaint(unsigned char r, unsigned char g, unsigned char b) : SVGColor(r, g, b) {}
    // Alpha is not part of a paint.
    explicit SVGPaint(const SVGRGBAQuad& quad) : SVGColor(quad.r, quad.g, quad.b) {}
    SVGPaint(const SVGPaint& other);
    ~SVGPaint() override;

    SVGPaint& operator=(const SVGPaint& other);
    // A plain colour source leaves the paint without a server.
    SVGPaint& operator=(const SVGColor& other) override;
    // Null when the paint has a server.
    CSSValue* createCSSValueRepresentation() const override;

    bool operator!=(const SVGPaint& other) const;
    bool operator==(const SVGPaint& other) const { return !(*this != other); }

    // The colour part stays as the fallback.
    void setPaintServer(const XPString& uri);
    // Drops the server string; the type bit is left to the setters.
    void clearPaintServer();
    void setToNone();
    void setToCurrentColor();
    void setToUnknown();

    bool hasPaintServer() const { return (getType() & kPaintServer) != 0 && m_server != nullptr; }
    // A null string when there is none.
    XPString getPaintServer() const;
    // The server's URI kept in the paint; the empty atom text when there
    // is none.
    const XPString& getPaintServerReference() const;

private:
    void assignPaint(const SVGPaint& other);

    XPString* m_server = nullptr;
};

#endif // SVG_PAINT_H
