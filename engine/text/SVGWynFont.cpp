// Making and destroying a font-engine font, and the metrics it keeps.
#include "SVGWynFont.h"

#include "EmbeddedFontMgr.h"
#include "FontUtils.h"
#include "SVGRectangle.h"
#include "SVGWynFontValues.h"
#include "SVGZygPort.h"

namespace {

// Engine numbers are 16.16 fixed point, so 65536 stands for 1 and a raw 49152 for 0.75.
constexpr float kFixedOne = 65536.0f;
// More axes than any font format allows: a font claiming them is broken
// and is measured without axes.
constexpr int32_t kMaxDesignAxes = 64;
// The technology of fonts measured at size 10 rather than 1000.
constexpr int32_t kTechnologyAtSizeTen = 3;

} // namespace

// The order matters: the design vector and the matrix must be ready before the two instances are
// created from them.
SVGWynFont::SVGWynFont(const XPString& family, const SVGFontProperties& properties,
                       bool isDefault, WynFontDict* font, bool downloaded,
                       const XPString& faceName)
    : SVGAbstractFont(family, properties, isDefault),
      m_faceName(faceName),
      m_font(font),
      m_downloaded(downloaded)
{
    int32_t metrics[3];
    if (readFontValues(m_font, "horizontalmetrics", metrics, 3)) {
        // The engine measures y downward.
        m_ascent = -metrics[0] / kFixedOne;
        // The sign is turned for ascent and descent but not for the line spacing, which is a
        // distance. A raw ascent of -49152 becomes 0.75, and a descent below the baseline comes
        // out negative.
        m_descent = -metrics[1] / kFixedOne;
        m_lineSpacing = metrics[2] / kFixedOne;
    }
    readDesignAxes();
    int32_t underline[2];
    if (readFontValues(m_font, "underlineposition", underline, 2)) {
        m_underlinePos = -underline[0] / kFixedOne;
        m_underlineWidth = underline[1] / kFixedOne;
    }
    readFontValues(m_font, "numglyphs", &m_glyphCount, 1);
    readFontValues(m_font, "notdefglyphid", &m_notdefGlyph, 1);

    // An unreadable technology is taken as the one measured at size 10.
    const bool readTechnology = readFontValues(m_font, "technology", &m_technology, 1);
    const int32_t size = !readTechnology || m_technology == kTechnologyAtSizeTen ? 10 : 1000;
    // Glyph boxes come back at this size and m_unitScale brings them to one em: at size 1000 the
    // scale is 0.001 and the matrix diagonal is 65536000, which still fits 32 bits.
    m_unitScale = 1.0f / static_cast<float>(size);
    m_matrix[0] = m_matrix[3] = size * 65536;

    // Without a font no instance is made, so getXHeight and getMWidth answer their fallbacks.
    if (!m_font)
        return;
    WynEncodingObj* unicode = SVGZygPort::getNativeUnicodeEncoding();
    m_verticalInstance =
        SVGZygPort::WynCreateFontInstance(m_font, m_matrix, m_fixedDesign, unicode, 1);
    m_horizontalInstance =
        SVGZygPort::WynCreateFontInstance(m_font, m_matrix, m_fixedDesign, unicode, 0);
    m_verticalKerns = m_verticalInstance && SVGZygPort::WynHasKerningTable(m_verticalInstance) != 0;
    m_horizontalKerns =
        m_horizontalInstance && SVGZygPort::WynHasKerningTable(m_horizontalInstance) != 0;
}

SVGWynFont::~SVGWynFont()
{
    if (m_verticalInstance)
        SVGZygPort::WynDeleteFontInstance(m_verticalInstance);
    if (m_horizontalInstance)
        SVGZygPort::WynDeleteFontInstance(m_horizontalInstance);
    svg_free(m_fixedDesign);
    svg_free(m_floatDesign);
    svg_free(m_glyphNames);
    // Only a downloaded font is handed back to the manager; any other is merely pointed at.
    if (m_downloaded && m_font)
        gEmbeddedFontMgr.releaseFont(m_font);
}

void SVGWynFont::readDesignAxes()
{
    int32_t count = 0;
    if (!readFontValues(m_font, "numdesignaxes", &count, 1) || count <= 0 || count > kMaxDesignAxes)
        return;
    auto* fixed = static_cast<int32_t*>(svg_calloc(static_cast<size_t>(count), sizeof(int32_t)));
    auto* floats = static_cast<float*>(svg_calloc(static_cast<size_t>(count), sizeof(float)));
    // Without its default vector the font is measured as one without axes.
    if (!fixed || !floats || !readFontValues(m_font, "defaultdesignvector", fixed, count)) {
        // One allocation may have succeeded alone, so both are freed; no member holds them yet.
        svg_free(fixed);
        svg_free(floats);
        return;
    }
    // An instance's name carries its own axis values.
    FontUtils::SetDesignAxesFromName(m_faceName.c_str(), fixed, count);
    // Converted after the name has been applied, so both arrays describe the same instance.
    for (int32_t i = 0; i < count; ++i)
        floats[i] = fixed[i] / kFixedOne;
    m_axisCount = count;
    m_fixedDesign = fixed;
    m_floatDesign = floats;
}

// Fills the box in em units, and leaves it untouched on failure.
bool SVGWynFont::characterBox(char16_t character, float box[4]) const
{
    if (!m_horizontalInstance)
        return false;
    int32_t glyph = 0;
    // The character goes in as the two bytes of a single UTF-16 unit, in native byte order.
    if (SVGZygPort::WynGet1GlyphID(m_horizontalInstance, reinterpret_cast<const char*>(&character),
                                   sizeof character, &glyph) == 0)
        return false;
    int32_t advanceX = 0, advanceY = 0, fixedBox[4] = {};
    if (SVGZygPort::WynGet1GlyphMetrics(m_horizontalInstance, glyph, &advanceX, &advanceY, fixedBox,
                                        nullptr, nullptr) == 0)
        return false;
    // At size 1000 a raw 32768000 is 500 units, and times 0.001 that is 0.5 em.
    for (int i = 0; i < 4; ++i)
        box[i] = fixedBox[i] / kFixedOne * m_unitScale;
    return true;
}

float SVGWynFont::getXHeight() const
{
    float box[4];
    return characterBox(u'x', box) ? box[3] - box[1] : 0.5f;
}

float SVGWynFont::getMWidth() const
{
    float box[4];
    return characterBox(u'M', box) ? box[2] - box[0] : 1.0f;
}

void SVGWynFont::getBBox(SVGRectangle2* box) const
{
    if (!box)
        return;
    int32_t values[4];
    // When the entry cannot be read, the box is one em square standing on the baseline, with y
    // downward.
    if (!readFontValues(m_font, "fontbbox", values, 4)) {
        *box = SVGRectangle2{0, -1, 1, 0};
        return;
    }
    *box = SVGRectangle2{values[0] / kFixedOne, values[1] / kFixedOne, values[2] / kFixedOne,
                         values[3] / kFixedOne};
}

// The arrays stay owned by this font and are freed with it; callers pass null for a value they do
// not want.
WynFontDict* SVGWynFont::getWynFont(int32_t* axisCount, const int32_t** fixedDesign,
                                    const float** floatDesign) const
{
    if (axisCount)
        *axisCount = m_axisCount;
    if (fixedDesign)
        *fixedDesign = m_fixedDesign;
    if (floatDesign)
        *floatDesign = m_floatDesign;
    return m_font;
}
