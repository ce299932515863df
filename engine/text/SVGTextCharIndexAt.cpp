// Which character lies at a point of laid-out text: in exact mode the
// character whose glyph holds the point, in nearest mode the caret
// position closest to it (past a glyph's middle counts as after it), as
// the mouse selection wants.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ParentLinksScope.h"
#include "SVGTextCharacterRange.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

const double kRadiansPerDegree = 3.141592653589793 / 180.0;

// How far a value lies outside [0, extent]; 0 inside.
double outside(double value, double extent)
{
    if (value < 0)
        return -value;
    return value > extent ? value - extent : 0;
}

// The distance along the line to a glyph of `extent` at `along`: outside
// it the distance to it; inside 0 in exact mode, the distance to the
// nearer edge in nearest mode.
double alongDistance(double along, double extent, bool nearest)
{
    const double away = outside(along, extent);
    if (away > 0 || !nearest)
        return away;
    return std::min(along, extent - along);
}

} // namespace

int32_t SVGDrawTextContainerElement::getCharIndexAt(const SVGTextDrawRecord* record, bool nearest,
                                                    float x, float y) const
{
    const SVGTextCharacterRange range(this, record);
    if (!range.valid() || !std::isfinite(x) || !std::isfinite(y))
        return -1;
    const SVGTextDrawRecord& laidOut = *range.record();
    const bool vertical = laidOut.vertical;
    double best = 1e30;
    int64_t answer = -1;
    for (int32_t index = range.firstSpan(); index < range.stopSpan(); ++index) {
        const SVGTextSpanRecord& span = laidOut.spanRecords[index];
        const int64_t glyphs = int64_t(span.endGlyph) - span.firstGlyph;
        const int64_t characters = int64_t(span.endChar) - span.firstChar;
        if (span.hidden || glyphs <= 0 || characters <= 0 || span.firstGlyph < 0
            || span.endGlyph > laidOut.glyphCount || !laidOut.glyphAdvances)
            continue;
        const bool rtl = (span.bidiLevel & 1) != 0;
        if (glyphs == 1) {
            // One glyph for the span (a ligature, a glyph on a path, a
            // rotated glyph): the point in the span's own frame against its
            // ink box, the characters spread evenly along it.
            const double angle = double(span.rotation) * kRadiansPerDegree;
            const double px = double(x) - span.originX;
            const double py = double(y) - span.originY;
            const double rx = px * std::cos(angle) + py * std::sin(angle);
            const double ry = -px * std::sin(angle) + py * std::cos(angle);
            double along = rx - span.inkMinX;
            double across = ry - span.inkMinY;
            double alongExtent = double(span.inkMaxX) - span.inkMinX;
            double acrossExtent = double(span.inkMaxY) - span.inkMinY;
            if (vertical) {
                std::swap(along, across);
                std::swap(alongExtent, acrossExtent);
            }
            alongExtent = std::max(alongExtent, 0.0);
            acrossExtent = std::max(acrossExtent, 0.0);
            // A box without length along the line is passed at once.
            double fraction = along <= 0 ? 0 : 1;
            if (alongExtent > 0)
                fraction = std::clamp(along / alongExtent, 0.0, 1.0);
            if (rtl)
                fraction = 1 - fraction;
            const double offset = fraction * double(characters);
            int64_t candidate = span.firstChar + int64_t(nearest ? std::floor(offset + 0.5) : offset);
            if (!nearest)
                candidate = std::min<int64_t>(candidate, span.endChar - 1);
            const double distance = std::hypot(outside(across, acrossExtent),
                                               alongDistance(along, alongExtent, nearest));
            if (!std::isfinite(distance))
                continue;
            if (!nearest && distance == 0)
                return int32_t(candidate);
            if (nearest && distance < best) {
                best = distance;
                answer = candidate;
            }
            continue;
        }
        const double acrossStart = vertical ? double(span.inkMinX) + span.originX
                                            : double(span.inkMinY) + span.originY;
        const double acrossExtent = std::max(
            0.0, vertical ? double(span.inkMaxX) - span.inkMinX : double(span.inkMaxY) - span.inkMinY);
        const double across = outside((vertical ? double(x) : double(y)) - acrossStart, acrossExtent);
        const double lineEnd = vertical ? double(span.inkMaxY) + span.originY
                                        : double(span.inkMaxX) + span.originX;
        for (int64_t i = 0; i < glyphs; ++i) {
            const SVGExtraGlyphInfo glyph = laidOut.extraGlyphInfo(span.firstGlyph + i);
            const double position = vertical ? glyph.y : glyph.x;
            const double along = (vertical ? double(y) : double(x)) - position;
            // A glyph reaches to the next one in reading order (the
            // previous one in the record for right-to-left text), the last
            // to the end of the span's ink.
            const int64_t neighbour = rtl ? i - 1 : i + 1;
            double next = lineEnd;
            if (neighbour >= 0 && neighbour < glyphs) {
                const SVGExtraGlyphInfo other = laidOut.extraGlyphInfo(span.firstGlyph + neighbour);
                next = vertical ? other.y : other.x;
            }
            const double extent = std::max(0.0, next - position);
            int64_t candidate = span.firstChar + std::min(i, characters - 1);
            if (nearest) {
                const bool pastMiddle = along > extent / 2;
                if (pastMiddle != rtl)
                    candidate = std::min<int64_t>(candidate + 1, span.endChar);
            }
            const double distance = std::hypot(across, alongDistance(along, extent, nearest));
            if (!std::isfinite(distance))
                continue;
            if (!nearest && distance == 0)
                return int32_t(candidate);
            if (nearest && distance < best) {
                best = distance;
                answer = candidate;
            }
        }
    }
    return int32_t(answer);
}

int32_t SVGDrawTextContainerElement::hitCharIndex(SVGPort* port, float x, float y,
                                                  SVGTextUDirectoryEntry* entry)
{
    SVGTextDrawRecord* record = entry ? entry->getDrawRecord() : m_drawRecord;
    std::unique_ptr<SVGTextDrawRecord> temporary;
    if (!record && port) {
        const CParentLink* link = textParentLink(port);
        const ParentLinksScope chain(port, link, link);
        CTextParentTree tree;
        temporary.reset(createDrawRecord(port, tree, link));
        record = temporary.get();
    }
    const int32_t index = getCharIndexAt(record, true, x, y);
    return std::max(index, 0);
}
