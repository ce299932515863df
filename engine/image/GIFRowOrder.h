// The order in which a GIF stores its rows: top to bottom, or for an
// interlaced image in four passes (every 8th row from row 0, every 8th from
// row 4, every 4th from row 2, every 2nd from row 1).
#ifndef GIF_ROW_ORDER_H
#define GIF_ROW_ORDER_H

#include <cstdint>

// Calls visit(row) for each row in file order until it answers non-zero,
// and answers that (0 when every row was visited).
template <typename Visit>
int32_t ForEachGIFRow(int32_t height, bool interlaced, Visit visit)
{
    struct Pass {
        int32_t start;
        int32_t step;
    };
    static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr Pass kTopToBottom[] = {{0, 1}};
    const Pass* passes = interlaced ? kInterlaced : kTopToBottom;
    const int passCount = interlaced ? 4 : 1;
    for (int pass = 0; pass < passCount; ++pass) {
        for (int32_t row = passes[pass].start; row < height; row += passes[pass].step) {
            if (int32_t result = visit(row))
                return result;
        }
    }
    return 0;
}

#endif // GIF_ROW_ORDER_H
