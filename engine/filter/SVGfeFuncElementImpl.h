// feFuncR, feFuncG, feFuncB and feFuncA: the transfer function of one
// channel of their feComponentTransfer, built into a table of 256 bytes.
// No graph node itself: the component transfer reads its children.
#ifndef SVG_FE_FUNC_ELEMENT_IMPL_H
#define SVG_FE_FUNC_ELEMENT_IMPL_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGObjectArray.h"

class SVGfeFuncElementImpl : public SVGElementImpl {
public:
    // The channel of the element's name; 0 for none.
    enum Channel { kNoChannel = 0, kRedChannel = 1, kGreenChannel = 2, kBlueChannel = 3, kAlphaChannel = 4 };
    enum TransferType { kIdentity = 0, kTable = 1, kDiscrete = 2, kLinear = 3, kGamma = 4 };

    explicit SVGfeFuncElementImpl(const SVGElementArguments& arguments);
    SVGfeFuncElementImpl(const SVGfeFuncElementImpl& other) = default;
    ~SVGfeFuncElementImpl() override = default;

    XPNode* cloneNodeShallow() const override { return new SVGfeFuncElementImpl(*this); }
    // A change redraws the filter and everything that uses it.
    void setElementChanged(bool changed, bool notifyParent) override;

    int getColorChannel() const { return m_channel; }
    int getTransferType() const;
    const SVGObjectArray<float>* getTableStops() const;
    float getYIntercept() const;
    float getSlope() const;
    float getAmplitude() const;
    float getExponent() const;
    float getOffset() const;

    // Fills the table of the function; false, leaving the channel as it
    // is, for a table or discrete function without values or an unknown
    // type.
    bool buildTransferTable(unsigned char (&table)[256]) const;

private:
    int m_channel;
};

#endif // SVG_FE_FUNC_ELEMENT_IMPL_H
