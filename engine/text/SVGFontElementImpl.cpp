/*
 * Turns the characters of a span into glyphs of an SVG font element and gives their boxes,
 * advances and kerning. The glyph table is built on first need and kept until the font itself
 * changes or enters or leaves a document. Glyphs are handed out as identifiers, the table's base
 * plus an index, and indexOf turns them back. After such a change the table is dropped before the
 * document is told, since a new layout would otherwise meet the old glyphs.
 */
#include "SVGFontElementImpl.h"

#include <algorithm>
#include <climits>
#include <new>

#include "CTraitList.h"
#include "FontaneInterfaces.h"
#include "SVGDocument.h"
#include "SVGFontAtoms.h"
#include "SVGFontFaceElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGGlyphTable.h"
#include "SVGSVGFont.h"
#include "SVGStringList.h"
#include "TLGlyph.h"
#include "TLSpan.h"
#include "TLSpanList.h"
#include "TraitAtoms.h"
#include "XPStringUtils.h"

namespace {

const int kFontClass = 103;

// The digits 0660 to 0669 lie inside the first range but are left out, so a letter beside a number
// does not join to it.
bool isArabicLetter(unsigned short c)
{
    return (c >= 0x0600 && c <= 0x07BF && !(c >= 0x0660 && c <= 0x0669))
        || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

enum ArabicForm { kNoForm = 0, kInitial = 1, kMedial = 2, kTerminal = 3, kIsolated = 4 };

// Chooses the form by whether the neighbours are letters too. Three letters in a row give initial,
// medial, terminal when right to left, and terminal, medial, initial otherwise. Neighbours come
// from the whole text passed in, not from the span, so a word cut by a span boundary keeps its
// joined forms.
int arabicFormAt(const unsigned short* characters, int count, int position, bool rightToLeft)
{
    if (!isArabicLetter(characters[position]))
        return kNoForm;
    const bool previous = position > 0 && isArabicLetter(characters[position - 1]);
    const bool next = position + 1 < count && isArabicLetter(characters[position + 1]);
    if (previous && next)
        return kMedial;
    if (!previous && !next)
        return kIsolated;
    if (rightToLeft)
        return next ? kInitial : kTerminal;
    return next ? kTerminal : kInitial;
}

// The font's style from the face: weights and stretches in the engine's
// codes. A face cannot be bolder or lighter than anything: such a face
// weighs 0, which no request (always 100 to 900) carries, so that nothing
// asking for a weight is matched to it as if it were normal.
SVGFontProperties facePropertiesOf(const SVGElementImpl& face)
{
    const auto keyword = [&face](int atom, int fallback) {
        const void* value = face.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
        return value ? *static_cast<const int32_t*>(value) : fallback;
    };
    SVGFontProperties properties = kSVGDefaultFontProperties;
    properties.style = static_cast<SVGFontStyle>(keyword(kTraitAtomFontStyle, 0));
    properties.variant = static_cast<SVGFontVariant>(keyword(kTraitAtomFontVariant, 0));
    const int weight = keyword(kTraitAtomFontWeight, kSVGFontWeightNormal);
    switch (weight) {
    case kSVGFontWeightBold:
        properties.weight = kSVGFontWeight700;
        break;
    case kSVGFontWeightBolder:
    case kSVGFontWeightLighter:
        properties.weight = static_cast<SVGFontWeight>(0);
        break;
    default:
        properties.weight = weight >= kSVGFontWeight100 && weight <= kSVGFontWeight900
            ? static_cast<SVGFontWeight>(weight)
            : kSVGFontWeight400;
        break;
    }
    int stretch = keyword(kTraitAtomFontStretch, 6);
    if (stretch < 2 || stretch > 10)
        stretch = 6;
    properties.stretch = static_cast<SVGFontStretch>(stretch);
    return properties;
}

} // namespace

SVGFontElementImpl::SVGFontElementImpl(const SVGElementArguments& arguments)
    : SVGFontElementBase(arguments, kFontClass, 0x3fff)
{
}

// Only the base is copied. The copy makes a table and font of its own; sharing m_font would
// release one reference twice.
SVGFontElementImpl::SVGFontElementImpl(const SVGFontElementImpl& other) : SVGFontElementBase(other) {}

SVGFontElementImpl::~SVGFontElementImpl()
{
    resetGlyphTable();
    // Text records and font tables may hold fonts of the element a little
    // longer: they show no glyphs from now on.
    std::vector<SVGSVGFont*> fonts;
    // The list is emptied first, so a removeFont call during the loop cannot disturb the
    // iteration.
    fonts.swap(m_fonts);
    for (SVGSVGFont* font : fonts)
        font->forgetFontElement();
}

void SVGFontElementImpl::addFont(SVGSVGFont* font)
{
    // No reference is taken: a font must be removed before it is freed, as the destructor calls
    // into every font still listed.
    m_fonts.push_back(font);
}

void SVGFontElementImpl::removeFont(SVGSVGFont* font)
{
    m_fonts.erase(std::remove(m_fonts.begin(), m_fonts.end(), font), m_fonts.end());
}

// A table of 3 glyphs at base 10 owns the identifiers 10 to 12, and the next table starts at 14.
// Identifiers from a dropped table therefore fall outside the new range and are refused by
// indexOf, until the numbers start again.
const SVGGlyphTable& SVGFontElementImpl::makeGlyphTable()
{
    if (!m_table) {
        m_table.reset(new SVGGlyphTable(*this));
        m_base = m_nextBase;
        const uint32_t count = uint32_t(m_table->glyphCount());
        // Identifiers stay positive 32-bit numbers; a base that would pass
        // them starts again at 0.
        m_nextBase = m_base > uint32_t(INT32_MAX) - count - 1 ? 0 : m_base + count + 1;
    }
    return *m_table;
}

// References got from makeGlyphTable end here, and so does the element's own reference to its
// font.
void SVGFontElementImpl::resetGlyphTable()
{
    m_table.reset();
    if (m_font) {
        SVGSVGFont* font = m_font;
        m_font = nullptr;
        font->release();
    }
}

SVGFontFaceElementImpl* SVGFontElementImpl::getFontFace() const
{
    if (m_table)
        return m_table->fontFace();
    for (XPNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        if (auto* face = dynamic_cast<SVGFontFaceElementImpl*>(child))
            return face;
    }
    return nullptr;
}

float SVGFontElementImpl::unitsPerEm() const
{
    const SVGFontFaceElementImpl* face = getFontFace();
    return face ? face->updateValueTable().unitsPerEm : SVGFontFaceElementImpl::kDefaultUnitsPerEm;
}

// Each successful call adds a reference that the caller must release; the element keeps one of its
// own until resetGlyphTable. Null means no face or no memory. Only the first family name is used,
// an empty one if there is none.
SVGSVGFont* SVGFontElementImpl::getSVGFont()
{
    if (!m_font) {
        SVGFontFaceElementImpl* face = getFontFace();
        if (!face)
            return nullptr;
        const auto* families = static_cast<const SVGStringList*>(
            face->getTraitList().getTraitValueOrDefault(kAnimatedValues, kTraitAtomFontFamily, false));
        XPString family;
        if (families && families->GetHeadPosition())
            if (const XPString* first = families->GetStringAt(families->GetHeadPosition()))
                family = *first;
        XPStringUtils::stripBlanks(family, true, true);
        m_font = new (std::nothrow) SVGSVGFont(family, facePropertiesOf(*face), this);
        if (!m_font)
            return nullptr;
    }
    m_font->addRef();
    return m_font;
}

int32_t SVGFontElementImpl::indexOf(int32_t identifier) const
{
    if (!m_table || identifier < 0)
        return -1;
    // Widened to 64 bits so the subtraction cannot wrap. With base 14 and 3 glyphs, 15 gives 1,
    // while 12 and 17 give -1.
    const int64_t index = int64_t(identifier) - int64_t(m_base);
    return index >= 0 && index < m_table->glyphCount() ? int32_t(index) : -1;
}

// Looks up a glyph for each character and cuts the span where a ligature is found. In "office"
// with a glyph for "ffi", new spans 0 to 1 and 1 to 4 go into the list in front, and the span
// itself shrinks to 4 to 6.
void SVGFontElementImpl::translateToGlyphs(TLSpanList* list, TLSpan* span,
                                           const unsigned short* characters, int characterCount,
                                           bool verticalMetrics, float emWidth, float emHeight)
{
    if (!span || !characters)
        return;
    span->releaseGlyphs();
    if (span->m_start < 0 || span->m_end > characterCount || span->getCharacterCount() <= 0)
        return;
    const SVGGlyphTable& table = makeGlyphTable();
    // Extra spacing belongs between letters, which a single joined glyph has no room for.
    const bool ligatures = span->m_letterSpacing == 0 && span->m_wordSpacing == 0;
    const bool rightToLeft = span->m_bidiLevel >= 0 && (span->m_bidiLevel & 1) != 0;
    const int32_t wantedClass = verticalMetrics ? 1 : 0;

    // Glyphs are looked up by character: a surrogate pair is one glyph,
    // and its second unit gets the strike of no glyph.
    const auto* units = reinterpret_cast<const char16_t*>(characters);
    const auto fill = [&](int32_t index, TLGlyph* glyph) {
        if (index == kWynNoGlyph) {
            *glyph = TLGlyph();
            glyph->glyphID = kWynNoGlyph;
        } else {
            getGlyphInfo(verticalMetrics, index, emWidth, emHeight, glyph);
        }
    };
    std::vector<int32_t> glyphs;
    for (int p = span->m_start; p < span->m_end;) {
        int characterLength = 1;
        const uint32_t c = SVGGlyphTable::characterAt(units, size_t(p), size_t(span->m_end), characterLength);
        const int form = arabicFormAt(characters, characterCount, p, rightToLeft);
        const std::vector<SVGGlyphTable::ChainEntry>& chain = table.chain(c);
        const SVGGlyphTable::ChainEntry* candidate = nullptr;
        const SVGGlyphTable::ChainEntry* ligature = nullptr;
        // The chain is walked from its end, so later entries win. A single-character glyph of the
        // wanted orientation ends the walk; one of another orientation stays as a fallback, and
        // from then on ligatures are passed over. For "ffi", a chain of f then ffi gives the
        // ligature, and ffi then f the plain f.
        for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry) {
            if (entry->firstCharacter != c)
                continue;
            if (entry->units.empty()) {
                if (entry->arabicForm != form)
                    continue;
                candidate = &*entry;
                if (entry->orientationClass == wantedClass)
                    break;
                continue;
            }
            if (candidate || !ligatures || entry->orientationClass != wantedClass)
                continue;
            const size_t length = entry->units.size();
            // Must come before the comparison, which would otherwise read past the span.
            if (length > size_t(span->m_end - p))
                continue;
            if (std::equal(entry->units.begin(), entry->units.end(), characters + p)) {
                ligature = &*entry;
                break;
            }
        }
        if (!ligature) {
            // Index 0 stands in when no glyph fits. A surrogate pair gets a second entry, which
            // keeps the glyphs in step with the UTF-16 units.
            glyphs.push_back(candidate ? candidate->index : 0);
            if (characterLength == 2)
                glyphs.push_back(kWynNoGlyph);
            p += characterLength;
            continue;
        }
        // The ligature is a span of its own: what went before it is cut
        // off in front, what follows goes on after it.
        const int ligatureEnd = p + int(ligature->units.size());
        if (p > span->m_start) {
            TLSpan* before = span->newTLSpan();
            if (before) {
                before->m_start = span->m_start;
                before->m_end = p;
                if (list)
                    list->insertBefore(span, before);
                if (before->allocateGlyphs(int(glyphs.size()))) {
                    for (size_t i = 0; i < glyphs.size(); ++i)
                        fill(glyphs[i], &before->getGlyphs()[i]);
                }
                span->m_start = p;
                glyphs.clear();
            }
        }
        // A ligature gets a new span only when text follows it; one that ends the span is stored
        // in the span itself.
        if (ligatureEnd < span->m_end) {
            TLSpan* piece = span->newTLSpan();
            if (piece) {
                piece->m_start = p;
                piece->m_end = ligatureEnd;
                if (list)
                    list->insertBefore(span, piece);
                if (piece->allocateGlyphs(1))
                    getGlyphInfo(verticalMetrics, ligature->index, emWidth, emHeight,
                                 piece->getGlyphs());
                span->m_start = ligatureEnd;
                p = ligatureEnd;
                continue;
            }
        }
        glyphs.push_back(ligature->index);
        if (glyphs.size() == 1 && ligatureEnd == span->m_end)
            break;
        p = ligatureEnd;
    }
    if (!span->allocateGlyphs(int(glyphs.size())))
        return;
    for (size_t i = 0; i < glyphs.size(); ++i)
        fill(glyphs[i], &span->getGlyphs()[i]);
}

int32_t SVGFontElementImpl::getGlyphByName(const XPString& name)
{
    const int32_t index = makeGlyphTable().glyphByName(std::string(name.c_str(), name.length()));
    return index < 0 ? -1 : int32_t(m_base) + index;
}

SVGGenericGlyphElementImpl* SVGFontElementImpl::getGlyphElement(int32_t identifier)
{
    const int32_t index = indexOf(identifier);
    return index < 0 ? nullptr : m_table->glyph(index);
}

void SVGFontElementImpl::getGlyphInfo(bool vertical, int32_t index, float emWidth, float emHeight,
                                      TLGlyph* glyph)
{
    if (!glyph)
        return;
    const SVGGlyphTable& table = makeGlyphTable();
    *glyph = TLGlyph();
    glyph->glyphID = int32_t(m_base) + index;
    const SVGGenericGlyphElementImpl* element = table.glyph(index);
    if (!element)
        return;
    const SVGGlyphMetrics& metrics = element->fillInBBox();
    const float unitsPerEm = this->unitsPerEm();
    const float sx = emWidth / unitsPerEm;
    const float sy = emHeight / unitsPerEm;
    glyph->advanceX = sx * metrics.horizAdvX;
    glyph->advanceY = sy * metrics.vertAdvY;
    // The advances are set already, so a glyph with an empty box still moves the pen.
    if (metrics.empty)
        return;
    const float ox = vertical ? metrics.vertOriginX : metrics.horizOriginX;
    const float oy = vertical ? metrics.vertOriginY : metrics.horizOriginY;
    glyph->xMin = (metrics.xMin - ox) * sx;
    glyph->xMax = (metrics.xMax - ox) * sx;
    // Font units run upwards and the result downwards, so the edges swap. At size 100 with 1000
    // units to the em and the origin at 0, a box from 100 to 800 high becomes -80 to -10.
    glyph->yMin = -(metrics.yMax - oy) * sy;
    glyph->yMax = -(metrics.yMin - oy) * sy;
}

void SVGFontElementImpl::getGlyphInfo(bool vertical, SVGGenericGlyphElementImpl* element,
                                      float emWidth, float emHeight, TLGlyph* glyph)
{
    const SVGGlyphTable& table = makeGlyphTable();
    int32_t index = element ? element->getGlyphIndex() : 0;
    // The element's stored index counts only if this table holds the same element there;
    // otherwise, as for null, index 0 is used.
    if (index < 0 || index >= table.glyphCount() || table.glyph(index) != element)
        index = 0;
    getGlyphInfo(vertical, index, emWidth, emHeight, glyph);
}

float SVGFontElementImpl::kern(int32_t first, int32_t second, bool vertical)
{
    // Called for its side effect: without a table indexOf would answer -1 for both and m_table
    // would be null.
    makeGlyphTable();
    return m_table->kern(indexOf(first), indexOf(second), vertical);
}

void SVGFontElementImpl::fontChanged(bool lookUpAgain)
{
    // Resetting the document can mark this element changed again; the flag stops that from
    // starting another reset.
    if (m_changing)
        return;
    m_changing = true;
    resetDocumentDevInfo();
    if (lookUpAgain)
        updateDocumentFonts();
    m_changing = false;
}

void SVGFontElementImpl::OnInsertionInDocument()
{
    SVGFontElementBase::OnInsertionInDocument();
    resetGlyphTable();
    fontChanged(true);
}

void SVGFontElementImpl::OnRemovalFromDocument()
{
    resetGlyphTable();
    fontChanged(true);
    SVGFontElementBase::OnRemovalFromDocument();
}

void SVGFontElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    // Marks set without notifying the parent come from the document's own reset, not from new
    // values, so the table stays for them.
    if (changed && notifyParent && !m_changing) {
        resetGlyphTable();
        fontChanged(true);
    }
}

void SVGFontElementImpl::childElementChanged(const SVGInt16Rect&)
{
    // A child's change only resets the document's device information: the table, its identifiers
    // and the fonts looked up stay.
    fontChanged(false);
}
