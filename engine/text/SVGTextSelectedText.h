// The characters a text selection covers: its start and end ordered and
// clamped to the text (an end standing for the end of the text becomes
// its length), or nothing for a selection marked as showing nothing.
#ifndef SVG_TEXT_SELECTED_TEXT_H
#define SVG_TEXT_SELECTED_TEXT_H

#include <cstdint>

class SVGSelectionData;
class SVGTextSelectionData;

struct SVGTextSelectedRange {
    // Half-open, 0 <= first <= end <= the text length.
    int32_t first = 0;
    int32_t end = 0;
    // The selection was made backwards (its moving end comes first).
    bool backwards = false;
};

// The text selection of the data, or null for another kind.
const SVGTextSelectionData* SVGTextSelectionOf(const SVGSelectionData* selection);
// False for no text selection and for one marked as showing nothing; an
// empty range otherwise answers true with first == end.
bool SVGTextSelectedRangeOf(const SVGSelectionData* selection, int32_t textLength,
                            SVGTextSelectedRange& range);

#endif // SVG_TEXT_SELECTED_TEXT_H
