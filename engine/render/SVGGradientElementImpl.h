// What the linearGradient and radialGradient elements share: the stop
// table built from their stop children, the values gathered along their
// "xlink:href" chain, the geometry of the vector for one painted element,
// and installing the gradient as a port's paint (kept in the render cache
// under the painted element's keys).
//
// A gradient whose geometry collapses (a radius of 0, or a vector whose
// ends coincide) paints the area with its last stop, as SVG asks; a
// negative radius is an error and paints nothing.
#ifndef SVG_GRADIENT_ELEMENT_IMPL_H
#define SVG_GRADIENT_ELEMENT_IMPL_H

#include "SVGDrawPaintServer.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGLength.h"
#include "SVGMatrix.h"

class SVGGradient;

class SVGGradientElementImpl : public SVGElementImpl, public SVGDrawPaintServer {
public:
    enum Type { kLinear = 0, kRadial = 1 };
    // Unit and spread codes as stored; 0 is "not given".
    enum Units : int32_t { kUnitsUnspecified = 0, kUserSpaceOnUse = 1, kObjectBoundingBox = 2 };
    enum Spread : int32_t { kSpreadUnspecified = 0, kPad = 1, kReflect = 2, kRepeat = 3 };
    // The most lengths a gradient has (cx, cy, r, fx, fy).
    static const int kMaxLengths = 5;

    SVGGradientElementImpl(const SVGElementArguments& arguments);
    // The copy builds its own stop table when first asked.
    SVGGradientElementImpl(const SVGGradientElementImpl& other);
    ~SVGGradientElementImpl() override;

    int getClass() const override;
    bool isPaintServer() const override { return true; }
    XPNode* cloneNodeShallow() const override { return nullptr; }
    virtual Type getGradientType() const = 0;

    // The stored values (animated block).
    int32_t getGradientUnits() const;
    int32_t getSpreadMethod() const;
    // The gradient transform when the element gives one, else null.
    const SVGMatrix* getGradientTransform() const;

    // The stop table of the element's own stops (rebuilt first when a stop
    // changed); null without stops.
    SVGGradient* getSVGGradient(const CParentLink* link);
    void resetGradientStops(const CParentLink* link);
    // A stop changed: the table is rebuilt before its next use.
    void markStopsDirty() { m_stopsDirty = true; }
    // A stop child came into the document, or left it. A document that
    // gives a gradient more stops than its table holds is refused while it
    // is parsed, before it holds them all.
    void stopInserted();
    void stopRemoved() { --m_stopsInDocument; }

    // The values the gradient paints with, gathered along the reference
    // chain: each taken from the first element that gives it.
    struct ChainValues {
        int32_t spread = kSpreadUnspecified;
        SVGGradient* stops = nullptr;
        SVGMatrix matrix = SVGMatrix::identity;
        int32_t units = kUnitsUnspecified;
        SVGLength lengths[kMaxLengths];
    };
    void getInheritedValues(const CParentLink* link, ChainValues& values) const;

    // Installs the gradient as the port's paint for the element's fill
    // (or stroke).
    bool InstallPaintServer(const SVGElementImpl& painted, SVGPort* port, bool fill) override
    {
        return installGradient(painted, port, fill);
    }
    bool installGradient(const SVGElementImpl& painted, SVGPort* port, bool fill);

    // Only an exporting port hears of a gradient.
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;

protected:
    // The gradient's length attributes in order, and their number.
    virtual const int* lengthAtoms(int& count) const = 0;
    // A length in objectBoundingBox units that is neither a number nor a
    // percentage: its default fraction of the box (the lengths before it
    // are resolved).
    virtual float boxDefault(int index, const float lengths[]) const = 0;
    // Turns the lengths into the six numbers the port takes; false when the
    // gradient paints nothing, `collapsed` when it paints its last stop.
    virtual bool computeGeometry(const float lengths[], float out[6], bool& collapsed) = 0;
    // The length directions for conversion in user space.
    virtual SVGPort::LengthType lengthType(int index) const = 0;
    // The export callback's begin and end.
    virtual int beginImport(SVGPort* port, int32_t units, const float lengths[],
                            const SVGMatrix& transform, int32_t spread) = 0;
    virtual void endImport(SVGPort* port) = 0;
    // After the chain: lengths still not given that take others' values.
    virtual void completeLengths(ChainValues&) const {}

    // The gradient matrix of the last installation.
    SVGMatrix m_gradientMatrix = SVGMatrix::identity;

private:
    // The painted element's lengths in user units (objectBoundingBox:
    // fractions of the box, which the matrix maps); false when the box is
    // needed and missing.
    bool resolveLengths(SVGPort* port, const SVGElementImpl& painted, const ChainValues& values,
                        float lengths[]);

    SVGGradient* m_stops = nullptr;
    bool m_stopsDirty = true;
    // The stop children in the document.
    int32_t m_stopsInDocument = 0;
};

// The stop element: an offset and the colour and opacity properties.
class SVGGradientStopElementImpl : public SVGElementImpl {
public:
    explicit SVGGradientStopElementImpl(const SVGElementArguments& arguments);
    SVGGradientStopElementImpl(const SVGGradientStopElementImpl& other) = default;

    int getClass() const override { return 86; }
    XPNode* cloneNodeShallow() const override { return new SVGGradientStopElementImpl(*this); }
    float getOffset() const;
    void draw(SVGPort* port, ValuesBlockSelector block) override;
    // A change also reaches the gradient's stop table.
    void setElementChanged(bool changed, bool notifyParent) override;
    // The gradient counts its stops in the document.
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
};

#endif // SVG_GRADIENT_ELEMENT_IMPL_H
