// Images from image records over our own libZyg, with recording procedures
// registered over libZyg's colour-space and image factories to see what the
// client asks for.
#include "CZygFactories.h"
#include "GraphicsTestSupport.h"

#include <memory>

namespace {

using graphicstest::StartedZygTest;

// What the recorders saw since the test's set-up: a counter for each factory procedure and the
// arguments of its latest call. The base fields start at -1, a value no accepted record passes, so
// a call that never came cannot pass for family 0 or for a false flag.
struct Calls {
    int base = 0;
    ZygColorSpaceFamily baseFamily = -1;
    int32_t baseAlpha = -1;
    int32_t baseDevice = -1;
    ZygColorSpace* lastBase = nullptr;
    int calibrated = 0;
    int indexed = 0;
    const uint8_t* indexedTable = nullptr;
    uint32_t indexedEntries = 0;
    uint32_t indexedComponents = 0;
    uint32_t indexedLayout = 0;
    int images = 0;
    uint32_t imageLayout = 0;
    ZygColorSpace* imageColorSpace = nullptr;
};

// Global because the recorders are registered as plain function pointers and cannot carry a
// fixture with them.
Calls gCalls;
// The procedures that were registered before the recorders; each recorder forwards to its own, so
// the tests still get real objects.
ZygNewColorSpaceBaseProcV3Ptr gBase = nullptr;
ZygNewColorSpaceNewCalColorSpaceProcV3Ptr gCalibrated = nullptr;
ZygNewColorSpaceNewIndexedColorSpaceProcV3Ptr gIndexed = nullptr;
ZygNewImageNewImageProcV5Ptr gImage = nullptr;

// Keeps the result as well as the arguments, so a test can ask about a colour space after the
// client has let go of it.
ZygColorSpace* recordBase(ZygColorSpaceFamily family, int32_t hasAlpha, int32_t device)
{
    ++gCalls.base;
    gCalls.baseFamily = family;
    gCalls.baseAlpha = hasAlpha;
    gCalls.baseDevice = device;
    gCalls.lastBase = gBase(family, hasAlpha, device);
    return gCalls.lastBase;
}

ZygColorSpace* recordCalibrated(ZygColorProfile* profile, int32_t hasAlpha, int32_t device)
{
    ++gCalls.calibrated;
    return gCalibrated(profile, hasAlpha, device);
}

ZygColorSpace* recordIndexed(ZygColorSpace* base, const uint8_t* table, uint32_t entries, uint32_t components,
                             uint32_t layout)
{
    ++gCalls.indexed;
    gCalls.indexedTable = table;
    gCalls.indexedEntries = entries;
    gCalls.indexedComponents = components;
    gCalls.indexedLayout = layout;
    return gIndexed(base, table, entries, components, layout);
}

// Counts the request before forwarding it, so refused images count too.
ZygImage* recordImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                      BrixSharedBuff* pixels, uint32_t rowBytes, uint32_t layout, const float* decode,
                      const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte)
{
    ++gCalls.images;
    gCalls.imageLayout = layout;
    gCalls.imageColorSpace = colorSpace;
    return gImage(colorSpace, bounds, bitsPerPixel, pixels, rowBytes, layout, decode, chromaKey, opi, matte);
}

// Puts a recorder in the place of a suite's procedure and returns the one it displaced. The lookup
// must come before the registration: afterwards it would find the recorder itself, which would
// then forward to itself without end. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <class Procedure>
Procedure replace(const char* suite, const char* name, const char* type, Procedure recorder)
{
    auto original = reinterpret_cast<Procedure>(SVGZygPortStatics::s_pBrixGetAddressProc(suite, name, type));
    EXPECT_NE(original, nullptr) << name;
    EXPECT_TRUE(BrixRegisterProcAddress(suite, name, type, reinterpret_cast<void*>(recorder))) << name;
    return original;
}

class CZygNewImageRecordTest : public StartedZygTest {
protected:
    void SetUp() override
    {
        StartedZygTest::SetUp();
        // The counters are global and outlive a test, so they are cleared here for the exact
        // counts the tests expect.
        gCalls = Calls();
        gBase = replace(ZYG_NEW_COLOR_SPACE_SUITE, "NewBaseColorSpace", "ZygNewColorSpaceBaseProcV3", &recordBase);
        gCalibrated = replace(ZYG_NEW_COLOR_SPACE_SUITE, "NewCalColorSpace", "ZygNewColorSpaceNewCalColorSpaceProcV3",
                              &recordCalibrated);
        gIndexed = replace(ZYG_NEW_COLOR_SPACE_SUITE, "NewIndexedColorSpace",
                           "ZygNewColorSpaceNewIndexedColorSpaceProcV3", &recordIndexed);
        gImage = replace(ZYG_NEW_IMAGE_SUITE, "NewImage", "ZygNewImageNewImageProcV5", &recordImage);
    }

    // A 4 x 3 record over the test's pixels.
    _t_ZygImageRecord record(uint16_t colorSpace, int16_t bitsPerPixel)
    {
        // Rows are 16 bytes, which is 4 pixels of 32 bits; at 8 bits a row uses only its first 4
        // bytes. The closing nulls and zero leave out the palette, its entries and the decode
        // array.
        return {0, 0, 4, 3, m_pixels.get(), 16, colorSpace, bitsPerPixel, nullptr, 0, nullptr};
    }

    // Without a profile argument the wrapper is empty, so the record's family bits choose the
    // colour space. The result is a bare pointer, which the tests put into a CZygImage when they
    // expect an image.
    static ZygImage* make(const _t_ZygImageRecord& record, const CZygColorProfile& profile = CZygColorProfile())
    {
        return CZygNewImage::NewImageImageRec(&record, profile, CZygOPI());
    }

    // 3 rows of 16 bytes make 48, and make_unique sets them to zero.
    std::unique_ptr<uint8_t[]> m_pixels = std::make_unique<uint8_t[]>(48);
    // Two entries of four bytes for an RGB record; a gray record with two entries reads only the
    // first two bytes.
    const uint8_t m_palette[8] = {255, 255, 0, 0, 255, 0, 0, 255};
};

TEST_F(CZygNewImageRecordTest, AFamilyAboveThreeMakesNothing)
{
    EXPECT_EQ(make(record(0x0008, 8)), nullptr);
    EXPECT_EQ(make(record(0x0009, 32)), nullptr);
    // The family is checked before any factory is called, so neither record reaches a recorder.
    EXPECT_EQ(gCalls.base + gCalls.calibrated + gCalls.images, 0);

    // Family 3 is accepted (the graphics manager has no such base space).
    EXPECT_EQ(make(record(0x0003, 32)), nullptr);
    EXPECT_EQ(gCalls.base, 1);
    EXPECT_EQ(gCalls.baseFamily, 3);
    // The missing colour space does not stop the client: the image factory is still called, with
    // null, and it is the one that refuses.
    EXPECT_EQ(gCalls.images, 1);
}

TEST_F(CZygNewImageRecordTest, AHostBufferBecomesAnImageOverItsPixels)
{
    // As the view object describes a BGRA host buffer.
    _t_ZygImageRecord bgra = record(0x0001 | 0x0010 | 0x0100, 32);
    // The rectangle is still 4 x 3, so the row length and the buffer fit as before, but four
    // different edges show up any that are swapped.
    bgra.left = 10;
    bgra.top = 20;
    bgra.right = 14;
    bgra.bottom = 23;
    const CZygImage image(make(bgra));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(gCalls.baseFamily, kZygFamilyRGB);
    EXPECT_EQ(gCalls.baseAlpha, 1);
    EXPECT_EQ(gCalls.baseDevice, 1);
    EXPECT_EQ(gCalls.imageLayout, 0x100u);

    const _t_ZygImageInterface& methods = *image.getMethods();
    ZygImage* object = image.getObject();
    // The base address belongs to the pixel at the rectangle's left and top, so moving the origin
    // to 10, 20 does not shift it.
    EXPECT_EQ(methods.PeekBaseAddr(object), m_pixels.get());
    _t_VLMInt32Rect bounds = {};
    methods.GetBounds(object, &bounds);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 14);
    EXPECT_EQ(bounds.bottom, 23);
    EXPECT_EQ(methods.GetBitsPerPixel(object), 32u);
    EXPECT_EQ(methods.GetByteWidth(object), 16u);
    EXPECT_EQ(methods.GetEncoding(object), 0x100u);
    const CZygColorSpace space(methods.GetColorSpace(object));
    // Three colour components and alpha.
    EXPECT_EQ(space.getMethods()->NumComponents(space.getObject()), 4u);
    EXPECT_TRUE(space.getMethods()->HasAlpha(space.getObject()));
    // The image holds the only reference to its colour space besides ours.
    EXPECT_EQ(referencesOf(space.getObject()), 2);
}

TEST_F(CZygNewImageRecordTest, ReleasingTheImageLeavesTheCallersPixelsAlone)
{
    const uint8_t* pixels = m_pixels.get();
    {
        // The inner block ends the image's life before the pixels are looked at again.
        const CZygImage image(make(record(0x0001 | 0x0010, 32)));
        ASSERT_TRUE(image.isValid());
        // A row of 4 pixels at 32 bits fills its 16 bytes with no padding, so all 48 bytes take
        // the value.
        image.getMethods()->InitBuffer(image.getObject(), 0x7F);
    }
    // Still the test's memory, written through the image and intact.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(pixels[i], 0x7F) << i;
    m_pixels.reset();  // freed once, by its owner (ASan would see a second free)
}

TEST_F(CZygNewImageRecordTest, APaletteWithEntriesMakesAnIndexedSpaceThatTakesTheLayout)
{
    // 8 bits is no depth for RGB itself; the record works because its pixels become indices.
    _t_ZygImageRecord indexed = record(0x0001 | 0x0100, 8);
    indexed.paletteEntries = 2;
    indexed.palette = m_palette;
    const CZygImage image(make(indexed));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(gCalls.indexed, 1);
    EXPECT_EQ(gCalls.indexedTable, m_palette);
    EXPECT_EQ(gCalls.indexedEntries, 2u);
    // The client counts four components for an entry of any family but gray, even though this
    // record has no alpha flag.
    EXPECT_EQ(gCalls.indexedComponents, 4u);
    EXPECT_EQ(gCalls.indexedLayout, 0x100u);
    // The layout went to the palette; given to the image as well, it would describe index pixels
    // that have no component order.
    EXPECT_EQ(gCalls.imageLayout, 0u);

    const CZygColorSpace space(image.getMethods()->GetColorSpace(image.getObject()));
    const _t_ZygColorSpaceInterface& methods = *space.getMethods();
    EXPECT_EQ(methods.GetFamily(space.getObject()), kZygFamilyIndexed);
    EXPECT_EQ(methods.GetIndexedNumEntries(space.getObject()), 2u);
    EXPECT_EQ(methods.GetIndexedEncoding(space.getObject()), 0x100u);
    // The table was copied.
    EXPECT_NE(methods.GetIndexedTable(space.getObject()), m_palette);
    // Byte 4 is the first byte of the second entry, so this reads past the first entry of the
    // copy.
    EXPECT_EQ(methods.GetIndexedTable(space.getObject())[4], 255);
    // The base space lives on in the indexed one.
    const CZygColorSpace base(methods.GetBaseCs(space.getObject()));
    EXPECT_EQ(base.getMethods()->GetFamily(base.getObject()), kZygFamilyRGB);
    // For an indexed image the base colour space is the RGB space beneath the palette, not the
    // indexed space that GetColorSpace answers.
    EXPECT_EQ(image.getMethods()->GetBaseColorSpace(image.getObject()), base.getObject());

    // A gray palette has one component per entry.
    _t_ZygImageRecord gray = record(0x0000, 8);
    gray.paletteEntries = 2;
    gray.palette = m_palette;
    EXPECT_TRUE(CZygImage(make(gray)).isValid());
    // This is the second indexed request of the test, and its arguments have replaced those of the
    // first.
    EXPECT_EQ(gCalls.indexedComponents, 1u);
}

// The client wants both a count and a table before it makes an indexed space. With one of them
// missing the record is handled as direct pixels, so its 32 bits and its layout stay with the
// image.
TEST_F(CZygNewImageRecordTest, APaletteWithoutEntriesOrEntriesWithoutPaletteKeepTheLayout)
{
    _t_ZygImageRecord noPalette = record(0x0001 | 0x0010 | 0x0100, 32);
    noPalette.paletteEntries = 2;
    EXPECT_TRUE(CZygImage(make(noPalette)).isValid());
    EXPECT_EQ(gCalls.imageLayout, 0x100u);

    _t_ZygImageRecord noEntries = record(0x0001 | 0x0010 | 0x0100, 32);
    noEntries.palette = m_palette;
    EXPECT_TRUE(CZygImage(make(noEntries)).isValid());
    EXPECT_EQ(gCalls.imageLayout, 0x100u);
    // Covers both records, since the counters run on through the whole test.
    EXPECT_EQ(gCalls.indexed, 0);
}

TEST_F(CZygNewImageRecordTest, AProfileDecidesTheColorSpaceOverTheFamilyBits)
{
    const CZygColorProfile profile(CZygNewColorProfile::NewICCProfile(0, sRGBProfile(), nullptr));
    ASSERT_TRUE(profile.isValid());
    // Family 2 (CMYK) would refuse 32 bits with alpha; the profile's space
    // takes them.
    const CZygImage image(make(record(0x0002 | 0x0010, 32), profile));
    EXPECT_TRUE(image.isValid());
    EXPECT_EQ(gCalls.calibrated, 1);
    // The two factories are alternatives: with a valid profile the base space is not even asked
    // for.
    EXPECT_EQ(gCalls.base, 0);
    const CZygColorSpace space(image.getMethods()->GetColorSpace(image.getObject()));
    // Compares pointers: the space refers to the very profile it was made from.
    EXPECT_EQ(space.getMethods()->GetProfile(space.getObject()), profile.getObject());
}

TEST_F(CZygNewImageRecordTest, ARefusedImageLeavesNothingBehind)
{
    // 24 bits on gray with alpha: the colour space is made and deleted again.
    EXPECT_EQ(make(record(0x0000 | 0x0010, 24)), nullptr);
    EXPECT_EQ(gCalls.base, 1);
    EXPECT_EQ(gCalls.images, 1);
    // Must hold before the next check, which works from this pointer.
    ASSERT_NE(gCalls.lastBase, nullptr);
    // The pointer is only a key here, as the object may be gone. A null address for the reference
    // count means that the container no longer exists.
    EXPECT_EQ(CBrixContainer::fProcs->DebugGetRefCountAddr(ZygContainerOf(gCalls.lastBase)), nullptr);
    // A negative depth.
    EXPECT_EQ(make(record(0x0001, -32)), nullptr);
    EXPECT_EQ(CZygNewImage::NewImageImageRec(nullptr, CZygColorProfile(), CZygOPI()), nullptr);
}

} // namespace
