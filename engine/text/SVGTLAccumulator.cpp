/*
 * Flattens the content of a text element into one UTF-16 buffer, a parallel array of position
 * adjustments, element and font records, and a list of spans for layout. process runs the whole
 * pass: start opens an element's record, append adds and cuts its characters, and finish closes
 * the record. These calls must nest like the elements, because the depths of undisplayed elements
 * and text paths are counted up in start and down in finish. m_characterCount is the shared
 * position that ties characters, adjustments and spans together. A failed allocation sets
 * m_outOfMemory, which makes process answer false at the end.
 */
#include "SVGTLAccumulator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "SVGAbstractFont.h"
#include "SVGAlternateGlyph.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGElementImpl.h"
#include "SVGFontManager.h"
#include "SVGGenericTextSpan.h"
#include "SVGLength.h"
#include "SVGObjectArray.h"
#include "SVGStringList.h"
#include "SVGTLSpan.h"
#include "SVGTextAtoms.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextFontRecords.h"
#include "TLSpanList.h"
#include "XPMemory.h"
#include "XPStringUtils.h"

namespace {

constexpr int32_t kXMLSpacePreserve = 1;

// The link a span element's properties inherit through, from the link that
// names it.
const CParentLink* inheritLinkOf(const CParentLink* own)
{
    // The first link names the element itself, so its parent's link is the next one.
    return own ? own->next : nullptr;
}

// The rotation code (quarter turns, 4 for auto) of a glyph orientation:
// -360, 0 and 360 are upright, -270 and 90 a quarter turn, and so on.
int rotationCodeOf(SVGGlyphOrientation orientation)
{
    if (orientation == kSVGGlyphOrientationAuto)
        return TLSpan::kRotationAuto;
    // A value outside the known orientations counts as upright.
    if (orientation < kSVGGlyphOrientationMinus360 || orientation > kSVGGlyphOrientation360)
        return 0;
    // Works only while the orientations are consecutive quarter turns and upright falls on a
    // multiple of 4.
    return orientation % 4;
}

int markerTypeOf(SVGUnicodeBidi bidi, SVGDirection direction)
{
    const bool rtl = direction == kSVGDirectionRtl;
    if (bidi == kSVGUnicodeBidiEmbed)
        return rtl ? TLSpan::kRightToLeftEmbedding : TLSpan::kLeftToRightEmbedding;
    // Whatever is not an embedding is taken for an override, so callers ask opensDirection first.
    return rtl ? TLSpan::kRightToLeftOverride : TLSpan::kLeftToRightOverride;
}

bool opensDirection(SVGUnicodeBidi bidi)
{
    return bidi == kSVGUnicodeBidiEmbed || bidi == kSVGUnicodeBidiOverride;
}

// Whether the span element is drawn at all, as its drawing asks.
bool isDisplayed(const SVGElementImpl& element, const CParentLink* inheritLink)
{
    return element.getDisplay(inheritLink) != kSVGDisplayNone && !element.elementIsDisabled();
}

bool isHighSurrogate(unsigned short unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned short unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Degrees in [0, 360).
float normalisedRotation(float degrees)
{
    // NaN and infinity have no remainder to work with and count as unrotated.
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its argument: -450 gives -90, which becomes 270 below.
    float rotation = std::fmod(degrees, 360.0f);
    if (rotation < 0)
        rotation += 360.0f;
    // A tiny negative remainder plus 360 rounds to exactly 360 in a float; it has to become 0 to
    // stay inside the range.
    return rotation >= 360.0f ? 0 : rotation;
}

template <class T>
const SVGObjectArray<T>* ownList(const SVGElementImpl* element, int atom)
{
    // The cast is unchecked, so T must be the item type of the list kept under this atom. Without
    // a list the answer is null.
    return static_cast<const SVGObjectArray<T>*>(
        element->getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
}

} // namespace

SVGTLAccumulator::SVGTLAccumulator(SVGPort* port, SVGDrawTextContainerElement* textElement,
                                   SVGTextDrawRecord* record, TLSpanList* spans)
    : m_textElement(textElement),
      m_record(record),
      m_port(port),
      m_spans(spans),
      m_vertical(record && record->vertical)
{
}

SVGTLAccumulator::~SVGTLAccumulator()
{
    // Only the two buffers grown here with svg_realloc are freed; the record and the span list
    // belong to the caller.
    svg_free(m_characters);
    svg_free(m_adjustments);
}

bool SVGTLAccumulator::process(SVGPort* port, SVGDrawTextContainerElement* textElement,
                               const CParentLink* parentLink)
{
    if (!textElement || !m_record || !m_spans)
        return false;
    // The text starts a chunk at (0, 0) unless its own x and y say otherwise.
    if (TLPositionAdjustment* first = adjustmentAt(0))
        first->flags |= TLPositionAdjustment::kPositionGiven;

    // The text element's own link. inheritLinkOf steps past it, so the element inherits through
    // the parentLink passed in.
    const CParentLink root{textElement, port, parentLink};
    int count = 0;
    iterate(port, textElement, &root, textElement, true, count);

    // Collapsing leaves one space at the end, since append cannot know whether more text follows.
    // It is dropped here, once the whole text is known.
    if (m_characterCount > 0 && m_characters[m_characterCount - 1] == ' ') {
        TLSpan* last = m_spans->getTail();
        // Direction marks are spans of no length and may follow the text, so they are passed over
        // to reach the span that holds the last character.
        while (last && last->m_end <= last->m_start)
            last = last->getPrevious();
        auto* span = static_cast<SVGTLSpan*>(last);
        SVGElementImpl* element =
            span && span->m_textSpan ? span->m_textSpan->getSVGElementImpl() : nullptr;
        // The element of that last span decides: under xml:space preserve the final space stays.
        if (span && (!element || element->getXMLSpace() != kXMLSpacePreserve)) {
            --m_characterCount;
            --span->m_end;
            // Marks after the span still stand at the old count. For "a b " the count goes from 4
            // to 3, and a mark at 4 moves to 3 so that it does not point past the end.
            for (TLSpan* later = span->getNext(); later; later = later->getNext()) {
                later->m_start = std::min(later->m_start, m_characterCount);
                later->m_end = std::min(later->m_end, m_characterCount);
            }
        }
    }
    // Leaves one adjustment per character: entries from position lists longer than the text are
    // cut off, and missing ones are added with defaults.
    setAdjustmentCount(m_characterCount);
    return !m_outOfMemory;
}

void SVGTLAccumulator::start(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link)
{
    SVGElementImpl* element = span ? span->getSVGElementImpl() : nullptr;
    if (!element)
        return;
    const CParentLink* inherit = inheritLinkOf(link);
    SVGTextElementRecord record;
    // Both ends start at the next ordinal, an empty range, until finish sets the real stop.
    record.firstSpan = m_spanCounter;
    record.stopSpan = m_spanCounter;
    // A failed font lookup answers -1; 0 keeps a negative index out of the record.
    record.fontRecordIndex = std::max(getFontRecordIndex(port, span, link), 0);
    record.span = span;
    if (!m_record->elementRecords.append(record)) {
        m_outOfMemory = true;
        // With index -1, append and finish turn this span away. That keeps the depths balanced, as
        // nothing has been counted for it yet.
        span->setElementIndex(-1);
        return;
    }
    span->setElementIndex(m_record->elementRecords.count() - 1);
    // A span that is not displayed, and all within it, takes no room on
    // the line: its characters, positions and direction are left out.
    if (m_undisplayedDepth > 0 || !isDisplayed(*element, inherit)) {
        // Inside an undisplayed element every nested start counts too, displayed or not, so that
        // the matching finish calls bring the depth back to 0 exactly at the outermost one.
        ++m_undisplayedDepth;
        return;
    }

    const int32_t type = span->getTextType();
    if (type == kSVGTextTypeTextPath)
        ++m_textPathDepth;
    const SVGUnicodeBidi bidi = element->getUnicodeBidi(inherit);
    // The mark goes in before any of the element's text and is matched by the kPopDirection mark
    // in finish.
    if (opensDirection(bidi))
        appendSpan(newTLMark(span, markerTypeOf(bidi, element->getDirection(inherit)), false));
    // Direction has been dealt with by now; position lists are not read from an a element.
    if (type == kSVGTextTypeA)
        return;
    if (type == kSVGTextTypeTextPath) {
        // A text path starts its chunk at the path's start.
        if (TLPositionAdjustment* adjustment = adjustmentAt(m_characterCount)) {
            adjustment->flags |= TLPositionAdjustment::kPositionGiven;
            adjustment->x = 0;
            adjustment->y = 0;
        }
    }
    // Comes after the text path's zeros, so values from the element's own lists replace them.
    applyPositionLists(port, element, inherit);
}

// Writes item i of each list to the character i places after the element's start. With 5
// characters already gathered, an x list of 10 20 30 goes to characters 5, 6 and 7. Those
// characters need not exist yet, and an inner element that starts later overwrites what an outer
// one wrote for the same place.
void SVGTLAccumulator::applyPositionLists(SVGPort* port, SVGElementImpl* element,
                                          const CParentLink* inheritLink)
{
    struct LengthList {
        int atom;
        SVGPort::LengthType axis;
        uint32_t flag;
        float TLPositionAdjustment::*field;
    };
    // The axis of each entry is the one its percentages refer to.
    static const LengthList lists[] = {
        {kTextAtomX, SVGPort::kLengthHorizontal, TLPositionAdjustment::kXGiven, &TLPositionAdjustment::x},
        {kTextAtomY, SVGPort::kLengthVertical, TLPositionAdjustment::kYGiven, &TLPositionAdjustment::y},
        {kTextAtomDx, SVGPort::kLengthHorizontal, TLPositionAdjustment::kDxGiven, &TLPositionAdjustment::dx},
        {kTextAtomDy, SVGPort::kLengthVertical, TLPositionAdjustment::kDyGiven, &TLPositionAdjustment::dy}};
    // Held in 64 bits, so that adding a list index cannot overflow before adjustmentAt checks the
    // range.
    const int64_t first = m_characterCount;
    for (const LengthList& list : lists) {
        const SVGObjectArray<SVGLength>* lengths = ownList<SVGLength>(element, list.atom);
        if (!lengths)
            continue;
        for (uint32_t i = 0; i < lengths->getCount(); ++i) {
            TLPositionAdjustment* adjustment = adjustmentAt(first + i);
            // Null means that m_outOfMemory is already set, so the remaining lists are given up as
            // well.
            if (!adjustment)
                return;
            const float value = element->convertSVGLength(port, inheritLink, (*lengths)[i], list.axis);
            // A length that does not convert to a finite number counts as 0 but is still marked as
            // given.
            adjustment->*list.field = std::isfinite(value) ? value : 0;
            adjustment->flags |= list.flag;
        }
    }
    if (const SVGObjectArray<float>* rotations = ownList<float>(element, kTextAtomRotate)) {
        for (uint32_t i = 0; i < rotations->getCount(); ++i) {
            TLPositionAdjustment* adjustment = adjustmentAt(first + i);
            if (!adjustment)
                return;
            adjustment->rotate = normalisedRotation((*rotations)[i]);
            adjustment->flags |= TLPositionAdjustment::kRotateGiven;
        }
    }
}

int SVGTLAccumulator::append(SVGGenericTextSpan* span, const CParentLink* link, const XPUString& text,
                             int offset)
{
    SVGElementImpl* element = span ? span->getSVGElementImpl() : nullptr;
    const int32_t index = span ? span->getElementIndex() : -1;
    // The index is stored on the span itself, so it is checked against the record: it may be -1
    // after a failed start, or belong to another span's record.
    if (!element || index < 0 || index >= m_record->elementRecords.count() ||
        m_record->elementRecords[index].span != span)
        return 0;
    const uint32_t length = text.unicodeLength();
    if (length == 0 || m_undisplayedDepth > 0)
        return 0;
    // A character beyond the basic plane stays the surrogate pair it is in
    // UTF-16; the font gives the pair one glyph.
    const unsigned short* units = text.unicode_str();
    // Room is made for the full length at once. Whitespace handling only ever drops units, so the
    // loops below can write without checking.
    if (!units || !reserveCharacters(int64_t(m_characterCount) + length)) {
        m_outOfMemory = true;
        return 0;
    }

    const int first = m_characterCount;
    if (element->getXMLSpace() == kXMLSpacePreserve) {
        for (uint32_t i = 0; i < length; ++i) {
            // Each unit stays one unit here, so a carriage return and line feed together become
            // two spaces.
            const unsigned short c = units[i];
            m_characters[m_characterCount++] = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        }
        // Preserved text does not swallow a space that begins the text after it.
        m_lastWasSpace = false;
    } else {
        // Line breaks vanish and runs of tabs and spaces become one space. m_lastWasSpace lasts
        // from one call to the next, so "a " followed by " b" from another element gives "a b".
        for (uint32_t i = 0; i < length; ++i) {
            const unsigned short c = units[i];
            if (c == '\n' || c == '\r')
                continue;
            if (c == '\t' || c == ' ') {
                if (m_lastWasSpace)
                    continue;
                m_characters[m_characterCount++] = ' ';
                m_lastWasSpace = true;
            } else {
                m_characters[m_characterCount++] = c;
                m_lastWasSpace = false;
            }
        }
    }
    const int kept = m_characterCount - first;
    // Text that collapsed to nothing gets no span.
    if (kept == 0)
        return 0;

    const CParentLink* inherit = inheritLinkOf(link);
    // A pattern on the stack: cutIntoSpans copies it for each piece and then fills in what
    // differs.
    SVGTLSpan settings(TLSpan::kTextSpan, m_record, span);
    settings.m_rotationCode = rotationCodeOf(m_vertical ? element->getGlyphOrientationVertical(inherit)
                                                        : element->getGlyphOrientationHorizontal(inherit));
    settings.m_optimizeLegibility = element->getTextRendering(inherit) == kSVGTextRenderingOptimizeLegibility;
    const SVGLength* kerning = element->getKerning(inherit);
    const SVGLength* letterSpacing = element->getLetterSpacing(inherit);
    const SVGLength* wordSpacing = element->getWordSpacing(inherit);
    auto userUnits = [&](const SVGLength* spacing) {
        // Keyword values and missing ones add no spacing.
        if (!spacing || spacing->unit == kSVGLengthKeyword)
            return 0.0f;
        const float value = element->convertSVGLength(m_port, inherit, *spacing, SVGPort::kLengthDiagonal);
        return std::isfinite(value) ? value : 0.0f;
    };
    // An explicit kerning is spacing added to every glyph in place of the
    // font's pair kerning.
    settings.m_automaticKerning = !kerning || kerning->unit == kSVGLengthKeyword;
    // Reads m_automaticKerning, so that has to be set first. A letter spacing of 2 with an
    // explicit kerning of 1 gives 3, with pair kerning off.
    settings.m_letterSpacing = userUnits(letterSpacing) + (settings.m_automaticKerning ? 0 : userUnits(kerning));
    settings.m_wordSpacing = userUnits(wordSpacing);
    settings.m_onTextPath = m_textPathDepth > 0;
    settings.m_fontRecordIndex = m_record->elementRecords[index].fontRecordIndex;

    // Only a resolved alternate glyph keeps its text in one piece; otherwise the characters are
    // cut up like ordinary text.
    const bool atomic = span->getTextType() == kSVGTextTypeAltGlyph && resolveAlternateGlyph(span);
    // resolveAlternateGlyph has put another font index into the element's record, so the one
    // copied above is out of date.
    if (atomic)
        settings.m_fontRecordIndex = m_record->elementRecords[index].fontRecordIndex;
    // The difference, added to a character index, gives its place counted from the offset: with
    // first 10 and offset 4 it is -6, and character 12 becomes 6.
    cutIntoSpans(span, first, offset - first, atomic, settings);
    return kept;
}

int SVGTLAccumulator::characterLength(int index) const
{
    // A lone surrogate, or a high one at the very end, counts as one unit. The bounds test comes
    // first, so nothing past the gathered characters is read.
    return index + 1 < m_characterCount && isHighSurrogate(m_characters[index]) &&
                   isLowSurrogate(m_characters[index + 1])
               ? 2
               : 1;
}

void SVGTLAccumulator::cutIntoSpans(SVGGenericTextSpan* span, int first, int appendOffset, bool atomic,
                                    const SVGTLSpan& settings)
{
    for (int start = first; start < m_characterCount;) {
        int end = m_characterCount;
        const int length = characterLength(start);
        // An atomic run stays whole, and a remainder of a single character, be it one unit or a
        // surrogate pair, has nothing left to cut.
        if (!atomic && end - start > length) {
            // A character that starts a chunk, a rotated character and every
            // character on a text path is a span of its own.
            const bool nextPositioned =
                (adjustmentOrNone(start + length).flags & TLPositionAdjustment::kPositionGiven) != 0;
            const bool rotated = (adjustmentOrNone(start).flags & TLPositionAdjustment::kRotateGiven) != 0;
            if (nextPositioned || rotated || m_textPathDepth > 0)
                end = start + length;
        }
        auto* piece = new (std::nothrow) SVGTLSpan(settings);
        if (!piece) {
            // Pieces already in the list stay there; the flag makes process report the failure.
            m_outOfMemory = true;
            return;
        }
        piece->m_start = start;
        piece->m_end = end;
        // Text spans are numbered across the whole text element. An element whose pieces get 3 and
        // 4 ends up with firstSpan 3 and stopSpan 5.
        piece->m_ordinal = m_spanCounter++;
        piece->m_atomic = atomic;
        piece->m_appendOffset = appendOffset;
        // A copy, taken without growing the array, since this character may have no entry.
        const TLPositionAdjustment adjustment = adjustmentOrNone(start);
        if (adjustment.flags & TLPositionAdjustment::kRotateGiven)
            piece->m_rotate = adjustment.rotate;
        m_spans->insertBefore(nullptr, piece);
        start = end;
    }
}

bool SVGTLAccumulator::resolveAlternateGlyph(SVGGenericTextSpan* span)
{
    SVGTextElementRecord& elementRecord = m_record->elementRecords[span->getElementIndex()];
    const int32_t fontIndex = elementRecord.fontRecordIndex;
    // Without a valid font record there is no font to start from, and the text keeps its ordinary
    // glyphs.
    if (fontIndex < 0 || fontIndex >= m_record->fontRecords.count())
        return false;
    SVGAbstractFont* font = SVGAlternateGlyph::fontFor(
        span->getSVGElementImpl(), m_record->fontRecords[fontIndex].font, m_textElement, m_vertical);
    if (!font)
        return false;
    // The font record may be shared with other elements of the same request, so the alternate font
    // goes into a copy and the original stays as it is.
    const int32_t index = SVGTextFontRecords::appendCopy(*m_record, fontIndex, font);
    // The reference obtained from fontFor is given up on success and failure alike, so this must
    // stay ahead of the check below.
    font->release();
    if (index < 0) {
        m_outOfMemory = true;
        return false;
    }
    elementRecord.fontRecordIndex = index;
    return true;
}

void SVGTLAccumulator::finish(SVGGenericTextSpan* span, const CParentLink* link)
{
    SVGElementImpl* element = span ? span->getSVGElementImpl() : nullptr;
    const int32_t index = span ? span->getElementIndex() : -1;
    if (!element || index < 0 || index >= m_record->elementRecords.count() ||
        m_record->elementRecords[index].span != span)
        return;
    // The stop is exclusive. It is set before the undisplayed case returns, and since no text was
    // added there, that range stays empty.
    m_record->elementRecords[index].stopSpan = m_spanCounter;
    // An undisplayed start opened no direction and counted no text path, so there is nothing else
    // to undo.
    if (m_undisplayedDepth > 0) {
        --m_undisplayedDepth;
        return;
    }
    // Asks the same question as start with the same link, so each direction opened there is popped
    // once.
    if (opensDirection(element->getUnicodeBidi(inheritLinkOf(link))))
        appendSpan(newTLMark(span, TLSpan::kPopDirection, true));
    // Nested text paths only lower the depth; the new chunk begins when the outermost one ends.
    if (span->getTextType() == kSVGTextTypeTextPath && m_textPathDepth > 0 && --m_textPathDepth == 0) {
        // The text after a path starts again at the origin unless it says
        // where.
        if (TLPositionAdjustment* adjustment = adjustmentAt(m_characterCount)) {
            // An enclosing element's list may already have reached this character. Its x or y is
            // kept, and only a missing coordinate becomes 0.
            if (!(adjustment->flags & TLPositionAdjustment::kXGiven))
                adjustment->x = 0;
            if (!(adjustment->flags & TLPositionAdjustment::kYGiven))
                adjustment->y = 0;
            adjustment->flags |= TLPositionAdjustment::kPositionGiven;
        }
    }
}

SVGTLSpan* SVGTLAccumulator::newTLMark(SVGGenericTextSpan* span, int spanType, bool isEnd)
{
    auto* marker = new (std::nothrow) SVGTLSpan(spanType, m_record, span);
    if (!marker) {
        m_outOfMemory = true;
        return nullptr;
    }
    // A mark has no characters: it stands between the text before it and the text that follows.
    marker->m_start = marker->m_end = m_characterCount;
    // Marks do not advance the counter, so an opening mark shares the ordinal of the next text
    // span.
    marker->m_ordinal = m_spanCounter;
    const int32_t index = span ? span->getElementIndex() : -1;
    if (index >= 0 && index < m_record->elementRecords.count()) {
        const SVGTextElementRecord& record = m_record->elementRecords[index];
        marker->m_fontRecordIndex = record.fontRecordIndex;
        // A closing mark belongs with the element's last text span: after spans 3 and 4 the
        // counter is 5 and the mark gets 4. An element without text spans keeps the counter's
        // value.
        if (isEnd && record.firstSpan < m_spanCounter)
            marker->m_ordinal = m_spanCounter - 1;
    }
    return marker;
}

void SVGTLAccumulator::appendSpan(TLSpan* span)
{
    // newTLMark answers null when out of memory; the flag is set by then and the list stays as it
    // was.
    if (span)
        m_spans->insertBefore(nullptr, span);
}

void SVGTLAccumulator::releaseAdjustments()
{
    svg_free(m_adjustments);
    m_adjustments = nullptr;
    // Count and capacity go to 0 along with the pointer, so a later adjustmentAt allocates afresh
    // and does not write through null.
    m_adjustmentCount = 0;
    m_adjustmentCapacity = 0;
}

XPUString SVGTLAccumulator::getXPUString() const
{
    if (m_characterCount == 0)
        return XPUString();
    return XPUString(m_characters, m_characterCount, false);
}

bool SVGTLAccumulator::reserveCharacters(int64_t needed)
{
    if (needed <= m_characterCapacity)
        return true;
    // The bound keeps counts and capacities, and small sums of them, within int.
    if (needed > INT_MAX / 2)
        return false;
    // Adds half the old capacity so that many short appends seldom reallocate: with a capacity of
    // 100, a need of 101 gives 151.
    const int64_t capacity = std::min<int64_t>(needed + m_characterCapacity / 2, INT_MAX / 2);
    void* grown = svg_realloc(m_characters, static_cast<size_t>(capacity) * sizeof(unsigned short));
    // A failed reallocation leaves the old block in place, still held by m_characters, so the text
    // so far is not lost.
    if (!grown)
        return false;
    m_characters = static_cast<unsigned short*>(grown);
    m_characterCapacity = static_cast<int>(capacity);
    return true;
}

// Gives the entry of a character and creates it, with all before it, when it is not there yet. The
// pointer holds only until the next call, since growing may move the array.
TLPositionAdjustment* SVGTLAccumulator::adjustmentAt(int64_t index)
{
    // An index out of range is reported like exhausted memory, which ends in the same failure from
    // process.
    if (index < 0 || index >= INT_MAX / 2) {
        m_outOfMemory = true;
        return nullptr;
    }
    if (index >= m_adjustmentCapacity) {
        const int64_t capacity = std::min<int64_t>(index + 1 + m_adjustmentCapacity / 2, INT_MAX / 2);
        void* grown = svg_realloc(m_adjustments, static_cast<size_t>(capacity) * sizeof(TLPositionAdjustment));
        if (!grown) {
            m_outOfMemory = true;
            return nullptr;
        }
        m_adjustments = static_cast<TLPositionAdjustment*>(grown);
        m_adjustmentCapacity = static_cast<int>(capacity);
    }
    if (index >= m_adjustmentCount) {
        // New memory from the reallocation holds no objects, so each entry up to the index is
        // constructed, gaps included: with a count of 2, index 5 builds entries 2 to 5.
        for (int64_t i = m_adjustmentCount; i <= index; ++i)
            new (&m_adjustments[i]) TLPositionAdjustment();
        m_adjustmentCount = static_cast<int>(index + 1);
    }
    return &m_adjustments[index];
}

TLPositionAdjustment SVGTLAccumulator::adjustmentOrNone(int index) const
{
    // Unlike adjustmentAt this never grows the array; a place without an entry reads as a default
    // adjustment.
    return index >= 0 && index < m_adjustmentCount ? m_adjustments[index] : TLPositionAdjustment();
}

void SVGTLAccumulator::setAdjustmentCount(int count)
{
    if (count > m_adjustmentCount) {
        // Asking for the last entry creates all those missing before it. On failure the old count
        // stays, as the entries beyond it do not exist.
        if (!adjustmentAt(count - 1))
            return;
    }
    m_adjustmentCount = count;
}

// Describes the element's font as a request and gives the index of the record for it, so that
// elements asking for the same font share one record. Only a request not met before goes to the
// font manager. The answer is -1 without an element or record, or when the new record cannot be
// appended.
int SVGTLAccumulator::getFontRecordIndex(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link)
{
    SVGElementImpl* element = span ? span->getSVGElementImpl() : nullptr;
    if (!element || !m_record)
        return -1;
    const CParentLink* inherit = inheritLinkOf(link);
    SVGTextFontRequest request;
    const SVGStringList* families = element->getFontFamily(inherit);
    if (families)
        request.family = families->BuildDelimitedString(SVGStringList::stdDelim);
    XPStringUtils::stripWhitespace(request.family, true, true);
    // Tested after stripping, so a family of nothing but blanks also falls back to the context's
    // default.
    if (request.family.empty()) {
        if (SVGContext* context = element->getSVGContext())
            request.family = context->getDefaultFontFamily();
    }
    request.properties = {element->getFontStyle(inherit), element->getFontVariant(inherit),
                          element->getFontWeight(inherit), element->getFontStretch(inherit)};
    request.size = element->getFontSizeInUserUnits(port, inherit);
    // Keeps NaN and infinity out of the request, and so out of the lookup and the stored record.
    if (!std::isfinite(request.size))
        request.size = 0;
    request.sizeAdjust = element->getFontSizeAdjust(inherit);

    const int32_t existing = SVGTextFontRecords::find(*m_record, request);
    if (existing >= 0)
        return existing;
    SVGAbstractFont* font = nullptr;
    SVGDocument* document = element->getSVGOwnerDocument();
    // Without a document or font manager the font stays null, and the request is still recorded
    // with it.
    if (SVGFontManager* manager = document ? document->getFontManager() : nullptr)
        font = manager->findFont(families, request.properties, m_textElement);
    const int32_t index = SVGTextFontRecords::append(*m_record, request, font);
    if (index < 0)
        m_outOfMemory = true;
    return index;
}
