// The maximum over a sliding window along a line of pixels, at a cost
// that does not depend on the window's width (van Herk / Gil-Werman: the
// line is cut into blocks of the window's width, and every window is the
// union of the tail of one block and the head of the next).
#ifndef FILTER_RUNNING_MAXIMUM_H
#define FILTER_RUNNING_MAXIMUM_H

#include <cstddef>

// Replaces each of `count` positions, `stride` bytes apart from `first`
// and `lanes` bytes wide, by the maximum over the positions from `radius`
// before it to `radius` after it (those outside the line take no part),
// lane by lane; only lanes l with writeChannel[l % 4] are written. The
// two scratch areas hold count x lanes bytes each.
void filterRunningMaximum(unsigned char* first, size_t stride, int count, int lanes,
                          long long radius, const bool writeChannel[4], unsigned char* prefix,
                          unsigned char* suffix);

#endif // FILTER_RUNNING_MAXIMUM_H
