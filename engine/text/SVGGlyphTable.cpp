/*
 * Indexes the glyphs and kerning of one font element so that text can be matched without walking
 * the document. The constructor numbers the glyph children, files them by first character, by
 * whole text and by name, and only then resolves the kerning elements through those maps. Kerning
 * is kept as two lists of kern ordinals per glyph and direction, one for each side of a pair, and
 * a lookup intersects them. The glyph elements carry their index while the table lives, and the
 * destructor takes it back.
 */
#include "SVGGlyphTable.h"

#include <algorithm>

#include "CTraitList.h"
#include "SVGFontAtoms.h"
#include "SVGFontFaceElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGStringList.h"
#include "TLEngine.h"
#include "XPUString.h"

namespace {

std::u16string unitsOf(const XPString& text)
{
    if (text.empty())
        return std::u16string();
    const XPUString unicode(text.c_str(), long(text.length()));
    const unsigned short* units = unicode.unicode_str();
    if (!units)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(units), unicode.unicodeLength());
}

std::vector<std::string> stringsOf(const SVGStringList* list)
{
    std::vector<std::string> strings;
    if (!list)
        return strings;
    for (auto* position = list->GetHeadPosition(); position; list->GetNext(position)) {
        if (const XPString* text = list->GetStringAt(position))
            strings.emplace_back(text->c_str(), text->length());
    }
    return strings;
}

const SVGStringList* listOf(const SVGElementImpl& element, int atom)
{
    return static_cast<const SVGStringList*>(
        element.getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
}

bool isNamed(const SVGElementImpl& element, const char* name)
{
    return element.isLocalNameEqual(XPString(name));
}

// The first value both ascending lists hold; -1 when none.
int32_t firstCommon(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    // Walks both lists in step, dropping the smaller head, so both must be ascending. For {2, 5,
    // 9} and {3, 5, 9} it drops 2, then 3, and returns 5.
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j)
            return *i;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return -1;
}

} // namespace

SVGGlyphTable::SVGGlyphTable(const SVGElementImpl& font)
{
    // Slot 0 is held for the missing glyph and stays null when the font has none, so ordinary
    // glyphs count from 1 and users of the list must allow for a null first entry.
    m_glyphs.push_back(nullptr);
    std::vector<SVGElementImpl*> kerns;
    for (XPNode* child = font.getFirstChild(); child; child = child->getNextSibling()) {
        SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(child);
        if (!element)
            continue;
        if (auto* glyph = dynamic_cast<SVGGenericGlyphElementImpl*>(element)) {
            glyph->markMetricsStale();
            if (glyph->isMissingGlyph()) {
                // The first missing glyph takes the slot; later ones are skipped and get no index.
                if (!m_glyphs[0]) {
                    m_glyphs[0] = glyph;
                    glyph->setGlyphIndex(0);
                }
                continue;
            }
            const int32_t index = int32_t(m_glyphs.size());
            m_glyphs.push_back(glyph);
            glyph->setGlyphIndex(index);
            const std::u16string units = unitsOf(glyph->getUnicode());
            // A glyph without text still has its index and can be reached by name, but it is in no
            // chain.
            if (!units.empty()) {
                int firstLength = 1;
                const uint32_t first = characterAt(units.data(), 0, units.size(), firstLength);
                const int32_t orientation = glyph->getOrientation();
                // An orientation of 1 gives class 0 and 2 gives class 1; otherwise the first
                // character decides by whether it stands upright in vertical text.
                const int32_t orientationClass = orientation == 1 ? 0
                    : orientation == 2                           ? 1
                    : TLEngine::isUprightInVerticalText(first)   ? 1
                                                                  : 0;
                // The full text is stored only when it goes beyond the first character: a glyph
                // for "f" keeps an empty string, one for "fi" keeps "fi". An empty string
                // therefore means that matching the first character is enough.
                m_chains[first % kChainCount].push_back(
                    {first, index, glyph->getArabicForm(), orientationClass,
                     units.size() > size_t(firstLength) ? units : std::u16string()});
                m_byText[units].push_back(index);
            }
        } else if (isNamed(*element, "hkern") || isNamed(*element, "vkern")) {
            // Kerning elements are set aside because they may stand before the glyphs they name;
            // they are resolved once the text and name maps are complete.
            kerns.push_back(element);
        } else if (!m_fontFace) {
            m_fontFace = dynamic_cast<SVGFontFaceElementImpl*>(element);
        }
    }
    // Runs in index order, so the glyphs under one name are ascending and glyphByName answers with
    // the lowest index.
    for (int32_t index = 0; index < glyphCount(); ++index) {
        if (m_glyphs[size_t(index)]) {
            for (const std::string& name : stringsOf(m_glyphs[size_t(index)]->getGlyphNames()))
                m_byName[name].push_back(index);
        }
    }
    indexKerning(kerns);
}

uint32_t SVGGlyphTable::characterAt(const char16_t* units, size_t at, size_t end, int& length)
{
    length = 1;
    const uint32_t unit = units[at];
    // A high surrogate is joined only with a low one that lies before `end`: D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600 with length 2. An unpaired surrogate is returned as it
    // is, with length 1.
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < end && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
        length = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (uint32_t(units[at + 1]) - 0xDC00);
    }
    return unit;
}

SVGGlyphTable::~SVGGlyphTable()
{
    // The table holds plain pointers, so the glyph elements must still exist when it is destroyed.
    for (SVGGenericGlyphElementImpl* glyph : m_glyphs) {
        if (glyph)
            glyph->setGlyphIndex(-1);
    }
}

void SVGGlyphTable::indexKerning(const std::vector<SVGElementImpl*>& kerns)
{
    for (int direction = 0; direction < 2; ++direction) {
        m_firstOf[direction].assign(m_glyphs.size(), {});
        m_secondOf[direction].assign(m_glyphs.size(), {});
    }
    // Each glyph once per list, however many of the list's names it has.
    const auto collect = [this](const SVGElementImpl& kern, int namesAtom, int textsAtom) {
        std::vector<int32_t> glyphs;
        for (const std::string& name : stringsOf(listOf(kern, namesAtom))) {
            const auto found = m_byName.find(name);
            if (found != m_byName.end())
                glyphs.insert(glyphs.end(), found->second.begin(), found->second.end());
        }
        for (const std::string& text : stringsOf(listOf(kern, textsAtom))) {
            const auto found = m_byText.find(unitsOf(XPString(text.c_str())));
            if (found != m_byText.end())
                glyphs.insert(glyphs.end(), found->second.begin(), found->second.end());
        }
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
        return glyphs;
    };
    for (size_t k = 0; k < kerns.size(); ++k) {
        const SVGElementImpl& kern = *kerns[k];
        const int direction = isNamed(kern, "vkern") ? 1 : 0;
        // A kern without a usable number counts as 0 but keeps its ordinal, so it still takes
        // precedence over later kerns for the same pair.
        float value = 0;
        if (!SVGFontFaceElementImpl::givenNumber(kern, kFontAtomK, &value))
            value = 0;
        m_kernValues.push_back(value);
        // Ordinals are appended in growing k, and collect names a glyph once per list, so these
        // lists are strictly ascending, as firstCommon needs.
        for (const int32_t glyph : collect(kern, kFontAtomG1, kFontAtomU1))
            m_firstOf[direction][size_t(glyph)].push_back(int32_t(k));
        for (const int32_t glyph : collect(kern, kFontAtomG2, kFontAtomU2))
            m_secondOf[direction][size_t(glyph)].push_back(int32_t(k));
    }
}

int32_t SVGGlyphTable::glyphByName(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() || found->second.empty() ? -1 : found->second.front();
}

float SVGGlyphTable::kern(int32_t first, int32_t second, bool vertical) const
{
    if (first < 0 || second < 0 || first >= glyphCount() || second >= glyphCount())
        return 0;
    const int direction = vertical ? 1 : 0;
    // The smallest shared ordinal is the earliest kern element in the font that covers the pair,
    // so document order settles which of several applies.
    const int32_t k =
        firstCommon(m_firstOf[direction][size_t(first)], m_secondOf[direction][size_t(second)]);
    return k < 0 ? 0 : m_kernValues[size_t(k)];
}
