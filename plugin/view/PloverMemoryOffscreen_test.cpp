// Memory buffers and the operations every buffer has: checkouts, copies,
// the zoom outline and scrolling, each compared with a plain reference.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseOffscreenFactory.h"
#include "MemoryOffscreen.h"

namespace {

// A buffer whose every byte differs from its neighbours.
std::unique_ptr<MemoryOffscreen> patterned(int width, int height, const char* format)
{
    auto buffer = std::make_unique<MemoryOffscreen>(0, 0, width, height, format);
    const SVGOffscreenRect* all = buffer->getOffscreenRect();
    // The value wraps at 256. As 7 is odd, it repeats only after 256 bytes, so pixels taken from a
    // wrong place nearby show up.
    for (int i = 0; i < all->byteWidth * all->height; ++i)
        all->data[i] = static_cast<uint8_t>(i * 7 + 1);
    return buffer;
}

// Takes the padding at the row ends too, so comparing two results also catches writes past the
// last pixel of a row.
std::vector<uint8_t> bytesOf(const MemoryOffscreen& buffer)
{
    const SVGOffscreenRect* all = buffer.getOffscreenRect();
    return std::vector<uint8_t>(all->data, all->data + all->byteWidth * all->height);
}

// Here x and y count from the buffer's first pixel, not from the position that getX() and getY()
// give.
const uint8_t* pixel(const MemoryOffscreen& buffer, int x, int y)
{
    const SVGOffscreenRect* all = buffer.getOffscreenRect();
    return all->data + y * all->byteWidth + x * buffer.getPixelSize();
}

TEST(MemoryOffscreen, RowsAreRoundedToFourPixels)
{
    // Five BGR pixels take the room of 8, so 8 × 3 = 24 bytes, and one BGRA pixel takes the room
    // of 4, so 16. Widths of 4 and 8 need no padding.
    const struct {
        int width;
        const char* format;
        int byteWidth;
    } rows[] = {{5, "BGR", 24}, {4, "BGR", 12}, {1, "BGRA", 16}, {8, "XRGB", 32}};
    for (const auto& row : rows) {
        MemoryOffscreen buffer(0, 0, row.width, 2, row.format);
        EXPECT_EQ(row.byteWidth, buffer.getByteWidth()) << row.width << row.format;
        EXPECT_EQ(std::string(row.format).find('A') != std::string::npos, buffer.isTransparent());
    }
}

TEST(MemoryOffscreen, SizesItCannotHoldMakeNoBuffer)
{
    BaseOffscreenFactory* factory = BaseOffscreenFactory::defaultFactory();
    // 32768 is one more than the largest side. The factory has to answer null here, not hand out
    // an empty buffer.
    for (const auto& size : {std::pair<int, int>{32768, 1}, {1, 40000}, {0, 5}, {5, -1}, {-3, 4}}) {
        EXPECT_EQ(nullptr, factory->createOffscreen(0, 0, size.first, size.second)) << size.first << "x" << size.second;
    }
    // A constructor cannot return null, so a refused format shows only when a checkout fails.
    MemoryOffscreen wrongFormat(0, 0, 4, 4, "BGRAX");
    SVGOffscreenRect rect{0, 0, 4, 4};
    EXPECT_FALSE(wrongFormat.checkOut(rect, kOffscreenKeep));
    std::unique_ptr<BaseOffscreen> made(factory->createOffscreen(3, 4, 10, 2));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(3, made->getPixelSize());
    EXPECT_EQ(3, made->getX());
}

TEST(MemoryOffscreen, CheckoutsAreClippedAndEraseByFormat)
{
    const struct {
        const char* format;
        uint8_t erased;
    } rows[] = {{"BGRA", 0}, {"ARGB", 0}, {"BGRX", 255}, {"XRGB", 255}, {"BGR", 255}};
    for (const auto& row : rows) {
        MemoryOffscreen buffer(10, 20, 4, 3, row.format);
        // Asks for x 8..11 and y 21..25 of a buffer that covers x 10..13 and y 20..22. What they
        // share is 2 × 2 pixels from (10, 21), which is the first pixel of the buffer's second
        // row.
        SVGOffscreenRect rect{8, 21, 4, 5};
        ASSERT_TRUE(buffer.checkOut(rect, kOffscreenErase));
        EXPECT_EQ(10, rect.x);
        EXPECT_EQ(21, rect.y);
        EXPECT_EQ(2, rect.width);
        EXPECT_EQ(2, rect.height);
        EXPECT_STREQ(row.format, rect.format);
        EXPECT_EQ(pixel(buffer, 0, 1), rect.data);
        EXPECT_EQ(row.erased, rect.data[0]) << row.format;
        buffer.checkIn(rect, true);
        EXPECT_EQ(nullptr, rect.data);
    }
    MemoryOffscreen buffer(0, 0, 4, 4, "BGR");
    // Column 4 is the first one past the buffer. Left and right both come out as 4, so touching
    // edges do not count as an overlap.
    SVGOffscreenRect outside{4, 0, 2, 2};
    EXPECT_FALSE(buffer.checkOut(outside, kOffscreenKeep));
    EXPECT_EQ(nullptr, outside.data);
}

TEST(MemoryOffscreen, OverlappingScrollsMatchAPlainMove)
{
    // The signs put the source on different sides of its target. A scroll that walks the rows or
    // pixels in the wrong order would read some it has already overwritten.
    for (const auto& move : {std::pair<int, int>{3, -2}, {-2, 3}, {0, 1}, {-1, -1}}) {
        auto buffer = patterned(7, 6, "BGR");
        const std::vector<uint8_t> before = bytesOf(*buffer);
        buffer->scroll(move.first, move.second);
        const int byteWidth = buffer->getByteWidth();
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                const int fromX = x - move.first;
                const int fromY = y - move.second;
                const bool covered = fromX >= 0 && fromX < 7 && fromY >= 0 && fromY < 6;
                // A pixel whose source lies outside the buffer keeps its old bytes, as scrolling
                // does not clear the strip it uncovers. With a move of (3, -2), pixel (0, 0) would
                // come from (-3, 2) and so stays.
                const int from = covered ? fromY * byteWidth + fromX * 3 : y * byteWidth + x * 3;
                EXPECT_EQ(0, std::memcmp(&before[from], pixel(*buffer, x, y), 3))
                    << move.first << "," << move.second << " at " << x << "," << y;
            }
        }
    }
    auto buffer = patterned(4, 4, "BGR");
    const std::vector<uint8_t> before = bytesOf(*buffer);
    // A move by the full width or height leaves no pixel with a source inside the buffer, so
    // nothing may change.
    buffer->scroll(4, 0);
    buffer->scroll(0, -4);
    EXPECT_EQ(before, bytesOf(*buffer));
}

TEST(MemoryOffscreen, TheInvertedOutlineTwiceRestoresTheBytes)
{
    for (const char* format : {"BGR", "BGRX", "XRGB"}) {
        auto buffer = patterned(9, 8, format);
        const std::vector<uint8_t> before = bytesOf(*buffer);
        buffer->drawZoomRectWithXOR(1, 2, 5, 4);
        const int size = buffer->getPixelSize();
        // The unused byte comes first in XRGB and last in BGRX, so the three colour bytes start at
        // 1 or at 0. The unused byte must not be inverted.
        const int first = format[0] == 'X' ? 1 : 0;
        // The outline covers x 1..6, y 2..6; its two bottom corners stay.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 1 && x <= 6 && y >= 2 && y <= 6;
                const bool edge = x == 1 || x == 6 || y == 2 || y == 6;
                const bool corner = y == 6 && (x == 1 || x == 6);
                const bool drawn = inside && edge && !corner;
                const uint8_t* now = pixel(*buffer, x, y);
                // The pixel's distance from the start of the buffer finds the same pixel in the
                // saved bytes.
                const uint8_t* was = &before[now - buffer->getOffscreenRect()->data];
                for (int i = 0; i < size; ++i) {
                    const bool colour = i >= first && i < first + 3;
                    EXPECT_EQ(drawn && colour ? uint8_t(~was[i]) : was[i], now[i])
                        << format << " at " << x << "," << y << " byte " << i;
                }
            }
        }
        buffer->drawZoomRectWithXOR(1, 2, 5, 4);
        EXPECT_EQ(before, bytesOf(*buffer)) << format;
    }
    // With an alpha byte in the format, the inverted outline must leave the buffer alone.
    auto alpha = patterned(6, 6, "BGRA");
    const std::vector<uint8_t> before = bytesOf(*alpha);
    alpha->drawZoomRectWithXOR(0, 0, 3, 3);
    EXPECT_EQ(before, bytesOf(*alpha));
}

TEST(MemoryOffscreen, TheBlackOutlineIsOpaqueInTheAlphaByte)
{
    for (const auto& row : {std::pair<const char*, uint32_t>{"BGRA", 0xFF000000u}, {"ARGB", 0x000000FFu}}) {
        auto buffer = patterned(6, 6, row.first);
        buffer->drawZoomRect(1, 1, 3, 2);
        // Lists the value's bytes from the lowest up: 0xFF000000 becomes 0, 0, 0, 255 with alpha
        // last, as in BGRA, and 0x000000FF puts the 255 first, as in ARGB.
        const uint8_t expected[4] = {uint8_t(row.second), uint8_t(row.second >> 8), uint8_t(row.second >> 16),
                                     uint8_t(row.second >> 24)};
        // The rectangle runs over x 1..4 and y 1..3, so (2, 1) is on the top edge, (4, 2) on the
        // right edge and (2, 2) inside, where nothing is drawn.
        EXPECT_EQ(0, std::memcmp(expected, pixel(*buffer, 2, 1), 4)) << row.first;
        EXPECT_EQ(0, std::memcmp(expected, pixel(*buffer, 4, 2), 4)) << row.first;
        EXPECT_NE(0, std::memcmp(expected, pixel(*buffer, 2, 2), 4)) << row.first;
    }
    // The black outline is for formats with alpha; a BGR buffer has to stay as it was.
    auto opaque = patterned(6, 6, "BGR");
    const std::vector<uint8_t> before = bytesOf(*opaque);
    opaque->drawZoomRect(1, 1, 3, 2);
    EXPECT_EQ(before, bytesOf(*opaque));
}

TEST(MemoryOffscreen, SavedRectanglesGoBackWhereTheyCameFrom)
{
    auto buffer = patterned(8, 8, "BGRX");
    const std::vector<uint8_t> before = bytesOf(*buffer);
    // Five pixels from (6, 5) run past the 8 × 8 buffer, so 2 × 3 of them are saved.
    BaseOffscreen* saved = buffer->save(6, 5, 5, 5);
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(2, saved->getWidth());
    EXPECT_EQ(3, saved->getHeight());
    SVGOffscreenRect all{0, 0, 8, 8};
    // Erasing turns the whole buffer white, so the old bytes can come back only through restore().
    ASSERT_TRUE(buffer->checkOut(all, kOffscreenErase));
    buffer->checkIn(all, true);
    buffer->restore(saved);
    // Rows are 8 × 4 = 32 bytes long and the saved part is 2 pixels wide, hence the 8 bytes
    // compared in its first and last rows.
    EXPECT_EQ(0, std::memcmp(&before[5 * 32 + 6 * 4], pixel(*buffer, 6, 5), 8));
    EXPECT_EQ(0, std::memcmp(&before[7 * 32 + 6 * 4], pixel(*buffer, 6, 7), 8));
    EXPECT_EQ(nullptr, buffer->save(0, 0, 0, 4));
    EXPECT_EQ(nullptr, buffer->save(9, 9, 4, 4));

    // The formats differ, and a blit between them has to be refused.
    MemoryOffscreen other(0, 0, 4, 4, "BGR");
    EXPECT_FALSE(buffer->blit(0, 0, &other, 0, 0, 4, 4));
    // A copy within one buffer reads every row before writing it.
    auto shifted = patterned(5, 5, "BGR");
    const std::vector<uint8_t> original = bytesOf(*shifted);
    ASSERT_TRUE(shifted->blit(1, 1, shifted.get(), 0, 0, 4, 4));
    EXPECT_EQ(0, std::memcmp(&original[0], pixel(*shifted, 1, 1), 12));
    // Copying downwards in place would carry row 0 on from row to row, and row 4 would then hold
    // it instead of row 3.
    EXPECT_EQ(0, std::memcmp(&original[3 * 24], pixel(*shifted, 1, 4), 12));
}

} // namespace
