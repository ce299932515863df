// A font text is measured and drawn in: a font of the font engine, or one
// made of glyph elements that draws its glyphs itself. Metrics are per
// unit of em, positive upward, unless an operation says otherwise.
//
// Fonts are reference-counted: a font starts with one reference, and the
// last release destroys it. The port below the text layer draws through
// it, so it lives here; the text layer's spans and glyphs are only named.
#ifndef SVG_ABSTRACT_FONT_H
#define SVG_ABSTRACT_FONT_H

#include <cstdint>

#include "FontaneInterfaces.h"
#include "SVGFontProperties.h"
#include "SVGPropertyKeywords.h"
#include "XPMemory.h"
#include "XPString.h"

class CTextParentTree;
class SVGContext;
class SVGInt16Rect;
class SVGPort;
class SVGRectangle2;
class SVGTextFillAndStroke;
class TLSpan;
class TLSpanList;
struct TLGlyph;
struct _SVGFloatTextRecord;

class SVGAbstractFont : public XPAllocated {
public:
    SVGAbstractFont(const XPString& name, const SVGFontProperties& properties, bool isDefault);
    SVGAbstractFont(const SVGAbstractFont&) = delete;
    SVGAbstractFont& operator=(const SVGAbstractFont&) = delete;

    void addRef() { ++m_refCount; }
    // Destroys the font when the last reference goes.
    void release();

    // The family the font was made for.
    const XPString& getName() const { return m_name; }
    const SVGFontProperties& getProperties() const { return m_properties; }
    SVGFontStyle getStyle() const { return m_properties.style; }
    SVGFontVariant getVariant() const { return m_properties.variant; }
    SVGFontWeight getWeight() const { return m_properties.weight; }
    SVGFontStretch getStretch() const { return m_properties.stretch; }
    // The font answered for a family nothing else matched.
    bool isDefaultFont() const { return m_isDefault; }

    virtual float getAscent() const = 0;
    virtual float getDescent() const = 0;
    virtual float getLineSpacing() const = 0;
    virtual float getXHeight() const = 0;
    virtual float getMWidth() const = 0;
    virtual float getUnderlinePos() const = 0;
    virtual float getUnderlineWidth() const = 0;
    // Half the ascent, as thick as the underline.
    virtual float getStrikethroughPos() const;
    virtual float getStrikethroughWidth() const;
    // As far above the ascent as the underline lies below the baseline.
    virtual float getOverlinePos() const;
    virtual float getOverlineWidth() const;
    virtual void getBBox(SVGRectangle2* box) const = 0;
    // Made from a font the document downloaded.
    virtual bool isEmbedded() const = 0;
    // Where the baseline lies from the alphabetic one, for glyphs in the
    // orientation, in vertical or horizontal text.
    virtual float getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                                    SVGBaselineIdentifier baseline) const = 0;
    // Gives the span its glyphs, in user units for the em size given. The
    // characters are the whole buffer the span indexes; a font may split
    // the span, putting the rest after it in the list. Characters the font
    // lacks are reported to the context when one is given.
    virtual void translateToGlyphs(SVGPort* port, TLSpanList* list, TLSpan* span,
                                   unsigned short* characters, int characterCount,
                                   bool verticalMetrics, bool verticalIds, float emWidth,
                                   float emHeight, SVGContext* context) = 0;
    // Whether the font has the named glyph; with a glyph, fills it in.
    virtual bool getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                              TLGlyph* glyph) = 0;
    // The pair's kerning in ems; positive brings the glyphs closer.
    virtual float kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const = 0;
    // The pair's kerning in device units at the pixel size.
    virtual float hintedKern(const TLGlyph& first, const TLGlyph& second, bool vertical,
                             float size) const;

    // The font engine's font, with the number of design axes and the
    // design vector in 16.16 and in floats through the outputs given;
    // null (outputs untouched) for a font the font engine does not draw.
    virtual WynFontDict* getWynFont(int32_t* axisCount, const int32_t** fixedDesign,
                                    const float** floatDesign) const;
    // Draws the run into the port, or adds it to the clip without a
    // policy: through the port's Show when the font engine draws it.
    virtual void render(SVGPort* port, const _SVGFloatTextRecord* record,
                        const CTextParentTree& tree, const SVGTextFillAndStroke* policy) const;
    // The device bounds of the run as the policy strokes it: empty, then
    // the port's measure when the font engine draws it.
    virtual void getIrregularTextBounds(SVGPort* port, const _SVGFloatTextRecord* record,
                                        const CTextParentTree& tree,
                                        const SVGTextFillAndStroke* policy,
                                        SVGInt16Rect* bounds) const;

protected:
    // Only release destroys a font.
    virtual ~SVGAbstractFont() = default;

private:
    int32_t m_refCount = 1;
    XPString m_name;
    SVGFontProperties m_properties;
    bool m_isDefault;
};

#endif // SVG_ABSTRACT_FONT_H
