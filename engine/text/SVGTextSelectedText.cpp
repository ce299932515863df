// Reading a text selection out: the characters it covers, as a string or
// on the clipboard.
#include "SVGTextSelectedText.h"

#include <algorithm>

#include "SVGDrawTextContainerElement.h"
#include "SVGTextSelectionData.h"
#include "SystemClipboard.h"
#include "XPUString.h"

const SVGTextSelectionData* SVGTextSelectionOf(const SVGSelectionData* selection)
{
    // A null selection comes out as null too, as dynamic_cast passes null through, so callers need
    // only test the result.
    return dynamic_cast<const SVGTextSelectionData*>(selection);
}

bool SVGTextSelectedRangeOf(const SVGSelectionData* selection, int32_t textLength,
                            SVGTextSelectedRange& range)
{
    const SVGTextSelectionData* text = SVGTextSelectionOf(selection);
    if (!text || text->getEnd() == SVGTextSelectionData::kNoSelection)
        return false;
    const int32_t start = text->getStart();
    const int32_t end = text->getEnd();
    range.backwards = start > end;
    // Clamping the end from range.first keeps first <= end: a start of 9 and an end of 4 in a text
    // of 6 give backwards, first 4, end 6. A negative length counts as 0.
    range.first = std::clamp(std::min(start, end), 0, std::max(textLength, 0));
    range.end = std::clamp(std::max(start, end), range.first, std::max(textLength, 0));
    return true;
}

bool SVGDrawTextContainerElement::getSelectedText(XPUString& text,
                                                  SVGSelectionData* selection) const
{
    const int32_t length = int32_t(m_text.unicodeLength());
    SVGTextSelectedRange range;
    if (length == 0 || !SVGTextSelectedRangeOf(selection, length, range))
        return false;
    // An empty range gets this far too and answers true, with zero characters asked for.
    text = m_text.unicodeSubstr(range.first, range.end - range.first);
    return true;
}

void SVGDrawTextContainerElement::copyToClipboard(SystemClipboard* clipboard,
                                                  SVGSelectionData* selection) const
{
    XPUString text;
    // When there is no text selection to read, the clipboard keeps what it holds.
    if (!clipboard || !getSelectedText(text, selection))
        return;
    clipboard->setText(text.utf8_str(), text.size());
}

bool SVGDrawTextContainerElement::isTextSelected(SVGSelectionData* selection) const
{
    const SVGTextSelectionData* text = SVGTextSelectionOf(selection);
    // Reads the ends as stored, neither ordered nor clamped, so a selection made in either
    // direction counts, while two equal ends do not.
    return text && text->getStart() >= 0 && text->getEnd() >= 0
        && text->getStart() != text->getEnd() && m_text.unicodeLength() != 0;
}
