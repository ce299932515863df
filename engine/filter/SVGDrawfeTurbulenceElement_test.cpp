// feTurbulence: its random lattice, frequencies, octaves, seeds, stitching
// and a comparison with the reference turbulence code of SVG 1.0.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CTurbulenceLattice.h"
#include "FilterPrimitiveTestSupport.h"

namespace {

using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// --- The reference ------------------------------------------------------------
//
// The reference turbulence code published with SVG 1.0, transcribed to work
// per pixel in double precision. One change: the listing masks the lattice
// indices to 8 bits before its stitching test, which can then never be
// true (the wrap positions lie above 4096); here, as in the primitive, the
// mask comes after the stitching.
namespace reference {

// The generator multiplies by RAND_a modulo RAND_m. RAND_q and RAND_r are the quotient and
// remainder of RAND_m / RAND_a, so 16807 * 127773 + 2836 = 2147483647. Changing one of the four
// means deriving the others again.
const long RAND_m = 2147483647;
const long RAND_a = 16807;
const long RAND_q = 127773;
const long RAND_r = 2836;
// BSize must stay a power of two with BM one below it, since lattice indices wrap by masking.
// PerlinN is a multiple of BSize, so adding it leaves the masked index unchanged: 4098 & 255 is 2.
const int BSize = 0x100;
const int BM = 0xff;
const int PerlinN = 0x1000;

// Widths are in lattice cells, while the wrap positions include the PerlinN offset. Both belong to
// one octave and have to be updated together when the frequency doubles.
struct StitchInfo {
    int nWidth;
    int nHeight;
    int nWrapX;
    int nWrapY;
};

struct Turbulence {
    // A permutation of 0 to 255, repeated and with two entries to spare, so that noise2 can index
    // it with the sum of two bytes, at most 510, without masking again.
    int uLatticeSelector[BSize + BSize + 2];
    double fGradient[4][BSize + BSize + 2][2];

    // Brings a seed into 1 to RAND_m - 1, the range the generator works in; 0 would produce itself
    // for ever. So 0 becomes 1 and -2 becomes 3.
    static long setup_seed(long lSeed)
    {
        if (lSeed <= 0)
            lSeed = -(lSeed % (RAND_m - 1)) + 1;
        if (lSeed > RAND_m - 1)
            lSeed = RAND_m - 1;
        return lSeed;
    }

    static long random(long lSeed)
    {
        // Splitting the seed by RAND_q gives the product modulo RAND_m without forming it in full,
        // so each term fits in 32 bits. The difference can be negative, and adding RAND_m brings
        // it back into range.
        long result = RAND_a * (lSeed % RAND_q) - RAND_r * (lSeed / RAND_q);
        if (result <= 0)
            result += RAND_m;
        return result;
    }

    // The order of the random draws is part of the result: two for each gradient, set after set,
    // then one for each shuffle step. One sequence runs through all of it, so an extra or missing
    // draw changes everything after it.
    explicit Turbulence(long lSeed)
    {
        double s;
        int i = 0, j, k;
        lSeed = setup_seed(lSeed);
        for (k = 0; k < 4; k++) {
            for (i = 0; i < BSize; i++) {
                uLatticeSelector[i] = i;
                // The draw modulo 512, less 256, divided by 256 gives a component from -1 up to
                // 255/256. A draw ending in 384 gives 0.5.
                for (j = 0; j < 2; j++)
                    fGradient[k][i][j] =
                        (double)(((lSeed = random(lSeed)) % (BSize + BSize)) - BSize) / BSize;
                // Dividing by the length leaves a unit vector, so gradients differ in direction
                // but not in strength.
                s = double(std::sqrt(fGradient[k][i][0] * fGradient[k][i][0]
                                     + fGradient[k][i][1] * fGradient[k][i][1]));
                fGradient[k][i][0] /= s;
                fGradient[k][i][1] /= s;
            }
        }
        // The loops above leave i at BSize, so this swaps entries 255 down to 1, each with a
        // random entry. Swapping keeps the table a permutation.
        while (--i) {
            k = uLatticeSelector[i];
            uLatticeSelector[i] = uLatticeSelector[j = (lSeed = random(lSeed)) % BSize];
            uLatticeSelector[j] = k;
        }
        // Entries 256 and 257 are read by the last two rounds, after the first two rounds have
        // written them. That fills both tables to their end.
        for (i = 0; i < BSize + 2; i++) {
            uLatticeSelector[BSize + i] = uLatticeSelector[i];
            for (k = 0; k < 4; k++)
                for (j = 0; j < 2; j++)
                    fGradient[k][BSize + i][j] = fGradient[k][i][j];
        }
    }

    // Eases the blend between cells: its slope is 0 at t = 0 and t = 1, so neighbouring cells join
    // without a crease. For t = 0.25 it gives 0.15625.
    static double s_curve(double t) { return t * t * (3. - 2. * t); }
    static double lerp(double t, double a, double b) { return a + t * (b - a); }

    // Blends the contributions of the four lattice points around vec. Each contribution is the dot
    // product of that point's gradient with the offset from the point, so the noise is 0 on the
    // lattice points themselves.
    double noise2(int nColorChannel, double vec[2], StitchInfo* pStitchInfo) const
    {
        int bx0, bx1, by0, by1, b00, b10, b01, b11;
        double rx0, rx1, ry0, ry1, sx, sy, a, b, t, u, v;
        const double* q;
        int i, j;
        // The offset keeps t positive for coordinates above -4096, where the cast to int then
        // rounds down as floor would. For 2.25, t is 4098.25, bx0 4098, rx0 0.25 and rx1 -0.75.
        t = vec[0] + PerlinN;
        bx0 = (int)t;
        bx1 = bx0 + 1;
        rx0 = t - (int)t;
        rx1 = rx0 - 1.0f;
        t = vec[1] + PerlinN;
        by0 = (int)t;
        by1 = by0 + 1;
        ry0 = t - (int)t;
        ry1 = ry0 - 1.0f;
        // If stitching, adjust lattice points accordingly.
        if (pStitchInfo != nullptr) {
            // A lattice point at or past the tile's far edge is moved back by one tile, so the far
            // edge uses the same gradients as the near one. With a width of 3 and a wrap at 4099,
            // point 4099 becomes 4096.
            if (bx0 >= pStitchInfo->nWrapX)
                bx0 -= pStitchInfo->nWidth;
            if (bx1 >= pStitchInfo->nWrapX)
                bx1 -= pStitchInfo->nWidth;
            if (by0 >= pStitchInfo->nWrapY)
                by0 -= pStitchInfo->nHeight;
            if (by1 >= pStitchInfo->nWrapY)
                by1 -= pStitchInfo->nHeight;
        }
        bx0 &= BM;
        bx1 &= BM;
        by0 &= BM;
        by1 &= BM;
        // Two lookups hash the cell: the column picks an offset, and offset plus row picks the
        // gradient. All colour channels share this hash and differ in their gradient set.
        i = uLatticeSelector[bx0];
        j = uLatticeSelector[bx1];
        b00 = uLatticeSelector[i + by0];
        b10 = uLatticeSelector[j + by0];
        b01 = uLatticeSelector[i + by1];
        b11 = uLatticeSelector[j + by1];
        sx = double(s_curve(rx0));
        sy = double(s_curve(ry0));
        q = fGradient[nColorChannel][b00];
        u = rx0 * q[0] + ry0 * q[1];
        q = fGradient[nColorChannel][b10];
        v = rx1 * q[0] + ry0 * q[1];
        a = lerp(sx, u, v);
        q = fGradient[nColorChannel][b01];
        u = rx0 * q[0] + ry1 * q[1];
        q = fGradient[nColorChannel][b11];
        v = rx1 * q[0] + ry1 * q[1];
        b = lerp(sx, u, v);
        return lerp(sy, a, b);
    }

    double turbulence(int nColorChannel, double* point, double fBaseFreqX, double fBaseFreqY,
                      int nNumOctaves, bool bFractalSum, bool bDoStitching, double fTileX,
                      double fTileY, double fTileWidth, double fTileHeight) const
    {
        // Lives on the stack for one call, as each octave changes it; every call starts again from
        // the first octave's values.
        StitchInfo stitch;
        StitchInfo* pStitchInfo = nullptr; // Not stitching when nullptr.
        // Adjust the base frequencies if necessary for stitching.
        if (bDoStitching) {
            // When stitching tiled turbulence, the frequencies must be adjusted
            // so that the tile borders will be continuous.
            if (fBaseFreqX != 0.0) {
                // The two candidates fit a whole number of cells into the tile. For 0.05 over 64
                // there are 3.2 cells, so the choice is 3/64 = 0.046875 or 4/64 = 0.0625.
                double fLoFreq = double(std::floor(fTileWidth * fBaseFreqX)) / fTileWidth;
                double fHiFreq = double(std::ceil(fTileWidth * fBaseFreqX)) / fTileWidth;
                // Nearness is judged by ratio: 0.05 / 0.046875 is about 1.07 and 0.0625 / 0.05 is
                // 1.25, so the lower one is taken. On a tie the higher one wins.
                if (fBaseFreqX / fLoFreq < fHiFreq / fBaseFreqX)
                    fBaseFreqX = fLoFreq;
                else
                    fBaseFreqX = fHiFreq;
            }
            if (fBaseFreqY != 0.0) {
                double fLoFreq = double(std::floor(fTileHeight * fBaseFreqY)) / fTileHeight;
                double fHiFreq = double(std::ceil(fTileHeight * fBaseFreqY)) / fTileHeight;
                if (fBaseFreqY / fLoFreq < fHiFreq / fBaseFreqY)
                    fBaseFreqY = fLoFreq;
                else
                    fBaseFreqY = fHiFreq;
            }
            // Set up initial stitch values.
            pStitchInfo = &stitch;
            // The product is a whole number up to rounding error; adding a half keeps the cast
            // from dropping to the number below.
            stitch.nWidth = int(fTileWidth * fBaseFreqX + 0.5f);
            stitch.nWrapX = int(fTileX * fBaseFreqX + PerlinN + stitch.nWidth);
            stitch.nHeight = int(fTileHeight * fBaseFreqY + 0.5f);
            stitch.nWrapY = int(fTileY * fBaseFreqY + PerlinN + stitch.nHeight);
        }
        double fSum = 0.0f;
        double vec[2];
        vec[0] = point[0] * fBaseFreqX;
        vec[1] = point[1] * fBaseFreqY;
        double ratio = 1;
        // Each octave doubles the frequency and halves the weight. Turbulence sums absolute
        // values, so its sum cannot be negative, while a fractal sum can have either sign.
        for (int nOctave = 0; nOctave < nNumOctaves; nOctave++) {
            if (bFractalSum)
                fSum += double(noise2(nColorChannel, vec, pStitchInfo) / ratio);
            else
                fSum += double(std::fabs(noise2(nColorChannel, vec, pStitchInfo)) / ratio);
            vec[0] *= 2;
            vec[1] *= 2;
            ratio *= 2;
            if (pStitchInfo != nullptr) {
                // Update stitch values. Subtracting PerlinN before the multiplication and
                // adding it afterward simplifies to subtracting it once.
                stitch.nWidth *= 2;
                // Example: with a width of 3 and a tile at 0, the wrap is 4099. The next octave
                // has a width of 6 and a wrap of 2 * 4099 - 4096 = 4102.
                stitch.nWrapX = 2 * stitch.nWrapX - PerlinN;
                stitch.nHeight *= 2;
                stitch.nWrapY = 2 * stitch.nWrapY - PerlinN;
            }
        }
        return fSum;
    }
};

// The colour value of a sum, as the reference's description turns it
// into a byte.
int toByte(double sum, bool fractal)
{
    // A fractal sum of -1 to 1 is spread over 0 to 255, so 0 gives 127.5 and, cut to an int, 127.
    // A turbulence sum of 0 gives 0.
    double value = fractal ? (sum * 255 + 255) / 2 : sum * 255;
    value = value < 0 ? 0 : value > 255 ? 255 : value;
    return int(value);
}

} // namespace reference

// --- The primitive ------------------------------------------------------------

class Turbulence : public FilterPrimitiveTest {
protected:
    std::vector<unsigned char> capture(const std::string& attributes,
                                       const std::string& region =
                                           "x='0' y='0' width='100' height='100'",
                                       const std::string& shape =
                                           "<rect width='10' height='10' fill='red'/>")
    {
        // The recording is static and outlives a drawing. Clearing it first keeps an earlier
        // test's pixels from passing for this one's.
        ProbeElement::s_seen.clear();
        drawFiltered("<feTurbulence " + attributes + "/>", shape, region);
        return ProbeElement::s_seen;
    }
};

TEST(TurbulenceLattice, SeedsAreSetUpAndAdvancedAsTheMinimalStandardGenerator)
{
    EXPECT_EQ(1, CTurbulenceLattice::setupSeed(0));
    EXPECT_EQ(1, CTurbulenceLattice::setupSeed(1));
    EXPECT_EQ(3, CTurbulenceLattice::setupSeed(-2));
    EXPECT_EQ(2147483646, CTurbulenceLattice::setupSeed(2147483647));
    EXPECT_EQ(16807, CTurbulenceLattice::random(1));
    // 16807 squared is still below the modulus, so this value can be checked by hand.
    EXPECT_EQ(282475249, CTurbulenceLattice::random(16807));
    // Gradients are unit vectors, repeated past 255.
    const CTurbulenceLattice lattice(7);
    for (int set = 0; set < 4; ++set) {
        const float* g = lattice.gradient[set][10];
        EXPECT_NEAR(1.0, std::hypot(g[0], g[1]), 1e-6);
        // Entry 266 is 256 + 10, the repeat of entry 10.
        EXPECT_EQ(g[0], lattice.gradient[set][266][0]);
    }
    EXPECT_EQ(lattice.lattice[1], lattice.lattice[257]);
}

TEST(TurbulenceLattice, StitchingMovesTheFrequencyToTheNearerWholeNumberOfCells)
{
    // 0.1 over 25 is 2.5 cells, giving 0.08 or 0.12. Both are equally far away, but the ratios are
    // 1.25 and 1.2, so the higher one is nearer.
    EXPECT_DOUBLE_EQ(0.12, CTurbulenceLattice::stitchedFrequency(0.1, 25));
    // Below one cell the lower frequency would be 0: the higher one serves.
    EXPECT_DOUBLE_EQ(0.04, CTurbulenceLattice::stitchedFrequency(0.01, 25));
    EXPECT_DOUBLE_EQ(0.046875, CTurbulenceLattice::stitchedFrequency(0.05, 64));
    EXPECT_EQ(0.0, CTurbulenceLattice::stitchedFrequency(0, 25));
    // Without a length there is no tile to fit, and the frequency has to come back unchanged.
    EXPECT_EQ(0.3, CTurbulenceLattice::stitchedFrequency(0.3, 0));
}

TEST_F(Turbulence, NoFrequencyGivesAUniformResult)
{
    capture("baseFrequency='0'");
    ASSERT_EQ(100, seenWidth());
    // At frequency 0 every pixel falls on the same lattice point, where the noise is 0. Turbulence
    // turns that into 0 and fractal noise into 127, in alpha as well.
    EXPECT_EQ((Pixel{0, 0, 0, 0}), seen(0, 0));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), seen(73, 41));
    capture("type='fractalNoise'");
    EXPECT_EQ((Pixel{127, 127, 127, 127}), seen(0, 0));
    EXPECT_EQ((Pixel{127, 127, 127, 127}), seen(99, 99));
}

TEST_F(Turbulence, OctavesStopAtSevenAndSeedsAreStable)
{
    const std::string base = "baseFrequency='0.05' type='fractalNoise' ";
    const std::vector<unsigned char> seven = capture(base + "numOctaves='7'");
    // Ten octaves have to match seven byte for byte; the check against six shows that the seventh
    // still has an effect.
    EXPECT_EQ(seven, capture(base + "numOctaves='10'"));
    EXPECT_NE(seven, capture(base + "numOctaves='6'"));

    const std::vector<unsigned char> one = capture(base + "seed='1'");
    // Seed 0 is set up as 1, and 1.9 has to lose its fraction. Drawing seed 1 a second time shows
    // that nothing carries over from the drawings between.
    EXPECT_EQ(one, capture(base + "seed='0'"));
    EXPECT_EQ(one, capture(base + "seed='1.9'"));
    EXPECT_EQ(one, capture(base + "seed='1'"));
    EXPECT_NE(one, capture(base + "seed='2'"));
}

TEST_F(Turbulence, MatchesTheReferenceWithinOnePerByte)
{
    const int kSide = 64;
    for (const bool fractal : {false, true}) {
        for (const bool stitch : {false, true}) {
            SCOPED_TRACE(std::string(fractal ? "fractalNoise" : "turbulence")
                         + (stitch ? " stitch" : ""));
            capture(std::string("baseFrequency='0.05' numOctaves='4' seed='7' type='")
                        + (fractal ? "fractalNoise" : "turbulence") + "' stitchTiles='"
                        + (stitch ? "stitch" : "noStitch") + "'",
                    "x='0' y='0' width='64' height='64'");
            ASSERT_EQ(kSide, seenWidth());
            ASSERT_EQ(kSide, seenHeight());
            const reference::Turbulence turbulence(7);
            // The largest difference is gathered over all pixels and channels, so each of the four
            // variants reports at most one failure here.
            int worst = 0;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    // The noise is sampled at whole pixel coordinates, not at pixel centres; half
                    // a pixel of shift would spoil the comparison.
                    double point[2] = {double(x), double(y)};
                    const Pixel got = seen(x, y);
                    // Gradient sets red, green, blue, alpha; bytes A, R, G, B.
                    const int byteOf[4] = {1, 2, 3, 0};
                    for (int channel = 0; channel < 4; ++channel) {
                        const double sum = turbulence.turbulence(channel, point, 0.05, 0.05, 4,
                                                                 fractal, stitch, 0, 0, kSide,
                                                                 kSide);
                        const int want = reference::toByte(sum, fractal);
                        worst = std::max(worst, std::abs(want - got[byteOf[channel]]));
                    }
                }
            }
            // One step of difference is allowed because the last conversion cuts off the fraction:
            // a tiny difference in the sum can land on either side of a whole number.
            EXPECT_LE(worst, 1);
        }
    }
}

TEST_F(Turbulence, StitchedTilesAreTheSameAtEveryZoom)
{
    const std::string attributes = "baseFrequency='0.07' numOctaves='3' stitchTiles='stitch'";
    const std::string region = "x='0' y='0' width='32' height='32'";
    const std::vector<unsigned char> unzoomed = capture(attributes, region);
    ASSERT_EQ(32, seenWidth());
    capture(attributes, region, "<rect width='10' height='10' fill='red' transform='scale(2)'/>");
    ASSERT_EQ(64, seenWidth());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const size_t at = (size_t(y) * 32 + size_t(x)) * 4;
            const Pixel before = {unzoomed[at], unzoomed[at + 1], unzoomed[at + 2],
                                  unzoomed[at + 3]};
            // Pixel (2x, 2y) at scale 2 covers the same user space point as (x, y) unscaled. The
            // bytes can agree only if tile and frequency are fitted in user space, before the
            // zoom.
            ASSERT_EQ(before, seen(2 * x, 2 * y)) << x << ", " << y;
        }
    }
}

TEST_F(Turbulence, AnEmptySubregionComputesNothing)
{
    capture("baseFrequency='0.05' stitchTiles='stitch' width='0'");
    // With an empty subregion all 100 * 100 pixels must be left with alpha 0.
    EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
    capture("baseFrequency='1e20 -1e20' numOctaves='7' stitchTiles='stitch' seed='-1e20'");
    // These frequencies and this seed are far outside the range of an int. The check asks no more
    // than that the drawing finishes with its full width.
    EXPECT_EQ(100, seenWidth());
}

} // namespace
