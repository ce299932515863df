// Copies the laid-out spans of a text into its draw record.
#ifndef SVG_TEXT_RUN_COPY_H
#define SVG_TEXT_RUN_COPY_H

class SVGTLAccumulator;
class SVGTextDrawRecord;
class TLSpanList;

namespace SVGTextRunCopy {

// One span record per span with glyphs, and the glyphs' strikes (their
// placements), advances, ink boxes and, when any glyph is shifted, shifts.
// The spans are deleted, and the accumulator's position adjustments freed
// once read. False when the record cannot hold the text; the spans left
// are then the caller's to delete.
bool copyIntoRecord(TLSpanList& spans, SVGTextDrawRecord& record, SVGTLAccumulator& accumulator,
                    int characterCount);

} // namespace SVGTextRunCopy

#endif // SVG_TEXT_RUN_COPY_H
