/*
 * Answers metrics, lays out text and draws it with the glyph elements of an SVG font element.
 * Metrics pass through faceValues and inEms, which turn font units into ems, while layout, names
 * and kerning are handed to the font element. Drawing and measuring take each strike's glyph ID
 * back to its glyph element and, when there is a policy, enter an instance directory for that
 * glyph alone. m_font is null when the element given is not a font element or has been forgotten,
 * and the methods then fall back to fixed metrics or do nothing.
 */
#include "SVGSVGFont.h"

#include "SVGDrawDocument.h"
#include "SVGDrawUse.h"
#include "SVGFontElementImpl.h"
#include "SVGFontFaceElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGGlyphFills.h"
#include "SVGGlyphTable.h"
#include "SVGLeftOutContent.h"
#include "SVGPort.h"
#include "SVGRectangle.h"
#include "SVGTextFillAndStroke.h"
#include "SVGTextRecord.h"
#include "TLGlyph.h"
#include "TLSpan.h"
#include "UDirectory.h"
#include "UDirectoryOperations.h"

namespace {

bool isQuarterTurn(SVGGlyphOrientation orientation)
{
    return orientation == kSVGGlyphOrientation90 || orientation == kSVGGlyphOrientation270;
}

// Makes the glyph's own instance directory current for the scope; the
// instance is refused inside itself, too deep, or past the draw's budget.
class GlyphInstanceScope {
public:
    GlyphInstanceScope(SVGPort* port, const SVGElementImpl* glyph)
        : m_port(port), m_previous(port->getUDirectory())
    {
        // Outside any instance the glyph's directory is one of the
        // document's root.
        if (!m_previous) {
            auto* document = dynamic_cast<SVGDrawDocument*>(glyph->getXPOwnerDocument());
            if (!document || !document->getUDirectoryRoot())
                return;
            // pushUDirectory is given only the port and the glyph, so the root has to be current
            // on the port before the push.
            port->setUDirectory(document->getUDirectoryRoot());
        }
        // The depth is tested before the push, so a glyph at the limit is never entered; one level
        // below the limit it still is.
        m_entered = instanceDepth(port->getUDirectory()) < SVGDrawUse::kMaxInstanceDepth
            && SVGDrawUse().pushUDirectory(port, glyph);
        // The destructor restores the directory only for an entered instance, so a refused one has
        // to do it here. Otherwise the document root set above would stay current for whatever is
        // drawn next.
        if (!m_entered)
            port->setUDirectory(m_previous);
    }
    ~GlyphInstanceScope()
    {
        if (m_entered)
            m_port->setUDirectory(m_previous);
    }
    // A copy would put the previous directory back a second time, at the end of its own life.
    GlyphInstanceScope(const GlyphInstanceScope&) = delete;
    GlyphInstanceScope& operator=(const GlyphInstanceScope&) = delete;
    bool entered() const { return m_entered; }
    // Every drawing of a glyph shares its one instance directory: what its
    // graphics keep there (bounds, device runs) belongs to the previous
    // place the glyph was drawn at and is made afresh. Text laid out
    // there stays: the glyph's graphics inherit from the font, not from the
    // text shown in it, so one layout serves every character.
    void refresh() const
    {
        if (m_entered && m_port->getUDirectory())
            m_port->getUDirectory()->markAsMoved();
    }

private:
    // Glyph and use instances both count: glyphs showing text in other
    // glyphs nest as deep as uses may.
    static int instanceDepth(UDirectory* directory)
    {
        // Without installed operations the loop does not run and the depth is 0.
        const UDirectoryOperations* directories = UDirectoryOperations::installed();
        int depth = 0;
        for (; directory && directories; directory = directories->parentOf(directory)) {
            const SVGElementImpl* node = directories->drawNodeOf(directory);
            // Directories of other nodes on the way up to the root are passed over without
            // counting.
            if (node && (node->isUseElement() || dynamic_cast<const SVGGenericGlyphElementImpl*>(node)))
                ++depth;
        }
        if (depth >= SVGDrawUse::kMaxInstanceDepth)
            SVGLeftOutContent::note(SVGLeftOutContent::kDeepInstances);
        return depth;
    }

    SVGPort* m_port;
    UDirectory* m_previous;
    bool m_entered = false;
};

} // namespace

SVGSVGFont::SVGSVGFont(const XPString& family, const SVGFontProperties& properties,
                       SVGElementImpl* fontElement)
    : SVGAbstractFont(family, properties, false)
    , m_fontElement(fontElement)
    , m_font(dynamic_cast<SVGFontElementImpl*>(fontElement))
{
    if (m_font)
        m_font->addFont(this);
}

SVGSVGFont::~SVGSVGFont()
{
    // The element knows this font from construction until here. After forgetFontElement m_font is
    // null, so an element that went first is not touched.
    if (m_font)
        m_font->removeFont(this);
}

const SVGFontFaceValues* SVGSVGFont::faceValues() const
{
    if (!m_font)
        return nullptr;
    // The glyph table comes first because the font-face is found while the font's children are
    // read for it.
    m_font->makeGlyphTable();
    const SVGFontFaceElementImpl* face = m_font->getFontFace();
    return face ? &face->updateValueTable() : nullptr;
}

float SVGSVGFont::inEms(float SVGFontFaceValues::*value, float without) const
{
    // The value is divided by the face's own units per em: an ascent of 800 with 1000 units per em
    // gives 0.8. The answer without a face is already in ems and is not divided.
    const SVGFontFaceValues* values = faceValues();
    return values ? values->*value / values->unitsPerEm : without;
}

// Without a font-face the em box lies wholly above the baseline: ascent 1, descent 0.
float SVGSVGFont::getAscent() const { return inEms(&SVGFontFaceValues::ascent, 1); }
float SVGSVGFont::getDescent() const { return inEms(&SVGFontFaceValues::descent, 0); }
float SVGSVGFont::getXHeight() const { return inEms(&SVGFontFaceValues::xHeight, 0.5f); }
float SVGSVGFont::getUnderlinePos() const { return inEms(&SVGFontFaceValues::underlinePosition, 0); }
float SVGSVGFont::getUnderlineWidth() const
{
    return inEms(&SVGFontFaceValues::underlineThickness, 0);
}
float SVGSVGFont::getStrikethroughPos() const
{
    return inEms(&SVGFontFaceValues::strikethroughPosition, 0);
}
float SVGSVGFont::getStrikethroughWidth() const
{
    return inEms(&SVGFontFaceValues::strikethroughThickness, 0);
}
float SVGSVGFont::getOverlinePos() const { return inEms(&SVGFontFaceValues::overlinePosition, 0); }
float SVGSVGFont::getOverlineWidth() const
{
    return inEms(&SVGFontFaceValues::overlineThickness, 0);
}

void SVGSVGFont::getBBox(SVGRectangle2* box) const
{
    if (box)
        *box = SVGRectangle2::emptyRect;
}

// Finds the baseline in font units on the glyph's own axis, adjusts it for the glyph's turn and
// the direction of the line, and divides by the em last. With an em of 1000 and an ascent of 800,
// the text top of upright horizontal text is 800 / 1000 = 0.8.
float SVGSVGFont::getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                                    SVGBaselineIdentifier baseline) const
{
    const SVGFontFaceValues* values = faceValues();
    if (!values)
        return 0;
    // True for unturned glyphs in vertical text and quarter-turned glyphs in horizontal text.
    // Edges are then measured from the middle, half to each side, and the face's vertical
    // baselines replace the horizontal ones.
    const bool across = vertical != isQuarterTurn(orientation);
    // The turns after which the chosen axis of the glyph points the other way; a quarter turn
    // counts in only one of its two directions, depending on the line.
    const bool flipped = orientation == kSVGGlyphOrientation180
        || (!vertical && orientation == kSVGGlyphOrientation90)
        || (vertical && orientation == kSVGGlyphOrientation270);
    const float em = values->unitsPerEm;
    const float ascent = values->ascent;
    float v = 0;
    switch (baseline) {
    case kSVGBaselineTop:
    case kSVGBaselineBeforeEdge:
        v = across ? 0.5f * em : em;
        break;
    case kSVGBaselineTextTop:
    case kSVGBaselineTextBeforeEdge:
        v = across ? 0.5f * ascent : ascent;
        break;
    case kSVGBaselineBottom:
    case kSVGBaselineAfterEdge:
        v = across ? -0.5f * em : 0;
        break;
    case kSVGBaselineTextBottom:
    case kSVGBaselineTextAfterEdge:
        v = across ? -0.5f * ascent : 0;
        break;
    case kSVGBaselineMiddle:
        v = across ? 0 : 0.5f * values->xHeight;
        break;
    case kSVGBaselineCentral:
        v = across ? 0 : 0.5f * em;
        break;
    case kSVGBaselineIdeographic:
        v = across ? values->vIdeographic : values->ideographic;
        break;
    case kSVGBaselineAlphabetic:
        v = across ? values->vAlphabetic : values->alphabetic;
        break;
    case kSVGBaselineHanging:
        v = across ? values->vHanging : values->hanging;
        break;
    case kSVGBaselineMathematical:
        v = across ? values->vMathematical : values->mathematical;
        break;
    // An identifier without a case of its own answers 0 at once, before any flip is applied.
    default:
        return 0;
    }
    // Across, a flip mirrors the value about the middle, so its sign changes. Otherwise the ascent
    // is taken away: with an ascent of 800, the text top moves from 800 to 0 and the text bottom
    // from 0 to -800.
    if (flipped)
        v = across ? -v : v - ascent;
    if (vertical)
        v = -v;
    // For unturned glyphs in vertical text the two sign changes cancel: a text top of 400 (half of
    // 800) becomes -400 above and 0.4 here with an em of 1000.
    return across ? -v / em : v / em;
}

void SVGSVGFont::translateToGlyphs(SVGPort*, TLSpanList* list, TLSpan* span,
                                   unsigned short* characters, int characterCount,
                                   bool verticalMetrics, bool, float emWidth, float emHeight,
                                   SVGContext*)
{
    if (!span)
        return;
    if (!m_font) {
        // A span without glyphs contributes nothing to the line.
        span->releaseGlyphs();
        return;
    }
    m_font->translateToGlyphs(list, span, characters, characterCount, verticalMetrics, emWidth,
                              emHeight);
}

bool SVGSVGFont::getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                              TLGlyph* glyph)
{
    if (!m_font)
        return false;
    // Index 0 is a valid answer, so only a negative one means that no glyph has the name.
    const int32_t identifier = m_font->getGlyphByName(name);
    if (identifier < 0)
        return false;
    // A caller may pass a null glyph to learn only whether the name exists.
    if (glyph)
        m_font->getGlyphInfo(vertical, m_font->getGlyphElement(identifier), emWidth, emHeight,
                             glyph);
    return true;
}

float SVGSVGFont::kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const
{
    if (!m_font)
        return 0;
    // The table's k is in font units and leaves here in ems, its sign kept: 50 with 1000 units per
    // em gives 0.05.
    return m_font->kern(first.glyphID, second.glyphID, vertical) / m_font->unitsPerEm();
}

void SVGSVGFont::render(SVGPort* port, const _SVGFloatTextRecord* record,
                        const CTextParentTree& tree, const SVGTextFillAndStroke* policy) const
{
    if (!port || !record || !record->strikes || !m_font)
        return;
    if (!policy) {
        // The outlines of all glyphs make one clip; a glyph without an
        // outline (a space) adds nothing to it.
        port->NewPath();
        bool anyOutline = false;
        for (int32_t i = 0; i < record->glyphCount; ++i) {
            SVGGenericGlyphElementImpl* glyph = m_font->getGlyphElement(record->strikes[i].glyphID);
            if (!glyph || !glyph->hasOutline())
                continue;
            // Without a policy only outlines are gathered into the one path, so no instance is
            // entered and no fills are shared.
            glyph->drawGlyph(port, record->strikes[i], record, tree, nullptr, kAnimatedValues);
            anyOutline = true;
        }
        // A run made only of spaces leaves the path empty. It must hide everything, so that case
        // is asked for by name instead of clipping to an empty path.
        if (anyOutline)
            port->Clip();
        else
            port->ClipEverything();
        return;
    }
    // A glyph repeated along the run fills the coverage its first drawing
    // kept.
    SVGGlyphFills fills;
    for (int32_t i = 0; i < record->glyphCount; ++i) {
        SVGGenericGlyphElementImpl* glyph = m_font->getGlyphElement(record->strikes[i].glyphID);
        if (!glyph)
            continue;
        // The scope ends with each pass of the loop, so the next glyph starts again from the
        // directory of the text and not from inside this glyph.
        const GlyphInstanceScope instance(port, glyph);
        if (!instance.entered())
            continue;
        // Only graphics inside a glyph keep anything in its directory; a glyph that is just an
        // outline needs no refresh.
        if (glyph->getFirstChild())
            instance.refresh();
        glyph->drawGlyph(port, record->strikes[i], record, tree, policy, kAnimatedValues, &fills);
    }
}

void SVGSVGFont::getIrregularTextBounds(SVGPort* port, const _SVGFloatTextRecord* record,
                                        const CTextParentTree& tree,
                                        const SVGTextFillAndStroke* policy,
                                        SVGInt16Rect* bounds) const
{
    if (!bounds)
        return;
    // Emptied before the other checks, so a caller that passes a box gets an empty one on every
    // early return.
    bounds->makeEmpty();
    if (!port || !record || !record->strikes || !m_font || !policy)
        return;
    // The ink boxes of the layout hold the filled outlines and the plain
    // geometry of glyph graphics; a stroke reaches beyond them, and so may
    // what the graphics draw.
    const bool stroked = policy->isStroke(port, record, tree.elementLink(record->treeIndex));
    for (int32_t i = 0; i < record->glyphCount; ++i) {
        SVGGenericGlyphElementImpl* glyph = m_font->getGlyphElement(record->strikes[i].glyphID);
        // A filled glyph without graphics already lies within its layout box and is skipped, which
        // spares entering an instance for it.
        if (!glyph || !(stroked || glyph->getFirstChild()))
            continue;
        const GlyphInstanceScope instance(port, glyph);
        if (!instance.entered())
            continue;
        instance.refresh();
        glyph->getIrregularBounds(port, record->strikes[i], record, tree, policy, kAnimatedValues,
                                  bounds);
    }
}
