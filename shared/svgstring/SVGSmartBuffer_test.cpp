/*
 * Checks the exact capacities that Append chooses, its treatment of empty and null input, and its
 * refusal of lengths past 32 bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SVGSmartBuffer.h"

namespace {

TEST(SVGSmartBuffer, GrowsByAtLeast8000BytesOrHalfAgain)
{
    SVGSmartBuffer buffer;
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);

    ASSERT_TRUE(buffer.Append("0123456789", 10));
    EXPECT_EQ(buffer.GetCapacity(), 8010u);
    EXPECT_EQ(buffer.GetLength(), 10u);

    const std::string filler(8000, 'x');
    ASSERT_TRUE(buffer.Append(filler.data(), filler.size()));
    EXPECT_EQ(buffer.GetCapacity(), 8010u);  // exactly full, no growth
    // 8011 bytes are now needed. Adding 8000 gives 16011, which is more than half again, 12016.
    ASSERT_TRUE(buffer.Append("y", 1));
    EXPECT_EQ(buffer.GetCapacity(), 16011u);  // needed + 8000

    const std::string big(20000, 'z');
    ASSERT_TRUE(buffer.Append(big.data(), big.size()));
    EXPECT_EQ(buffer.GetLength(), 28011u);
    EXPECT_EQ(buffer.GetCapacity(), 28011u * 3 / 2);  // half again beats + 8000

    const std::string expected = "0123456789" + filler + "y" + big;
    EXPECT_EQ(std::memcmp(buffer.GetData(), expected.data(), expected.size()), 0);
}

TEST(SVGSmartBuffer, NothingToAppend)
{
    SVGSmartBuffer buffer;
    EXPECT_TRUE(buffer.Append("abc", 0));
    // A null source fails only with a non-zero count, since a zero count succeeds before the
    // pointer is looked at.
    EXPECT_FALSE(buffer.Append(nullptr, 3));
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(SVGSmartBuffer, LengthBeyond32BitsIsRefused)
{
    SVGSmartBuffer buffer;
    ASSERT_TRUE(buffer.Append("ab", 2));
    // The two bytes present push the total past the limit. The refusal comes before any byte is
    // read, so a one-character source is enough.
    EXPECT_FALSE(buffer.Append("c", 0xFFFFFFFFul));
    EXPECT_FALSE(buffer.Append("c", 0x100000000ul));
    EXPECT_EQ(buffer.GetLength(), 2u);
}

} // namespace
