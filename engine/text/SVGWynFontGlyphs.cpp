// Glyphs of a font-engine font: characters to glyphs, glyphs by name or
// number, and their metrics.
#include "SVGWynFont.h"

#include <climits>
#include <cstring>

#include "SVGContext.h"
#include "SVGZygPort.h"
#include "TLSpan.h"

namespace {

constexpr float kFixedOne = 65536.0f;
// The anomaly of characters a font has no glyph for.
constexpr SVGAnomalyType kMissingGlyphsAnomaly = 4;
// Outline technologies whose fonts keep glyph names.
constexpr int32_t kTechnologyCFF = 0;
constexpr int32_t kTechnologyTrueType = 1;

} // namespace

void SVGWynFont::translateToGlyphs(SVGPort*, TLSpanList*, TLSpan* span, unsigned short* characters,
                                   int characterCount, bool verticalMetrics, bool verticalIds,
                                   float emWidth, float emHeight, SVGContext* context)
{
    if (!span || !characters || !m_font)
        return;
    span->releaseGlyphs();
    // A span that does not lie inside the buffer gets no glyphs.
    const int count = span->getCharacterCount();
    if (count <= 0 || span->m_start < 0 || span->m_end > characterCount || count > INT_MAX / 2)
        return;

    auto* strikes = static_cast<_t_WynStrike*>(svg_calloc(static_cast<size_t>(count), sizeof(_t_WynStrike)));
    if (!strikes)
        return;
    int32_t found = 0;
    // The characters are in the host's byte order, the native encoding's.
    const uint8_t status = SVGZygPort::WynGetGlyphIDs(
        m_font, reinterpret_cast<const char*>(characters + span->m_start), 2 * count,
        SVGZygPort::getNativeUnicodeEncoding(), verticalIds ? 1 : 0, strikes, &found);
    if (status != kWynStatusOK || found != count || !span->allocateGlyphs(count)) {
        svg_free(strikes);
        return;
    }
    TLGlyph* glyphs = span->getGlyphs();
    long missing = 0;
    for (int i = 0; i < count; ++i) {
        glyphs[i].glyphID = strikes[i].glyphID;
        // The second unit of a surrogate pair: its character is the first
        // unit's glyph, and it has no size and is not missing.
        if (glyphs[i].glyphID == kWynNoGlyph)
            continue;
        getGlyphMetrics(verticalMetrics, glyphs[i], emWidth, emHeight);
        if (glyphs[i].glyphID == m_notdefGlyph)
            ++missing;
    }
    svg_free(strikes);
    if (missing > 0 && context)
        context->reportAnomaly(kMissingGlyphsAnomaly, 0, missing, 0, getName());
}

void SVGWynFont::getGlyphMetrics(bool vertical, TLGlyph& glyph, float emWidth, float emHeight) const
{
    // The instance of the line direction gives the box and its advance;
    // the other gives the advance across.
    WynFontInst* along = instanceFor(vertical);
    WynFontInst* across = instanceFor(!vertical);
    int32_t advanceX = 0, advanceY = 0, box[4] = {}, unused = 0, acrossBox[4] = {};
    if (along)
        SVGZygPort::WynGet1GlyphMetrics(along, glyph.glyphID, vertical ? &unused : &advanceX,
                                        vertical ? &advanceY : &unused, box, nullptr, nullptr);
    if (across)
        SVGZygPort::WynGet1GlyphMetrics(across, glyph.glyphID, vertical ? &advanceX : &unused,
                                        vertical ? &unused : &advanceY, acrossBox, nullptr, nullptr);
    const float toX = m_unitScale / kFixedOne * emWidth;
    const float toY = m_unitScale / kFixedOne * emHeight;
    glyph.advanceX = advanceX * toX;
    glyph.advanceY = advanceY * toY;
    glyph.xMin = box[0] * toX;
    glyph.yMin = box[1] * toY;
    glyph.xMax = box[2] * toX;
    glyph.yMax = box[3] * toY;
}

bool SVGWynFont::getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                              TLGlyph* glyph)
{
    if (isDefaultFont() || name.empty())
        return false;
    const char* text = name.c_str();
    const bool numbered = name.length() >= 3 && text[0] == '$' && text[1] == '$' && text[2] >= '0' &&
                          text[2] <= '9';
    const int32_t found = numbered ? numberedGlyph(text + 2) : namedGlyph(text);
    if (found < 0)
        return false;
    if (glyph) {
        glyph->glyphID = found;
        getGlyphMetrics(vertical, *glyph, emWidth, emHeight);
    }
    return true;
}

int32_t SVGWynFont::numberedGlyph(const char* number) const
{
    // Only the leading digits count; a number past the glyphs is none.
    int64_t value = 0;
    for (const char* p = number; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value >= m_glyphCount)
            return -1;
    }
    return value < m_glyphCount ? static_cast<int32_t>(value) : -1;
}

int32_t SVGWynFont::namedGlyph(const char* name)
{
    if (m_technology != kTechnologyCFF && m_technology != kTechnologyTrueType)
        return -1;
    if (!m_glyphNamesRead) {
        m_glyphNamesRead = true;
        if (m_font && m_glyphCount > 0 && m_glyphCount < INT_MAX / static_cast<int32_t>(sizeof(char*))) {
            const uint32_t size = static_cast<uint32_t>(m_glyphCount + 1) * sizeof(char*);
            auto* names = static_cast<const char**>(svg_malloc(size));
            if (names && SVGZygPort::WynGetVal(m_font, "charstringnames", names, size) ==
                             static_cast<int32_t>(size)) {
                m_glyphNames = names;
            } else {
                svg_free(names);
            }
        }
    }
    if (!m_glyphNames)
        return -1;
    for (int32_t i = 0; i < m_glyphCount; ++i) {
        if (m_glyphNames[i] && std::strcmp(m_glyphNames[i], name) == 0)
            return i;
    }
    return -1;
}
