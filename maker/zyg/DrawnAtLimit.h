// What libZyg drew at one of its limits rather than as asked: a dashed
// stroke whose dashes in the region drawn would take more work than
// allowed is drawn as a solid line of their average coverage. The client
// hears of it from the next port it asks for an error (GetBrixError),
// which it does after every drawing call: once for each such drawing.
#ifndef ZYG_DRAWN_AT_LIMIT_H
#define ZYG_DRAWN_AT_LIMIT_H

namespace zyg {

void noteDrawnAtLimit();
// Whether something was drawn at a limit since this last answered true.
bool takeDrawnAtLimit();

} // namespace zyg

#endif // ZYG_DRAWN_AT_LIMIT_H
