#include "FilterRunningMaximum.h"

#include <algorithm>
#include <cstring>

void filterRunningMaximum(unsigned char* first, size_t stride, int count, int lanes,
                          long long radius, const bool writeChannel[4], unsigned char* prefix,
                          unsigned char* suffix)
{
    if (!first || count <= 0 || lanes <= 0 || radius <= 0)
        return;
    // A window wider than the line covers all of it.
    const long long r = std::min<long long>(radius, count);
    const long long block = 2 * r + 1;
    const size_t width = size_t(lanes);

    // Maxima from each block's start, and up to each block's end (the
    // line's end closes the last block).
    for (int i = 0; i < count; ++i) {
        const unsigned char* source = first + stride * size_t(i);
        unsigned char* head = prefix + width * size_t(i);
        if (i % block == 0) {
            std::memcpy(head, source, width);
            continue;
        }
        const unsigned char* before = head - width;
        for (size_t l = 0; l < width; ++l)
            head[l] = std::max(before[l], source[l]);
    }
    for (int i = count - 1; i >= 0; --i) {
        const unsigned char* source = first + stride * size_t(i);
        unsigned char* tail = suffix + width * size_t(i);
        if (i == count - 1 || i % block == block - 1) {
            std::memcpy(tail, source, width);
            continue;
        }
        const unsigned char* after = tail + width;
        for (size_t l = 0; l < width; ++l)
            tail[l] = std::max(after[l], source[l]);
    }

    for (int i = 0; i < count; ++i) {
        const long long a = std::max<long long>(0, i - r);
        const long long b = std::min<long long>(count - 1, i + r);
        unsigned char* out = first + stride * size_t(i);
        const unsigned char* tail = suffix + width * size_t(a);
        const unsigned char* head = prefix + width * size_t(b);
        if (a / block == b / block) {
            // One block: the window starts at its start (cut by the
            // line's start) or ends at its end (cut by the line's end).
            const unsigned char* whole = a % block == 0 ? head : tail;
            for (size_t l = 0; l < width; ++l) {
                if (writeChannel[l & 3])
                    out[l] = whole[l];
            }
            continue;
        }
        for (size_t l = 0; l < width; ++l) {
            if (writeChannel[l & 3])
                out[l] = std::max(tail[l], head[l]);
        }
    }
}
