// A point handed to scripts ("SVGPoint").
#ifndef SVG_SCRIPTABLE_POINT_H
#define SVG_SCRIPTABLE_POINT_H

#include "SVGSimpleScriptableObject.h"

class SVGScriptableMatrix;

class SVGScriptablePoint : public SVGSimpleScriptableObject {
public:
    enum { kClassId = 63 };

    SVGScriptablePoint() : m_x(0), m_y(0) {}
    SVGScriptablePoint(float x, float y) : m_x(x), m_y(y) {}

    int getClass() const override { return kClassId; }

    virtual float getX() const { return m_x; }
    virtual float getY() const { return m_y; }
    virtual void setX(float x) { m_x = x; }
    virtual void setY(float y) { m_y = y; }

    // A new point: this one mapped by the matrix; null without a matrix.
    SVGScriptablePoint* matrixTransform(SVGScriptableMatrix* matrix) const;

private:
    float m_x;
    float m_y;
};

#endif // SVG_SCRIPTABLE_POINT_H
