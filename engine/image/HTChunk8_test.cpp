// The transfer buffer and the stream callbacks that serve codecs from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HTChunk8.h"
#include "HTChunk8Stream.h"
#include "ImageCodes.h"
#include "ImageTestSupport.h"

namespace {

using imagetest::ChunkPtr;

// Storage is allocated at the first append, in whole multiples: 5000 bytes do not fit one block of
// 4096, so two are taken (8192), while exactly 4096 bytes take one and leave no slack.
TEST(HTChunk8, GrowsToMultiplesOfItsFirstAllocationThenOfItsStep)
{
    const std::vector<uint8_t> bytes(20000, 7);

    ChunkPtr buffer(HTChunk8_new(4096, 4096));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->data, nullptr);
    ASSERT_TRUE(HTChunk8_putb(buffer.get(), bytes.data(), 5000));
    EXPECT_EQ(buffer->capacity, 8192u);
    EXPECT_EQ(buffer->size, 5000u);

    ChunkPtr exact(HTChunk8_new(4096, 4096));
    ASSERT_TRUE(HTChunk8_putb(exact.get(), bytes.data(), 4096));
    EXPECT_EQ(exact->capacity, 4096u);

    // A first block larger than the usual first allocation (a transfer that
    // arrives whole), then growth in steps.
    ChunkPtr whole(HTChunk8_new(10000, 4096));
    ASSERT_TRUE(HTChunk8_putb(whole.get(), bytes.data(), 10000));
    EXPECT_EQ(whole->capacity, 10000u);
    ASSERT_TRUE(HTChunk8_putb(whole.get(), "abc", 3));
    // The needed size is what gets rounded: 10003 goes up to 3 * 4096 = 12288. Adding a step to
    // the old capacity would give 14096 instead.
    EXPECT_EQ(whole->capacity, 12288u);
    EXPECT_EQ(whole->size, 10003u);
    // The window spans the seam: two bytes of the first append at 9998 and 9999, then the three
    // new ones, so it shows that growth carried the old contents over.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole->data) + 9998, 5), std::string("\7\7abc"));
}

// A null source, a zero count and a null buffer all answer true, so false is left to mean that
// growth failed. None of them may trigger the first allocation either, which is why data is still
// null at the end.
TEST(HTChunk8, NothingToAppendChangesNothing)
{
    ChunkPtr buffer(HTChunk8_new(16, 16));
    EXPECT_TRUE(HTChunk8_putb(buffer.get(), nullptr, 5));
    EXPECT_TRUE(HTChunk8_putb(buffer.get(), "x", 0));
    EXPECT_TRUE(HTChunk8_putb(nullptr, "x", 1));
    EXPECT_EQ(buffer->size, 0u);
    EXPECT_EQ(buffer->data, nullptr);
    HTChunk8_delete(nullptr);
}

TEST(HTChunk8, ABufferThatCannotGrowKeepsItsBytes)
{
    ChunkPtr buffer(HTChunk8_new(16, 16));
    ASSERT_TRUE(HTChunk8_putb(buffer.get(), "keep", 4));
    // The address is kept because a failed growth must leave the old block in place, not merely
    // equal bytes in a new one.
    unsigned char* const before = buffer->data;
    // Neither request is satisfiable; the bytes are never read.
    EXPECT_FALSE(HTChunk8_putb(buffer.get(), "x", SIZE_MAX / 2));
    // This count overflows when added to the size: 4 + (SIZE_MAX - 2) wraps to 1, which would seem
    // to fit the 16 bytes already held. The SIZE_MAX / 2 request above does not wrap, so the two
    // reach the refusal by different routes.
    EXPECT_FALSE(HTChunk8_putb(buffer.get(), "x", SIZE_MAX - 2));
    EXPECT_EQ(buffer->data, before);
    EXPECT_EQ(buffer->size, 4u);
    EXPECT_EQ(buffer->capacity, 16u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer->data), 4), "keep");

    // The write callback reports it as a failure.
    EXPECT_EQ(HTChunk8_write("x", kImageStreamMode, SIZE_MAX / 2, buffer.get()), kImageErrorNoMemory);
    EXPECT_EQ(buffer->size, 4u);
}

TEST(HTChunk8Stream, ReadAndWriteTakeOnlyModeOne)
{
    ChunkPtr buffer = imagetest::chunkOf({1, 2, 3, 4, 5});
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // The value is kImageErrorParameter spelled out, 'P' 'A' 'R' 'M' as 50 41 52 4D. A read
    // answers its count and its error through the same result, so a caller must tell this large
    // positive number from a byte count.
    EXPECT_EQ(HTChunk8_read(out, 0, 3, buffer.get()), 0x5041524D);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(buffer->readPosition, 0u);
    EXPECT_EQ(HTChunk8_write("ab", 0, 2, buffer.get()), kImageErrorParameter);
    EXPECT_EQ(buffer->size, 5u);

    EXPECT_EQ(HTChunk8_read(out, kImageStreamMode, 3, buffer.get()), 3);
    EXPECT_EQ(HTChunk8_read(out + 3, kImageStreamMode, 8, buffer.get()), 2);  // short at the end
    EXPECT_EQ(HTChunk8_read(out, kImageStreamMode, 8, buffer.get()), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    EXPECT_EQ(HTChunk8_write("ab", kImageStreamMode, 2, buffer.get()), 0);
    EXPECT_EQ(buffer->size, 7u);
    // Writing appends at the end and leaves the read position at 5, so a buffer that had run dry
    // yields the two new bytes next.
    EXPECT_EQ(HTChunk8_read(out, kImageStreamMode, 8, buffer.get()), 2);
    EXPECT_EQ(out[1], 'b');
}

// A byte of 0xFF must come back as 255, not as a sign-extended -1, or it would be taken for the
// end of the data.
TEST(HTChunk8Stream, NextCharacterEndsWithMinusOneThatIsNotPutBack)
{
    ChunkPtr buffer = imagetest::chunkOf({0xFF, 0x00});
    EXPECT_EQ(HTChunk8_putBack('x', buffer.get()), -1);  // nothing taken yet
    EXPECT_EQ(HTChunk8_nextChar(buffer.get()), 0xFF);
    EXPECT_EQ(HTChunk8_nextChar(buffer.get()), 0x00);
    // Asking again at the end must not move the position, which the check for 2 below confirms.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HTChunk8_nextChar(buffer.get()), -1);
    // Codecs may hand back whatever they last took, the end marker included. Stepping back for it
    // would serve the final byte twice.
    EXPECT_EQ(HTChunk8_putBack(-1, buffer.get()), -1);
    EXPECT_EQ(buffer->readPosition, 2u);
    EXPECT_EQ(HTChunk8_nextChar(buffer.get()), -1);

    EXPECT_EQ(HTChunk8_putBack(0x00, buffer.get()), 0x00);
    EXPECT_EQ(buffer->readPosition, 1u);
    EXPECT_EQ(HTChunk8_nextChar(buffer.get()), 0x00);
}

TEST(HTChunk8Stream, RecordsServeTheBufferAndTheEngineAllocator)
{
    const ImageStreamCallbacks stream = HTChunk8StreamCallbacks();
    ChunkPtr buffer = imagetest::chunkOf({42});
    EXPECT_EQ(stream.nextChar(buffer.get()), 42);
    unsigned char* zeroed = static_cast<unsigned char*>(stream.allocateZeroed(64));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(zeroed, zeroed + 64), std::vector<unsigned char>(64, 0));
    stream.free(zeroed);

    // Two different codes, so that a swap of the parameters would show.
    const GIFCallbacks gif = HTChunk8GIFCallbacks(11, 22);
    EXPECT_EQ(gif.ioErrorCode, 11);
    EXPECT_EQ(gif.memoryErrorCode, 22);
    EXPECT_EQ(gif.read, stream.read);
    EXPECT_EQ(gif.allocate, stream.allocate);
}

} // namespace
