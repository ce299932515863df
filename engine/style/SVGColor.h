// A typed colour: none, currentColor, an sRGB colour, an ICC colour (with
// or without an sRGB fallback), or unknown. The type is a bit set.
#ifndef SVG_COLOR_H
#define SVG_COLOR_H

#include <cstdint>

#include "XPMemory.h"

class CParentLink;
class CSSValue;
class SVGColorSpace;
class SVGTraitElement;
class SVGICCColor;
struct SVGRGBAQuad;

class SVGColor : public XPAllocated {
public:
    enum : uint32_t {
        kUnknown = 0,
        kNone = 0x01,
        kCurrentColor = 0x02,
        kSRGB = 0x04,
        kICC = 0x08,
        kPaintServer = 0x10
    };

    // The none colour.
    SVGColor();
    SVGColor(unsigned char r, unsigned char g, unsigned char b);
    // Components from 0 to 1.
    SVGColor(float r, float g, float b);
    SVGColor(const SVGColor& other);
    virtual ~SVGColor();

    virtual SVGColor& operator=(const SVGColor& other);
    // Null for an unknown colour.
    virtual CSSValue* createCSSValueRepresentation() const;
    virtual long getType() const { return long(m_type); }

    bool operator!=(const SVGColor& other) const;
    bool operator==(const SVGColor& other) const { return !(*this != other); }

    // Components from 0 to 1 become bytes (v * 255 + 0.5); values outside
    // the range clamp, NaN gives 0.
    void storeFloats(float r, float g, float b);
    void setRGB(float r, float g, float b);
    void setRGB(unsigned char r, unsigned char g, unsigned char b);
    // Ignored unless count equals getNumComponents() and values is given.
    void setComponents(unsigned int count, const unsigned char* values);
    unsigned int getNumComponents() const;
    // Take ownership of, or copy, the ICC part.
    void setICC(SVGICCColor* icc);
    void setICC(const SVGICCColor& icc);

    bool isCloseColor(const SVGColor& other) const;
    bool isCongruent(const SVGColor& other) const;
    bool addTo(const SVGColor& other);
    bool multiplyBy(float factor);
    void setToZero();
    bool hasValidICC(bool checkComponents) const;

    unsigned char getRed() const { return m_r; }
    unsigned char getGreen() const { return m_g; }
    unsigned char getBlue() const { return m_b; }
    float getRedScaled() const { return m_r / 255.0f; }
    float getGreenScaled() const { return m_g / 255.0f; }
    float getBlueScaled() const { return m_b / 255.0f; }
    SVGICCColor* getICCColor() const { return m_icc; }
    bool hasSRGB() const { return (m_type & kSRGB) != 0; }
    bool hasICC() const { return (m_type & kICC) != 0 && m_icc != nullptr; }
    bool hasNone() const { return m_type == kNone; }
    bool hasCurrent() const { return (m_type & kCurrentColor) != 0; }
    bool hasUnknown() const { return m_type == kUnknown; }
    void setNone() { m_type = kNone; }
    void setCurrent() { m_type = kCurrentColor; }
    void setType(long bits) { m_type |= uint32_t(bits); }
    void resetType(long type) { m_type = uint32_t(type); }

    // Device components for drawing the colour on an element; "opacity" and
    // "color" are the element's computed properties. Either pointer may be
    // null. Bytes and floats are (alpha, red, green, blue).
    bool getARGBInfo(const SVGTraitElement* element, const CParentLink* link,
                     unsigned char argb[4]) const;
    bool getARGBInfo(const SVGTraitElement* element, const CParentLink* link, float argb[4]) const;
    bool getARGBInfoScaled(const SVGTraitElement* element, const CParentLink* link,
                           float argb[4]) const;
    // A new array (free with svg_free) whose element 0 is alpha, its length
    // and the colour space (null for sRGB).
    bool getColorInfo(const SVGTraitElement* element, const CParentLink* link,
                      SVGColorSpace** space, unsigned* count, float** values) const;
    bool getColorInfoScaled(const SVGTraitElement* element, const CParentLink* link,
                            SVGColorSpace** space, unsigned* count, float** values) const;
    bool getColorInfoNormalized(const SVGTraitElement* element, const CParentLink* link,
                                SVGColorSpace** space, unsigned* count, float** values) const;

protected:
    void deleteICC();
    void copyColorFrom(const SVGColor& other);

private:
    // What the device components are made of: for currentColor the four
    // bytes of the "color" property (alpha included, fromColorProperty
    // true); for sRGB the colour's bytes and the element's opacity.
    bool deviceChannels(const SVGTraitElement* element, const CParentLink* link,
                        SVGRGBAQuad* channels, float* opacity, bool* fromColorProperty) const;

    enum class InfoScale { Stored, Scaled, Normalized };
    bool colorInfo(const SVGTraitElement* element, const CParentLink* link, InfoScale scale,
                   SVGColorSpace** space, unsigned* count, float** values) const;

    uint32_t m_type;
    uint8_t m_r = 0;
    uint8_t m_g = 0;
    uint8_t m_b = 0;
    SVGICCColor* m_icc = nullptr;
};

#endif // SVG_COLOR_H
