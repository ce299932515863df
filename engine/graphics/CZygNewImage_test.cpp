// Base colour spaces and images of our own libZyg through the factories:
// what they answer, and what they refuse without leaving anything behind.
#include "CZygFactories.h"
#include "GraphicsTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

using graphicstest::StartedZygTest;

// Shorthands for making spaces and images. The images from alloc own their pixels and have no
// decode array, chroma key, OPI or matte; a row length of 0 leaves the choice to the library.
class CZygNewImageTest : public StartedZygTest {
protected:
    static CZygColorSpace base(ZygColorSpaceFamily family, bool alpha)
    {
        return CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(family, alpha, true));
    }

    static CZygColorSpace indexed()
    {
        // Two entries of three components, 6 bytes in all.
        static const unsigned char table[] = {0, 0, 0, 255, 255, 255};
        // The wrapper of the RGB base ends with this statement, so the indexed space has to keep
        // the base alive by itself.
        return CZygColorSpace(CZygNewColorSpace::NewIndexedColorSpace(base(kZygFamilyRGB, false), table, 2, 3, 0));
    }

    static ZygImage* alloc(const CZygColorSpace& space, _t_VLMInt32Rect bounds, unsigned long bitsPerPixel,
                           unsigned long rowBytes = 0, unsigned long options = 0)
    {
        return CZygNewImage::NewImageAlloc(space, bounds, bitsPerPixel, rowBytes, options, nullptr, nullptr,
                                           CZygOPI(), nullptr);
    }
};

TEST_F(CZygNewImageTest, BaseColorSpacesAnswerTheirFamilyComponentsAndRange)
{
    struct Case {
        ZygColorSpaceFamily family;
        bool alpha;
        uint32_t components;
    };
    // The expected count is the family's colour components, 1, 3 or 4, plus one for alpha.
    const Case cases[] = {{kZygFamilyGray, false, 1}, {kZygFamilyGray, true, 2}, {kZygFamilyRGB, false, 3},
                          {kZygFamilyRGB, true, 4},  {kZygFamilyCMYK, false, 4}, {kZygFamilyCMYK, true, 5}};
    for (const Case& c : cases) {
        const CZygColorSpace space = base(c.family, c.alpha);
        ASSERT_TRUE(space.isValid()) << c.family;
        const _t_ZygColorSpaceInterface& methods = *space.getMethods();
        ZygColorSpace* object = space.getObject();
        EXPECT_EQ(methods.GetFamily(object), c.family);
        EXPECT_EQ(methods.GetBaseFamily(object), c.family);
        EXPECT_EQ(methods.NumComponents(object), c.components);
        EXPECT_EQ(methods.NumColorComponents(object), c.components - (c.alpha ? 1 : 0));
        EXPECT_EQ(methods.HasAlpha(object) != 0, c.alpha);
        // The range is a run of pairs, the minimum of component i at 2 * i and its maximum right
        // after it; alpha has a pair too.
        const float* range = methods.GetRange(object);
        for (uint32_t i = 0; i < c.components; ++i) {
            EXPECT_EQ(range[2 * i], 0.0f);
            EXPECT_EQ(range[2 * i + 1], 1.0f);
        }
        EXPECT_EQ(methods.GetBaseCs(object), nullptr);
        // Compares with a space from a separate call, so equality must rest on what the spaces
        // are. Changing alpha alone must break it.
        EXPECT_TRUE(methods.ColorSpaceEqual(object, base(c.family, c.alpha).getObject()));
        EXPECT_FALSE(methods.ColorSpaceEqual(object, base(c.family, !c.alpha).getObject()));
    }
    for (ZygColorSpaceFamily family : {3, 4, 9, -1})
        EXPECT_EQ(CZygNewColorSpace::NewBaseColorSpace(family, false, true), nullptr) << family;
}

TEST_F(CZygNewImageTest, AnImageOfItsOwnAnswersWhatItWasMadeWith)
{
    const CZygColorSpace rgb = base(kZygFamilyRGB, false);
    // 5 pixels of 3 bytes: rows of 16 bytes by default; option 256 lays
    // the pixels out blue first.
    const CZygImage image(alloc(rgb, {-2, 1, 3, 4}, 24, 0, 256));
    ASSERT_TRUE(image.isValid());
    const _t_ZygImageInterface& methods = *image.getMethods();
    ZygImage* object = image.getObject();
    EXPECT_EQ(methods.GetByteWidth(object), 16u);
    // 3 rows of 16 bytes, the padding included.
    EXPECT_EQ(methods.GetBufferSize(object), 48u);
    EXPECT_EQ(methods.GetEncoding(object), 0x100u);
    EXPECT_EQ(methods.GetBitsPerPixel(object), 24u);
    EXPECT_EQ(methods.GetColorSpace(object), rgb.getObject());
    EXPECT_EQ(methods.GetBaseColorSpace(object), rgb.getObject());
    EXPECT_FALSE(methods.IsVirtual(object));
    EXPECT_EQ(methods.GetDecode(object), nullptr);
    // With no key there is nothing to write, so the null output is not touched.
    EXPECT_FALSE(methods.GetChromaKey(object, nullptr));
    _t_VLMInt32Rect bounds = {};
    methods.GetBounds(object, &bounds);
    EXPECT_EQ(bounds.left, -2);
    EXPECT_EQ(bounds.bottom, 4);

    // New pixels are clear; InitBuffer sets the pixels and leaves the
    // padding at the row ends alone.
    auto* pixels = static_cast<uint8_t*>(methods.PeekBaseAddr(object));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[47], 0);
    methods.InitBuffer(object, 0xAB);
    EXPECT_EQ(pixels[0], 0xAB);
    // A row has 15 bytes of pixels and 1 of padding. Bytes 14 and 46 are the last pixel bytes of
    // the first and third rows, and 15 and 47 the padding after them.
    EXPECT_EQ(pixels[14], 0xAB);
    EXPECT_EQ(pixels[15], 0);
    EXPECT_EQ(pixels[46], 0xAB);
    EXPECT_EQ(pixels[47], 0);

    // A given row length is kept, and a decode array, key and matte copied.
    const float decode[] = {1, 0, 1, 0, 1, 0};
    const float matte[] = {0.5f, 0.5f, 0.5f};
    const _t_ZygChromaKey key = {{255, 1, 2, 3}};
    // Two pixels of 32 bits need only 8 bytes, so a row length of 100 can only be the one given.
    const CZygImage keyed(CZygNewImage::NewImageAlloc(rgb, {0, 0, 2, 2}, 32, 100, 0, decode, &key, CZygOPI(), matte));
    ASSERT_TRUE(keyed.isValid());
    EXPECT_EQ(methods.GetByteWidth(keyed.getObject()), 100u);
    EXPECT_EQ(methods.GetDecode(keyed.getObject())[1], 0.0f);
    EXPECT_EQ(methods.GetMatteColor(keyed.getObject())[2], 0.5f);
    // Starts at zero, so the 3 read from it below must have come from the image.
    _t_ZygChromaKey back = {};
    EXPECT_TRUE(methods.GetChromaKey(keyed.getObject(), &back));
    EXPECT_EQ(back.bytes[3], 3);
}

TEST_F(CZygNewImageTest, EveryDepthAColorSpaceCanHaveMakesAnImage)
{
    struct Case {
        CZygColorSpace space;
        std::vector<unsigned long> depths;
    };
    // Depths are whole pixels, not components: gray with alpha takes 16 bits, and RGB without
    // alpha takes 24 or 32, where the fourth byte is unused by the colour space.
    const Case cases[] = {
        {base(kZygFamilyGray, false), {1, 2, 4, 8}}, {base(kZygFamilyGray, true), {16}},
        {base(kZygFamilyRGB, false), {24, 32}},      {base(kZygFamilyRGB, true), {32}},
        {base(kZygFamilyCMYK, false), {32}},         {indexed(), {1, 2, 4, 8}},
    };
    for (const Case& c : cases) {
        // Tries each depth from 0 to 64, so a depth accepted by mistake fails the test just as a
        // missing one does.
        for (unsigned long depth = 0; depth <= 64; ++depth) {
            const bool allowed = std::find(c.depths.begin(), c.depths.end(), depth) != c.depths.end();
            const CZygImage image(alloc(c.space, {0, 0, 3, 3}, depth));
            EXPECT_EQ(image.isValid(), allowed)
                << "family " << c.space.getMethods()->GetFamily(c.space.getObject()) << ", " << depth << " bits";
        }
    }
    // CMYK with alpha has no depth at all.
    EXPECT_EQ(alloc(base(kZygFamilyCMYK, true), {0, 0, 3, 3}, 40), nullptr);
}

// Each description goes through both factories, the one that allocates pixels and the one that
// takes a buffer, and must be refused by both. The reference counts at the end show whether a
// refusal on either path kept its colour space.
TEST_F(CZygNewImageTest, BadDescriptionsMakeNothingAndKeepNothing)
{
    const CZygColorSpace rgb = base(kZygFamilyRGB, false);
    const CZygColorSpace grayAlpha = base(kZygFamilyGray, true);
    struct Case {
        const char* what;
        // A reference, so the table itself adds nothing to the counts checked at the end; the
        // spaces must outlive it.
        const CZygColorSpace& space;
        _t_VLMInt32Rect bounds;
        unsigned long bitsPerPixel;
        unsigned long rowBytes;
    };
    // An empty wrapper, which hands the factory a null colour space.
    const CZygColorSpace none;
    // Rows of 4 pixels at 24 bits need 12 bytes, so 11 is one short. The wide rectangle spans
    // 4294967295 pixels, more than a signed 32-bit width can hold; its left edge is written as a
    // subtraction because 2147483648 does not fit in an int. The last case would need 65536 x
    // 65536 x 4 bytes, or 17179869184.
    const Case cases[] = {
        {"negative width", rgb, {10, 0, 9, 4}, 24, 0},
        {"negative height", rgb, {0, 4, 4, 0}, 24, 0},
        {"short rows", rgb, {0, 0, 4, 4}, 24, 11},
        {"24 bits on gray with alpha", grayAlpha, {0, 0, 4, 4}, 24, 0},
        {"no colour space", none, {0, 0, 4, 4}, 24, 0},
        {"extent past 32 bits", rgb, {-2147483647 - 1, 0, 2147483647, 1}, 24, 0},
        {"too many bytes", rgb, {0, 0, 65536, 65536}, 32, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alloc(c.space, c.bounds, c.bitsPerPixel, c.rowBytes), nullptr) << c.what;
        // Ample for the small rectangles, where 4 rows of 16 bytes take 64, so the size of the
        // buffer is not what gets those refused.
        TBrixSharedBuffer<unsigned char> pixels(4096, nullptr, nullptr);
        ASSERT_NE(pixels.getData(), nullptr);
        // Where the table leaves the row length open, 16 is given, enough for 4 pixels of 3 bytes;
        // the short row of 11 is passed on unchanged.
        EXPECT_EQ(CZygNewImage::NewImage(c.space, c.bounds, c.bitsPerPixel, pixels, c.rowBytes ? c.rowBytes : 16, 0,
                                         nullptr, nullptr, CZygOPI(), nullptr),
                  nullptr)
            << c.what;
    }
    // No image kept a reference to a colour space.
    EXPECT_EQ(referencesOf(rgb.getObject()), 1);
    EXPECT_EQ(referencesOf(grayAlpha.getObject()), 1);
}

// Global because the buffer's free procedure gets only the data pointer.
int gFreedBuffers = 0;

// Uses delete[] to match the new[] that made the data.
void countFree(void* data)
{
    ++gFreedBuffers;
    delete[] static_cast<uint8_t*>(data);
}

TEST_F(CZygNewImageTest, AnImageOverSharedPixelsHoldsItsBufferAndRefusesOneTooSmall)
{
    const CZygColorSpace gray = base(kZygFamilyGray, false);
    gFreedBuffers = 0;
    {
        // Declared before the image, so it is destroyed after it and the image goes while the test
        // still holds the buffer.
        const TBrixSharedBuffer<unsigned char> small(30, new uint8_t[30](), &countFree);
        // 4 rows of 8 bytes need 3 x 8 + 4 = 28 bytes: 30 will do, 26 not.
        const CZygImage image(CZygNewImage::NewImage(gray, {0, 0, 4, 4}, 8, small, 8, 0, nullptr, nullptr, CZygOPI(),
                                                     nullptr));
        // Four full rows would be 32 bytes, more than the buffer has: the last row needs only its
        // pixels.
        EXPECT_TRUE(image.isValid());
        EXPECT_EQ(image.getMethods()->PeekBaseAddr(image.getObject()), small.getData());
        // The image shares the buffer object itself, not just the address of its data.
        EXPECT_EQ(image.getMethods()->GetSharedBuffer(image.getObject()), small.getBuffer());
        // A fifth row raises the need to 4 x 8 + 4 = 36 bytes, past the 30 there are.
        EXPECT_EQ(CZygNewImage::NewImage(gray, {0, 0, 4, 5}, 8, small, 8, 0, nullptr, nullptr, CZygOPI(), nullptr),
                  nullptr);
    }
    // Once the image and the test's wrapper are gone, the buffer frees its
    // data exactly once.
    EXPECT_EQ(gFreedBuffers, 1);
}

} // namespace
