// Find-text support: the text element searches its laid-out characters.
#include "SVGDrawTextContainerElement.h"

#include "SVGTextDrawRecord.h"

namespace {

// Searches the element's laid-out text for a pattern, forwards or backwards from the caller's
// position, and writes back where the match begins. Hidden elements and empty text or patterns
// give no match, and on failure the position stays as it was.
const unsigned int kFindBackwards = 1;
const unsigned int kFindMatchCase = 2;
const unsigned int kFindWholeWords = 4;

// Positions outside the text count as no word character, so a match at either end can still be a
// whole word.
bool isWordCharAt(const XPUString& text, int index, int length)
{
    return index >= 0 && index < length && XPUString::isWordChar(text.at(index));
}

} // namespace

bool SVGDrawTextContainerElement::findNext(SVGPort*, const XPUString& pattern, unsigned int flags,
                                           int* position)
{
    if (!position || pattern.unicodeLength() == 0)
        return false;
    if (getDisplay(nullptr) == kSVGDisplayNone || getVisibility(nullptr) != kSVGVisibilityVisible)
        return false;
    // Text that was never drawn has not been laid out yet.
    if (m_text.unicodeLength() == 0 && m_textType == kSVGTextTypeText && !m_drawRecord) {
        // The record is wanted for its effect on m_text, which is read only afterwards; it is
        // deleted only if this call made it.
        bool made = false;
        SVGTextDrawRecord* record = createTemporaryDrawRecord(made);
        if (made)
            delete record;
    }
    XPUString text = m_text;
    const int length = static_cast<int>(text.unicodeLength());
    if (length == 0)
        return false;
    if (!(flags & kFindMatchCase))
        text.inplace_lowercase();
    const bool backwards = (flags & kFindBackwards) != 0;
    const int patternLength = static_cast<int>(pattern.unicodeLength());
    int at = *position;
    // A backwards search still looks at the text's first character.
    while (backwards ? at >= 0 : at < length) {
        const int found = text.find(pattern, at, backwards);
        if (found < 0)
            return false;
        if ((flags & kFindWholeWords)
            && (isWordCharAt(text, found - 1, length)
                || isWordCharAt(text, found + patternLength, length))) {
            // Searching "cart art" for "art" from 0 finds 1, which the c before it rules out; the
            // search resumes at 2 and finds 5.
            at = backwards ? found - 1 : found + 1;
            continue;
        }
        *position = found;
        return true;
    }
    return false;
}
