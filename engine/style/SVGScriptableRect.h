// A rectangle handed to scripts ("SVGRect").
#ifndef SVG_SCRIPTABLE_RECT_H
#define SVG_SCRIPTABLE_RECT_H

#include "SVGRectangle.h"
#include "SVGSimpleScriptableObject.h"

// Holds its own copy of an SVGRectangle, so a script that changes it does not change the rectangle
// it was made from. The setters store what they are given without a check: a negative width or
// height is kept and read back.
class SVGScriptableRect : public SVGSimpleScriptableObject {
public:
    enum { kClassId = 47 };

    // Starts at zeros and not at SVGRectangle::emptyRect, whose huge inverted extremes a script
    // would otherwise read.
    SVGScriptableRect() : m_rect{0, 0, 0, 0} {}
    explicit SVGScriptableRect(const SVGRectangle& rect) : m_rect(rect) {}

    int getClass() const override { return kClassId; }

    float getX() const { return m_rect.x; }
    float getY() const { return m_rect.y; }
    float getWidth() const { return m_rect.width; }
    float getHeight() const { return m_rect.height; }
    void setX(float x) { m_rect.x = x; }
    void setY(float y) { m_rect.y = y; }
    void setWidth(float width) { m_rect.width = width; }
    void setHeight(float height) { m_rect.height = height; }

private:
    SVGRectangle m_rect;
};

#endif // SVG_SCRIPTABLE_RECT_H
