// The linearGradient and radialGradient elements: the paint servers of a
// gradient along a vector, or from a focus out to a circle.
#ifndef SVG_DRAW_GRADIENT_ELEMENTS_H
#define SVG_DRAW_GRADIENT_ELEMENTS_H

#include "SVGGradientElementImpl.h"

class SVGDrawLinearGradientElement : public SVGGradientElementImpl {
public:
    explicit SVGDrawLinearGradientElement(const SVGElementArguments& arguments)
        : SVGGradientElementImpl(arguments)
    {}
    SVGDrawLinearGradientElement(const SVGDrawLinearGradientElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawLinearGradientElement(*this); }
    Type getGradientType() const override { return kLinear; }

    // The geometry of the last installation.
    float getStartX() const { return m_startX; }
    float getStartY() const { return m_startY; }
    float getVectorLength() const { return m_length; }
    float getVectorAngle() const { return m_angle; }

protected:
    const int* lengthAtoms(int& count) const override;
    float boxDefault(int index, const float lengths[]) const override;
    bool computeGeometry(const float lengths[], float out[6], bool& collapsed) override;
    SVGPort::LengthType lengthType(int index) const override;
    int beginImport(SVGPort* port, int32_t units, const float lengths[],
                    const SVGMatrix& transform, int32_t spread) override;
    void endImport(SVGPort* port) override { port->endLinearGradientElement(); }

private:
    float m_startX = 0;
    float m_startY = 0;
    float m_length = 0;
    float m_angle = 0;
};

class SVGDrawRadialGradientElement : public SVGGradientElementImpl {
public:
    explicit SVGDrawRadialGradientElement(const SVGElementArguments& arguments)
        : SVGGradientElementImpl(arguments)
    {}
    SVGDrawRadialGradientElement(const SVGDrawRadialGradientElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawRadialGradientElement(*this); }
    Type getGradientType() const override { return kRadial; }

    // The geometry of the last installation.
    float getCenterX() const { return m_centerX; }
    float getCenterY() const { return m_centerY; }
    float getRadius() const { return m_radius; }
    float getFocusRatio() const { return m_focusRatio; }
    float getFocusAngle() const { return m_focusAngle; }

protected:
    const int* lengthAtoms(int& count) const override;
    float boxDefault(int index, const float lengths[]) const override;
    bool computeGeometry(const float lengths[], float out[6], bool& collapsed) override;
    SVGPort::LengthType lengthType(int index) const override;
    int beginImport(SVGPort* port, int32_t units, const float lengths[],
                    const SVGMatrix& transform, int32_t spread) override;
    void endImport(SVGPort* port) override { port->endRadialGradientElement(); }
    // A focus not given along the chain is the centre.
    void completeLengths(ChainValues& values) const override;

private:
    float m_centerX = 0;
    float m_centerY = 0;
    float m_radius = 0;
    float m_focusRatio = 0;
    float m_focusAngle = 0;
};

// The angle of the vector (dx, -dy) in degrees, exact along the axes.
float SVGGradientVectorAngle(float dx, float dyUp);

#endif // SVG_DRAW_GRADIENT_ELEMENTS_H
