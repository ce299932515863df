// ICC bytes read by the graphics manager through a sequential stream.
#include "ICCDataStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(ICCDataStream, ReadsSeeksAndTellsWithinItsBytes)
{
    // Allocated with svg_malloc because the stream's destructor releases the block with svg_free;
    // the test must not free it.
    unsigned char* bytes = static_cast<unsigned char*>(svg_malloc(10));
    std::memcpy(bytes, "0123456789", 10);
    ICCDataStream stream(bytes, 10);
    // Declared after the stream, so the record is deleted before the stream it points to.
    const std::unique_ptr<ZygSeqStream> wrapper(stream.NewZygStreamWrapper());
    ASSERT_EQ(wrapper->client, &stream);

    // Zero-filled, so the four bytes read first are followed by the terminator EXPECT_STREQ needs.
    char buffer[16] = {};
    int32_t count = 4;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamRead, buffer, &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(buffer, "0123");
    // A read past the end is cut to what is left.
    count = 100;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamRead, buffer, &count), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    // With nothing left a read still answers 0; only the count of 0 tells the end.
    count = 5;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamRead, buffer, &count), 0);
    EXPECT_EQ(count, 0);

    // Seeking back from the end makes bytes readable again: 10 - 7 leaves 3, so the read of 50
    // below yields "789".
    count = 7;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamSeek, nullptr, &count), 0);
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamTell, nullptr, &count), 0);
    EXPECT_EQ(count, 7);
    count = 50;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamRead, buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, count), "789");
    count = 1000;
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamSeek, nullptr, &count), 0);
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamTell, nullptr, &count), 0);
    EXPECT_EQ(count, 10);

    // Doing nothing is the one action that accepts a null count.
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamNothing, nullptr, nullptr), 0);
    EXPECT_EQ(wrapper->proc(wrapper.get(), 9, nullptr, &count), -1);
    EXPECT_EQ(wrapper->proc(wrapper.get(), kZygSeqStreamRead, buffer, nullptr), -1);
}

} // namespace
