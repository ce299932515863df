/*
 * Copies, saves, outlines and shifts pixels without knowing how a concrete buffer stores them. An
 * operation describes the rectangle it wants, lets checkOut clip it and supply address, row length
 * and format, edits the bytes, and ends with checkIn, telling whether they changed. After a
 * checkout the code must use the clipped rectangle, not the requested numbers. Both outline styles
 * share one pixel walk, and save and restore form a pair in which restore consumes the copy.
 */
#include "BaseOffscreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MemoryOffscreen.h"

namespace {

uint8_t* pixelAt(const SVGOffscreenRect& rect, int pixelSize, int column, int row)
{
    // Column and row count from the checked-out rectangle's first pixel, not from the buffer's
    // origin. With 3-byte pixels and 16-byte rows, column 2 of row 1 lies 16 + 6 = 22 bytes in.
    return rect.data + static_cast<ptrdiff_t>(row) * rect.byteWidth + static_cast<ptrdiff_t>(column) * pixelSize;
}

} // namespace

// No pixel may be visited twice, because a second inversion would cancel the first. The horizontal
// edges therefore leave out the end columns, which belong to the row loop.
template <typename Visit>
void BaseOffscreen::forEachOutlinePixel(const SVGOffscreenRect& rect, int pixelSize, Visit visit)
{
    const int right = rect.width - 1;
    const int bottom = rect.height - 1;
    for (int column = 1; column < right; ++column) {
        visit(pixelAt(rect, pixelSize, column, 0));
        // A rectangle one row high has one row, visited once.
        if (bottom > 0)
            visit(pixelAt(rect, pixelSize, column, bottom));
    }
    for (int row = 0; row < bottom || (row == 0 && bottom == 0); ++row) {
        visit(pixelAt(rect, pixelSize, 0, row));
        // A rectangle one pixel wide has the same column on both sides, so it is visited once.
        if (right > 0)
            visit(pixelAt(rect, pixelSize, right, row));
    }
}

bool BaseOffscreen::blit(int x, int y, BaseOffscreen* source, int sx, int sy, int width, int height)
{
    if (!source)
        return false;
    SVGOffscreenRect from = offscreenRect(sx, sy, width, height);
    if (!source->checkOut(from, kOffscreenCopy))
        return false;
    SVGOffscreenRect to = offscreenRect(x, y, width, height);
    if (!checkOut(to, kOffscreenKeep)) {
        // A checkout that succeeded has to be checked in even when the other one fails.
        source->checkIn(from, false);
        return false;
    }
    // Copying between formats would mix up bytes, or overrun rows of
    // different pixel sizes.
    const bool sameFormat = std::strcmp(from.format, to.format) == 0;
    if (sameFormat) {
        // The part of the requested rectangle that both checkouts kept,
        // relative to the requested rectangle.
        const int left = std::max(from.x - sx, to.x - x);
        const int top = std::max(from.y - sy, to.y - y);
        const int right = std::min(from.x - sx + from.width, to.x - x + to.width);
        const int bottom = std::min(from.y - sy + from.height, to.y - y + to.height);
        const int pixelSize = pixelSizeOf(to.format);
        // Example: sx = -2 and width 10 on a source starting at 0 give from.x = 0 and from.width =
        // 8, so left is 2 and right at most 10. No overlap copies nothing but still counts as
        // success.
        if (right > left && bottom > top) {
            const size_t rowBytes = static_cast<size_t>(right - left) * static_cast<size_t>(pixelSize);
            // Rows of one buffer may overlap: copy them in the order that
            // reads every row before it is written.
            const bool upward = source == this && sy + top < y + top;
            for (int i = 0; i < bottom - top; ++i) {
                const int row = top + (upward ? bottom - top - 1 - i : i);
                std::memmove(pixelAt(to, pixelSize, left - (to.x - x), row - (to.y - y)),
                             pixelAt(from, pixelSize, left - (from.x - sx), row - (from.y - sy)), rowBytes);
            }
        }
    }
    source->checkIn(from, false);
    checkIn(to, sameFormat);
    return sameFormat;
}

BaseOffscreen* BaseOffscreen::save(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    SVGOffscreenRect rect = offscreenRect(x, y, width, height);
    if (!checkOut(rect, kOffscreenCopy))
        return nullptr;
    // The copy is made from the clipped rectangle, so it may be smaller than what was asked for.
    // The caller owns it until restore takes it.
    auto* copy = new MemoryOffscreen(rect, false);
    checkIn(rect, false);
    if (copy->getWidth() <= 0) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void BaseOffscreen::restore(BaseOffscreen* saved)
{
    if (!saved)
        return;
    // The copy keeps the coordinates of the buffer it came from, so the same position serves as
    // source and destination.
    blit(saved->getX(), saved->getY(), saved, saved->getX(), saved->getY(), saved->getWidth(), saved->getHeight());
    delete saved;
}

void BaseOffscreen::drawZoomRectWithXOR(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    SVGOffscreenRect rect = offscreenRect(x, y, width + 1, height + 1);
    if (!checkOut(rect, kOffscreenCopy))
        return;
    const int pixelSize = pixelSizeOf(rect.format);
    // Only colour bytes are inverted: "XRGB" starts at byte 1, "BGRX" and "BGR" at byte 0.
    // Four-byte formats without an X are left alone.
    if (pixelSize == 3 || std::strchr(rect.format, 'X')) {
        const int first = rect.format[0] == 'X' ? 1 : 0;
        forEachOutlinePixel(rect, pixelSize, [first](uint8_t* pixel) {
            for (int i = first; i < first + 3; ++i)
                pixel[i] = static_cast<uint8_t>(~pixel[i]);
        });
    }
    checkIn(rect, true);
}

void BaseOffscreen::drawZoomRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    SVGOffscreenRect rect = offscreenRect(x, y, width + 1, height + 1);
    if (!checkOut(rect, kOffscreenCopy))
        return;
    if (pixelSizeOf(rect.format) == 4 && formatHasAlpha(rect.format)) {
        static const uint8_t alphaFirst[4] = {255, 0, 0, 0};
        static const uint8_t alphaLast[4] = {0, 0, 0, 255};
        // The opaque byte goes where the format has its alpha: first for a name starting with A,
        // otherwise last.
        const uint8_t* black = rect.format[0] == 'A' ? alphaFirst : alphaLast;
        forEachOutlinePixel(rect, 4, [black](uint8_t* pixel) { std::memcpy(pixel, black, 4); });
    }
    checkIn(rect, true);
}

void BaseOffscreen::scroll(int dx, int dy)
{
    const int width = getWidth();
    const int height = getHeight();
    // A shift by the full width or height would leave no pixel to keep, so nothing is moved.
    if ((dx == 0 && dy == 0) || std::abs(dx) >= width || std::abs(dy) >= height)
        return;
    SVGOffscreenRect rect = offscreenRect(getX(), getY(), width, height);
    if (!checkOut(rect, kOffscreenKeep))
        return;
    const int pixelSize = pixelSizeOf(rect.format);
    const size_t rowBytes = static_cast<size_t>(rect.width - std::abs(dx)) * static_cast<size_t>(pixelSize);
    // With dx = -3 and a width of 10, seven pixels per row move from column 3 to column 0. With dy
    // = 2 and a height of 5, rows 4, 3, 2 are filled from rows 2, 1, 0.
    const int fromColumn = std::max(0, -dx);
    const int toColumn = std::max(0, dx);
    const int rows = rect.height - std::abs(dy);
    for (int i = 0; i < rows; ++i) {
        // Bottom-up when moving down, so no row is overwritten before it
        // is read; within a row memmove handles the overlap.
        const int toRow = dy >= 0 ? rect.height - 1 - i : i;
        std::memmove(pixelAt(rect, pixelSize, toColumn, toRow), pixelAt(rect, pixelSize, fromColumn, toRow - dy),
                     rowBytes);
    }
    checkIn(rect, true);
}
