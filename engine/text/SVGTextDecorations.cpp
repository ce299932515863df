// Underline, overline and line-through of text set along a line. Each is
// a rectangle per run of one direction in each positioned chunk of the
// span element's text, placed by the font's decoration metrics, and is
// painted with the element's own fill and stroke as its glyphs are (the
// text element's box for gradients and patterns), or measured into a
// layout. Text on a path and vertical text get none: their glyphs follow
// no straight horizontal line.
#include <algorithm>
#include <cmath>

#include "CStrokeAndTextTraitContainers.h"
#include "DrawUtils.h"
#include "SVGAbstractFont.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGPort.h"
#include "SVGTextDecorationMetrics.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextFillAndStrokeImpl.h"
#include "SVGTextPathLookup.h"
#include "SVGTextRecord.h"
#include "SVGTextStrokeWidth.h"

bool calculateDecorationWidthAndPosition(int kind, const SVGTextFontRecord& fontRecord,
                                         float& width, float& position)
{
    const SVGAbstractFont* font = fontRecord.font;
    if (!font)
        return false;
    const float size = fontRecord.emHeight;
    switch (kind) {
    case CTextDecorationTraitContainer::kUnderline:
        width = font->getUnderlineWidth() * size;
        position = -font->getUnderlinePos() * size;
        return true;
    case CTextDecorationTraitContainer::kOverline:
        width = font->getOverlineWidth() * size;
        position = -font->getOverlinePos() * size;
        return true;
    case CTextDecorationTraitContainer::kLineThrough:
        width = font->getStrikethroughWidth() * size;
        position = -font->getStrikethroughPos() * size;
        return true;
    default:
        return false;
    }
}

namespace {

constexpr int kDecorationKinds[] = {CTextDecorationTraitContainer::kUnderline,
                                    CTextDecorationTraitContainer::kOverline,
                                    CTextDecorationTraitContainer::kLineThrough};

// The walk from the span up reaches the text element before any textPath
// or any element without the span role.
bool setAlongTheLine(SVGGenericTextSpan* span, const SVGGenericTextSpan* text)
{
    for (int depth = 0; span && depth <= SVGGenericTextSpan::kMaxSpanDepth; ++depth) {
        if (span == text)
            return true;
        if (span->getTextType() == kSVGTextTypeTextPath)
            return false;
        XPNode* node = span->getSVGDrawNode();
        span = node ? SVGGenericTextSpan::fromNode(node->getParentNode()) : nullptr;
    }
    return false;
}

// Calls visit(lineY, left, right) for each stretch a decoration covers in
// the span records [first, stop): each run of one direction in each
// positioned chunk. A run reaches from its first span record to the
// chunk's last one of the same direction. Span records of text on a path
// (a textPath inside the decorated element) take no part.
template <class Visit>
void forEachDecoratedRun(const SVGTextDrawRecord& record, int32_t first, int32_t stop,
                         Visit visit)
{
    const auto& spans = record.spanRecords;
    const SVGGenericTextSpan* lastAsked = nullptr;
    bool lastOnPath = false;
    const auto onPath = [&](int32_t index) {
        SVGGenericTextSpan* span = spans[index].span;
        if (span != lastAsked) {
            lastAsked = span;
            lastOnPath = SVGTextPathLookup::enclosingTextPath(span) != nullptr;
        }
        return lastOnPath;
    };
    const auto rightToLeft = [&](int32_t index) { return (spans[index].bidiLevel & 1) != 0; };

    for (int32_t chunk = first; chunk < stop;) {
        if (onPath(chunk)) {
            ++chunk;
            continue;
        }
        int32_t chunkEnd = chunk + 1;
        while (chunkEnd < stop && !spans[chunkEnd].chunkStart && !onPath(chunkEnd))
            ++chunkEnd;
        const float lineY = spans[chunk].lineY;
        for (int32_t run = chunk; run < chunkEnd;) {
            const bool direction = rightToLeft(run);
            int32_t last = run;
            for (int32_t k = run + 1; k < chunkEnd; ++k) {
                if (rightToLeft(k) == direction)
                    last = k;
            }
            const SVGTextSpanRecord& start = spans[run];
            const SVGTextSpanRecord& end = spans[last];
            if (direction)
                visit(lineY, end.inkMinX + end.originX, start.inkMaxX + start.originX);
            else
                visit(lineY, start.inkMinX + start.originX,
                      std::max(end.penEndX, end.inkMaxX) + end.originX);
            run = last + 1;
        }
        chunk = chunkEnd;
    }
}

// Paints or measures decoration rectangles of one span element.
class DecorationPainter {
public:
    DecorationPainter(SVGPort* port, SVGDrawTextContainerElement* text, SVGGenericTextSpan* span,
                      const CTextParentTree& tree, const CParentLink* link, SVGLayout* layout)
        : m_port(port),
          m_element(span->getSVGElementImpl()),
          m_link(link),
          m_tree(tree),
          m_layout(layout),
          m_policy(text),
          m_fill(m_element->isFill(link)),
          m_stroke(m_element->isStroke(link))
    {
        m_run.span = span;
        m_run.treeIndex = span->getElementIndex();
    }

    bool paints() const { return m_fill || m_stroke; }

    void paint(float left, float top, float right, float bottom)
    {
        if (m_layout) {
            measure(left, top, right, bottom);
            return;
        }
        if (m_fill) {
            m_port->GSave();
            if (m_policy.setFill(m_port, m_tree, &m_run)) {
                addRectangle(left, top, right, bottom);
                m_port->Fill();
            }
            m_port->GRestore();
        }
        if (m_stroke) {
            m_port->GSave();
            if (m_policy.setStroke(m_port, m_tree, &m_run)) {
                addRectangle(left, top, right, bottom);
                m_port->Stroke();
            }
            m_port->GRestore();
        }
    }

private:
    void measure(float left, float top, float right, float bottom)
    {
        const SVGFillRule rule = m_element->getFillRule(m_link);
        SVGLayout piece;
        piece.status = 3;
        if (m_fill) {
            m_port->GSave();
            addRectangle(left, top, right, bottom);
            DrawUtils::getPathBoundsDev(m_port, false, rule, &piece.rect);
            m_layout->unionWith(piece);
            m_port->GRestore();
        }
        if (m_stroke) {
            m_port->GSave();
            DrawUtils::setStrokeSpecificParameters(*m_element, m_link, *m_element, m_port);
            addRectangle(left, top, right, bottom);
            DrawUtils::getPathBoundsDev(m_port, true, rule, &piece.rect);
            m_layout->unionWith(piece);
            m_port->GRestore();
        }
    }

    void addRectangle(float left, float top, float right, float bottom)
    {
        m_port->NewPath();
        m_port->MoveTo(left, top);
        m_port->LineTo(right, top);
        m_port->LineTo(right, bottom);
        m_port->LineTo(left, bottom);
        m_port->ClosePath();
    }

    SVGPort* m_port;
    SVGElementImpl* m_element;
    const CParentLink* m_link;
    const CTextParentTree& m_tree;
    SVGLayout* m_layout;
    const SVGTextFillAndStrokeImpl m_policy;
    // The element's glyphs as a run: its paints are set as theirs are.
    _SVGFloatTextRecord m_run;
    bool m_fill;
    bool m_stroke;
};

} // namespace

void SVGDrawTextContainerElement::drawOrLayoutTextDecoration(SVGPort* port, ValuesBlockSelector,
                                                             SVGGenericTextSpan* span,
                                                             SVGTextDrawRecord* record,
                                                             CTextParentTree& tree,
                                                             SVGLayout* layout)
{
    // An export port keeps text-decoration as the text's property; it
    // takes no drawn lines.
    if (!port || !span || !record || record->vertical || port->isImport())
        return;
    SVGElementImpl* element = span->getSVGElementImpl();
    if (!element)
        return;
    const int32_t index = span->getElementIndex();
    const CParentLink* link = tree.elementLink(index);
    const unsigned char decorations = element->getTextDecoration(link);
    const bool decorated =
        (decorations & (CTextDecorationTraitContainer::kUnderline |
                        CTextDecorationTraitContainer::kOverline |
                        CTextDecorationTraitContainer::kLineThrough)) != 0;
    if (!decorated || !setAlongTheLine(span, this))
        return;
    int32_t first = 0;
    int32_t stop = 0;
    if (!span->initStartAndStopSpan(record, first, stop))
        return;
    first = std::max(first, 0);
    stop = std::min(stop, record->spanRecords.count());
    if (first >= stop)
        return;
    // The span must be one of this text's, not of another record.
    const SVGTextElementRecord& elementRecord = record->elementRecords[index];
    if (elementRecord.span != span || elementRecord.fontRecordIndex < 0 ||
        elementRecord.fontRecordIndex >= record->fontRecords.count())
        return;
    const SVGTextFontRecord& fontRecord = record->fontRecords[elementRecord.fontRecordIndex];

    DecorationPainter painter(port, this, span, tree, link, layout);
    if (!painter.paints())
        return;
    // The glyphs' ink boxes include half the stroke width at either end;
    // the line ends where the glyphs' ink does.
    const float halfStroke = SVGTextHalfStrokeWidth(element, port, link);
    for (int kind : kDecorationKinds) {
        float width = 0;
        float position = 0;
        if (!(decorations & kind) ||
            !calculateDecorationWidthAndPosition(kind, fontRecord, width, position))
            continue;
        const float top = elementRecord.baselineOffset - width / 2 + position;
        forEachDecoratedRun(*record, first, stop, [&](float lineY, float left, float right) {
            const float lineTop = lineY + top;
            const float values[] = {left, right, lineTop, width};
            for (float value : values) {
                if (!std::isfinite(value))
                    return;
            }
            painter.paint(left + halfStroke, lineTop, right - halfStroke, lineTop + width);
        });
    }
}
