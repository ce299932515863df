// The picture comparison: neighbourhood matching, the 0.5 % limit, and how
// transparency is read.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PngAgreement.h"

namespace {

using PngAgreement::Backdrop;
using PngAgreement::Picture;

// Every pixel starts out the same, opaque unless an alpha is given.
Picture filled(int width, int height, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    // The cast comes first so that the product is computed in size_t rather than int.
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = r;
        picture.rgba[i + 1] = g;
        picture.rgba[i + 2] = b;
        picture.rgba[i + 3] = a;
    }
    return picture;
}

// The end coordinates are exclusive: 80, 80 to 90, 85 covers 10 x 5 = 50 pixels. Nothing is
// clipped, so the rectangle must lie inside the picture. What it covers becomes opaque, whatever
// its alpha was.
void paint(Picture& picture, int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            unsigned char* at = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            at[0] = r;
            at[1] = g;
            at[2] = b;
            at[3] = 255;
        }
    }
}

class PngFiles : public testing::Test {
protected:
    // mkdtemp overwrites the X's in m_folder itself, so the paths built later from it name the new
    // folder. If it fails, the test body does not run.
    void SetUp() override { ASSERT_NE(nullptr, mkdtemp(m_folder)); }
    void TearDown() override { std::system((std::string("rm -rf '") + m_folder + "'").c_str()); }

    std::string write(const char* name, const Picture& picture)
    {
        const std::string path = std::string(m_folder) + "/" + name;
        png_image image;
        // libpng's simplified API needs the structure cleared and its version set before the write
        // call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(picture.width);
        image.height = static_cast<png_uint_32>(picture.height);
        image.format = PNG_FORMAT_RGBA;
        // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
        // The row stride of 0 means rows without gaps, as Picture holds them.
        EXPECT_NE(0, png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr));
        return path;
    }

    char m_folder[32] = "/tmp/png-agreementXXXXXX";
};

TEST(PngAgreement, ASmallShiftAgreesAndADifferentAreaDoesNot)
{
    Picture base = filled(100, 100, 255, 255, 255);
    paint(base, 20, 20, 60, 60, 200, 0, 0);
    Picture shifted = filled(100, 100, 255, 255, 255);
    // One pixel right and one up, with channels at most 20 apart: every pixel still finds a match
    // among its neighbours.
    paint(shifted, 21, 19, 61, 59, 220, 10, 10);
    EXPECT_EQ(0, PngAgreement::disagreement(base, shifted));
    EXPECT_TRUE(PngAgreement::agree(PngAgreement::disagreement(base, shifted)));

    // 50 pixels off of 10,000 is the limit; 51 are over it.
    Picture fifty = base;
    paint(fifty, 80, 80, 90, 85, 0, 0, 255);
    // From `fifty` to `base` all 50 blue pixels are off; the other way only the inner 8 x 3 are,
    // as the rest have white beside them.
    EXPECT_DOUBLE_EQ(0.005, PngAgreement::disagreement(base, fifty));
    EXPECT_TRUE(PngAgreement::agree(PngAgreement::disagreement(base, fifty)));
    Picture more = fifty;
    paint(more, 0, 99, 1, 100, 0, 0, 0);
    EXPECT_FALSE(PngAgreement::agree(PngAgreement::disagreement(base, more)));

    // Off by more than 32 on one channel is off; the larger direction
    // counts (a thin line is near the white around it one way only).
    Picture tinted = base;
    // Green is 33 away, one past the tolerance, so all 40 x 40 = 1600 of 10,000 pixels are off.
    paint(tinted, 20, 20, 60, 60, 200, 33, 0);
    EXPECT_DOUBLE_EQ(0.16, PngAgreement::disagreement(base, tinted));
    Picture lined = base;
    paint(lined, 0, 90, 100, 91, 0, 0, 0);
    EXPECT_DOUBLE_EQ(0.01, PngAgreement::disagreement(base, lined));
    EXPECT_DOUBLE_EQ(0.01, PngAgreement::disagreement(lined, base));
}

TEST(PngAgreement, PicturesOfOtherSizesDoNotCompare)
{
    EXPECT_LT(PngAgreement::disagreement(filled(10, 10, 0, 0, 0), filled(10, 11, 0, 0, 0)), 0);
    // Two empty pictures have equal sizes, so this needs a check of its own.
    EXPECT_LT(PngAgreement::disagreement(Picture(), Picture()), 0);
    EXPECT_FALSE(PngAgreement::agree(-1));
}

TEST_F(PngFiles, TransparencyIsReadAsTheBackdropAsks)
{
    // Transparent red, half-transparent red, opaque grey.
    Picture picture = filled(3, 1, 255, 0, 0, 0);
    // The alpha byte of the second pixel.
    picture.rgba[4 + 3] = 128;
    paint(picture, 2, 0, 3, 1, 100, 100, 100);
    const std::string path = write("in.png", picture);

    Picture overWhite;
    ASSERT_TRUE(PngAgreement::load(path, Backdrop::kWhite, overWhite));
    ASSERT_EQ(3, overWhite.width);
    // At alpha 128, white contributes 255 - 128 = 127 to each channel, which makes the red 128 +
    // 127 = 255.
    const unsigned char white[] = {255, 255, 255, 255, 255, 127, 127, 255, 100, 100, 100, 255};
    EXPECT_EQ(0, std::memcmp(white, overWhite.rgba.data(), sizeof white));

    Picture premultiplied;
    ASSERT_TRUE(PngAgreement::load(path, Backdrop::kNone, premultiplied));
    // The transparent pixel loses its red altogether, and the half-transparent one keeps 255 * 128
    // / 255 = 128.
    const unsigned char plain[] = {0, 0, 0, 0, 128, 0, 0, 128, 100, 100, 100, 255};
    EXPECT_EQ(0, std::memcmp(plain, premultiplied.rgba.data(), sizeof plain));

    Picture none;
    EXPECT_FALSE(PngAgreement::load(std::string(m_folder) + "/absent.png", Backdrop::kNone, none));
    // A file that exists but holds no PNG must fail just as a missing one does.
    const std::string notPNG = std::string(m_folder) + "/text.png";
    std::system(("echo hello > '" + notPNG + "'").c_str());
    EXPECT_FALSE(PngAgreement::load(notPNG, Backdrop::kNone, none));
}

} // namespace
