// Final glyph locations of a laid-out text. Layout leaves glyphs on a
// text path at their distance along the path; here they move onto the
// path and their spans turn with it. Every span then learns its origin
// (its first glyph), its ink box around that origin and its pen end
// relative to it; drawing, hit testing and bounds work from those.
#include <algorithm>
#include <cmath>

#include "SVGDrawPathElement.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGMeasuredPath.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextPathLookup.h"
#include "SVGTextRecord.h"
#include "SVGTextStrokeWidth.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// What an ink box starts from before any glyph widens it.
constexpr float kNoInk = 1e30f;

// The measured path of the textPath a span stands in, looked up again
// only when the span's textPath changes.
class TextPathTracker {
public:
    const SVGMeasuredPath* pathFor(SVGGenericTextSpan* span)
    {
        SVGGenericTextSpan* textPath = SVGTextPathLookup::enclosingTextPath(span);
        if (textPath != m_textPath) {
            m_textPath = textPath;
            SVGDrawPathElement* element =
                textPath ? SVGTextPathLookup::pathOf(textPath->getSVGElementImpl()) : nullptr;
            m_path = element ? element->getMeasuredPath() : nullptr;
        }
        return m_path;
    }

private:
    SVGGenericTextSpan* m_textPath = nullptr;
    const SVGMeasuredPath* m_path = nullptr;
};

// A glyph's place on the path: its middle at its distance along the path
// plus half its advance, moved across the path by its offset from the
// line. False when the middle lies off the path, or where the path has no
// direction to turn the glyph by (a path of zero length): such a glyph
// cannot be placed.
bool placeOnPath(const SVGMeasuredPath& path, bool vertical, const SVGExtraGlyphInfo& glyph,
                 float& x, float& y, double& angle)
{
    const double advance = vertical ? glyph.advanceY : glyph.advanceX;
    const double along = (vertical ? glyph.y : glyph.x) + advance / 2;
    const double across = vertical ? glyph.x : glyph.y;
    float px = 0, py = 0, tx = 0, ty = 0;
    if (!path.calcPoint(float(along), &px, &py, &tx, &ty))
        return false;
    const double length = std::hypot(double(tx), double(ty));
    if (!(length > 0) || !std::isfinite(length))
        return false;
    // The offset across the line turns with the path: the page's y for
    // horizontal text, its x (the path's direction turned back a quarter)
    // for vertical text.
    const double normalX = vertical ? ty : -ty;
    const double normalY = vertical ? -tx : tx;
    const double placedX = px + (normalX * across - tx * advance / 2) / length;
    const double placedY = py + (normalY * across - ty * advance / 2) / length;
    if (!std::isfinite(placedX) || !std::isfinite(placedY))
        return false;
    x = float(placedX);
    y = float(placedY);
    angle = std::atan2(double(ty), double(tx)) * kDegreesPerRadian - (vertical ? 90 : 0);
    return true;
}

// Places the span's glyphs and fills in its origin, ink box and pen end.
void locateSpan(SVGTextDrawRecord& record, SVGTextSpanRecord& span, const SVGMeasuredPath* path,
                float halfStroke)
{
    const int32_t first = std::max(0, std::min(span.firstGlyph, record.glyphCount));
    const int32_t end = std::max(first, std::min(span.endGlyph, record.glyphCount));
    float minX = kNoInk, minY = kNoInk, maxX = -kNoInk, maxY = -kNoInk;
    for (int32_t g = first; g < end; ++g) {
        const SVGExtraGlyphInfo glyph = record.extraGlyphInfo(g);
        float x = glyph.x;
        float y = glyph.y;
        if (path && !span.hidden) {
            double angle = 0;
            if (!placeOnPath(*path, record.vertical, glyph, x, y, angle))
                span.hidden = 1;
            else if (g == first)
                // A span turns as one: by the path's angle at its first
                // glyph.
                span.rotation = float(span.rotation + angle);
        }
        record.strikes[g].x = x;
        record.strikes[g].y = y;
        if (g == first) {
            span.originX = x;
            span.originY = y;
        }
        if (record.glyphInkBoxes) {
            const SVGGlyphInkBox& ink = record.glyphInkBoxes[g];
            const float dx = x - span.originX;
            const float dy = y - span.originY;
            minX = std::min(minX, ink.minX + dx);
            minY = std::min(minY, ink.minY + dy);
            maxX = std::max(maxX, ink.maxX + dx);
            maxY = std::max(maxY, ink.maxY + dy);
        }
    }
    // Without any ink the box is the origin itself, not an inverted one
    // that would reach across the whole plane.
    if (!(minX <= maxX) || !(minY <= maxY))
        minX = minY = maxX = maxY = 0;
    span.inkMinX = minX - halfStroke;
    span.inkMinY = minY - halfStroke;
    span.inkMaxX = maxX + halfStroke;
    span.inkMaxY = maxY + halfStroke;
    span.penEndX -= span.originX;
    span.penEndY -= span.originY;
}

} // namespace

void SVGDrawTextContainerElement::calculateLocations(SVGPort* port, SVGTextDrawRecord* record,
                                                     CTextParentTree& tree)
{
    if (!record || record->spanRecords.count() == 0 || m_text.unicodeLength() == 0)
        return;
    // Text belongs to a document shown by a host; without one there is
    // nothing to place it for.
    if (!getSVGContext()) {
        m_text = XPUString();
        return;
    }
    TextPathTracker paths;
    SVGGenericTextSpan* element = nullptr;
    const SVGMeasuredPath* path = nullptr;
    float halfStroke = 0;
    for (int32_t i = 0; i < record->spanRecords.count(); ++i) {
        SVGTextSpanRecord& span = record->spanRecords[i];
        if (i == 0 || span.span != element) {
            element = span.span;
            path = paths.pathFor(element);
            const CParentLink* link =
                element ? tree.elementLink(element->getElementIndex()) : nullptr;
            halfStroke = SVGTextHalfStrokeWidth(
                element ? element->getSVGElementImpl() : nullptr, port, link);
        }
        locateSpan(*record, span, path, halfStroke);
    }
}
