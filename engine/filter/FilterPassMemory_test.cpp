// The pixel arithmetic, the colour-space tables, the pass memory and the
// way a node hands its output to its consumers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "FilterNumbers.h"
#include "FilterTestSupport.h"

namespace {

using filtertest::FilterDrawingTest;

TEST(FilterPixels, PremultiplyAndUnpremultiplyRoundAsSpecified)
{
    unsigned char pixels[] = {128, 200, 100, 50, 128, 100, 50, 25, 0, 9, 8, 7, 255, 1, 2, 3};
    unsigned char plain[] = {128, 200, 100, 50};
    // Each colour becomes colour * alpha / 255: 200 * 128 / 255 is 100.4 and gives 100, 50.2 gives
    // 50 and 25.1 gives 25.
    filterpixels::premultiply(plain, 1);
    EXPECT_EQ((std::array<int, 3>{plain[1], plain[2], plain[3]}), (std::array<int, 3>{100, 50, 25}));
    // Starts at the second pixel and covers three, one for each case of alpha: 128, 0 and 255. The
    // way back truncates: 50 * 255 / 128 is 99.6 and 99 is expected, so a round trip does not
    // restore 100.
    filterpixels::unpremultiply(pixels + 4, 3);
    EXPECT_EQ((std::array<int, 3>{pixels[5], pixels[6], pixels[7]}), (std::array<int, 3>{199, 99, 49}));
    // Alpha 0 clears the pixel, alpha 255 leaves it.
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(0, pixels[i]);
    EXPECT_EQ(1, pixels[13]);
    unsigned char clear[] = {0, 9, 8, 7};
    filterpixels::premultiply(clear, 1);
    EXPECT_EQ(0, clear[1] | clear[2] | clear[3]);
}

TEST(FilterPixels, ABufferPremultipliesAsItsPixelsDoOneByOne)
{
    // Every alpha with colours of every byte value, in a buffer whose
    // length is not a multiple of the pixels done at once.
    std::vector<unsigned char> buffer;
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int colour = 0; colour < 256; colour += 5) {
            const int pixel[] = {alpha, colour, 255 - colour, (colour * 7) % 256};
            buffer.insert(buffer.end(), pixel, pixel + 4);
        }
    }
    // The loops make 256 * 52 = 13312 pixels, which many group sizes divide. One more leaves a
    // remainder for every even group size, so the tail is compared too.
    buffer.insert(buffer.end(), {77, 255, 128, 1});
    std::vector<unsigned char> oneByOne = buffer;
    for (size_t i = 0; i < oneByOne.size(); i += 4)
        filterpixels::premultiply(&oneByOne[i], 1);
    filterpixels::premultiply(buffer.data(), unsigned(buffer.size() / 4));
    EXPECT_EQ(buffer, oneByOne);
}

TEST(FilterPixels, TheColourSpaceTablesAreMonotonicAndMeetTheEnds)
{
    SVGDrawfeNode::intializeLinearization();
    const unsigned char* linear = SVGDrawfeNode::linearizedRGB;
    const unsigned char* srgb = SVGDrawfeNode::unlinearizedRGB;
    EXPECT_EQ(0, linear[0]);
    EXPECT_EQ(255, linear[255]);
    EXPECT_EQ(0, srgb[0]);
    EXPECT_EQ(255, srgb[255]);
    // On the sRGB curve 128 comes to about 55.04 in linear light, and linear 128 to about 187.8 in
    // sRGB, so entries are rounded to the nearest value, not cut to 187.
    EXPECT_EQ(55, linear[128]);
    EXPECT_EQ(188, srgb[128]);
    // Equal neighbours are allowed because the curve is flat near black: 1 / 12.92 rounds to 0,
    // the same as entry 0.
    for (int i = 1; i < 256; ++i) {
        EXPECT_LE(linear[i - 1], linear[i]) << i;
        EXPECT_LE(srgb[i - 1], srgb[i]) << i;
    }
}

TEST(FilterPixels, MappingABufferMapsEachPixelAsMappingItAlone)
{
    SVGDrawfeNode::intializeLinearization();
    // Runs of one colour, clear pixels inside and between them, a colour
    // met again after others, and pixels differing in alpha alone.
    const unsigned char pixels[][4] = {{200, 10, 20, 30}, {200, 10, 20, 30}, {0, 0, 0, 0},
                                       {200, 10, 20, 30}, {255, 128, 64, 32}, {255, 128, 64, 32},
                                       {254, 128, 64, 32}, {0, 0, 0, 0},    {0, 0, 0, 0},
                                       {0, 5, 5, 5},      {0, 5, 5, 5},      {200, 10, 20, 30}};
    std::vector<unsigned char> buffer(&pixels[0][0], &pixels[0][0] + sizeof pixels);
    for (const unsigned char* table : {SVGDrawfeNode::linearizedRGB, SVGDrawfeNode::unlinearizedRGB}) {
        std::vector<unsigned char> whole = buffer;
        std::vector<unsigned char> oneByOne = buffer;
        filterpixels::mapColors(whole.data(), unsigned(whole.size() / 4), table);
        for (size_t i = 0; i < oneByOne.size(); i += 4)
            filterpixels::mapColors(&oneByOne[i], 1, table);
        EXPECT_EQ(oneByOne, whole);
        // Without this check a mapColors that did nothing would pass, since both copies would
        // still match.
        EXPECT_NE(buffer, whole);
    }
    // A table that does not keep 0 maps clear pixels too, runs of them
    // included.
    unsigned char shifted[256];
    // Inverting sends 0 to 255, so the clear pixel (0, 5, 5, 5) must become (0, 250, 250, 250)
    // with its alpha kept. A shortcut that skips clear pixels would fail here.
    for (int i = 0; i < 256; ++i)
        shifted[i] = static_cast<unsigned char>(255 - i);
    std::vector<unsigned char> whole = buffer;
    filterpixels::mapColors(whole.data(), unsigned(whole.size() / 4), shifted);
    for (size_t i = 0; i < whole.size(); i += 4) {
        EXPECT_EQ(buffer[i], whole[i]) << i;
        for (size_t c = 1; c < 4; ++c)
            EXPECT_EQ(255 - buffer[i + c], whole[i + c]) << i << " " << c;
    }
}

TEST(FilterNumbers, ConversionsSaturateAndNaNGivesZero)
{
    EXPECT_EQ(0, saturatedInt32(std::nan("")));
    EXPECT_EQ(INT32_MAX, saturatedInt32(1e20L));
    EXPECT_EQ(INT32_MIN, saturatedInt32(-1e20L));
    EXPECT_EQ(INT32_MAX, saturatedInt32(HUGE_VALL));
    EXPECT_EQ(-3, saturatedInt32(-3.7L));
    EXPECT_EQ(3, saturatedInt32(3.7L));
}

// --- The pool ------------------------------------------------------------------

TEST(FilterMemory, TheRealRunReplaysThePlannedBlocks)
{
    // True starts a planning run, and 8 is the most allocations it may make.
    CFilterMemory pool;
    ASSERT_TRUE(pool.initializePass(true, 8));
    void* a = pool.allocMem(400);
    void* b = pool.allocMem(100);
    pool.deleteMem(a);
    // Best fit: the freed 400-byte block serves 300 bytes.
    void* c = pool.allocMem(300);
    EXPECT_EQ(a, c);
    pool.deleteMem(b);
    // Larger than every free block: a new block replaces the largest,
    // also for the allocation recorded before.
    pool.deleteMem(c);
    // Blocks of 400 and 100 bytes are free now. The larger gives way to a new one of 1000, so the
    // addresses a and c are stale from here on and only d can be compared with the replay.
    void* d = pool.allocMem(1000);
    ASSERT_NE(nullptr, d);
    pool.deleteMem(d);
    const std::array<void*, 4> planned = {a, b, c, d};
    const uint64_t liveAfterPlanning = CFilterMemory::liveBlockBytes();

    // The pool is not reset in between, because the real run hands out the planned blocks by
    // position. It therefore has to repeat the same calls in the same order.
    ASSERT_TRUE(pool.initializePass(false, 8));
    std::array<void*, 4> replayed;
    replayed[0] = pool.allocMem(400);
    replayed[1] = pool.allocMem(100);
    pool.deleteMem(replayed[0]);
    replayed[2] = pool.allocMem(300);
    pool.deleteMem(replayed[1]);
    pool.deleteMem(replayed[2]);
    replayed[3] = pool.allocMem(1000);
    EXPECT_EQ(planned[3], replayed[3]);
    EXPECT_EQ(replayed[0], replayed[2]);
    EXPECT_EQ(replayed[0], replayed[3]) << "the replaced block serves every allocation it had";
    // The real run allocates nothing more, and no more than planned.
    EXPECT_EQ(liveAfterPlanning, CFilterMemory::liveBlockBytes());
    // The plan recorded four allocations, so a fifth has no block and gets null, although the 8
    // announced are not used up.
    EXPECT_EQ(nullptr, pool.allocMem(10));
    pool.reset();
    EXPECT_EQ(0u, CFilterMemory::liveBlockBytes());
}

TEST(FilterMemory, ARunAnswersNullBeyondItsAllocationsOrTheSharedLimit)
{
    CFilterMemory pool;
    ASSERT_TRUE(pool.initializePass(true, 2));
    EXPECT_NE(nullptr, pool.allocMem(16));
    EXPECT_NE(nullptr, pool.allocMem(16));
    EXPECT_EQ(nullptr, pool.allocMem(16));
    // Using up the announced count does not raise the failure flag; a refusal by the memory limit
    // does, as checked below.
    EXPECT_FALSE(pool.allocationFailed());

    // Every pool alive shares the limit.
    CFilterMemory::setPoolLimitForTesting(4096);
    CFilterMemory other;
    ASSERT_TRUE(other.initializePass(true, 4));
    EXPECT_NE(nullptr, other.allocMem(2000));
    // The 2000 bytes above still count, so 4000 more would make at least 6000 against the limit of
    // 4096. This pool has used one of its four allocations, so the count is not what refuses it.
    EXPECT_EQ(nullptr, other.allocMem(4000));
    EXPECT_TRUE(other.allocationFailed());
    EXPECT_EQ(nullptr, other.allocMem(uint64_t(1) << 40));
    // A plain TEST has no fixture whose TearDown undoes the limit. Left set, it would carry over
    // to the pools of later tests.
    CFilterMemory::setPoolLimitForTesting(0);
}

TEST(FilterMemory, AKeptBlockIsAnOrdinaryHeapArrayOfItsData)
{
    // A small block from the heap, and one of a view's size that the pool
    // maps on its own.
    for (const unsigned long size : {64ul, 3ul << 20}) {
        SCOPED_TRACE(size);
        CFilterMemory pool;
        ASSERT_TRUE(pool.initializePass(true, 1));
        auto* data = static_cast<unsigned char*>(pool.allocMem(size));
        ASSERT_NE(nullptr, data);
        for (unsigned long i = 0; i < size; ++i)
            data[i] = static_cast<unsigned char>(i * 7);
        // The result no longer belongs to the pool: reset() leaves it alone, the live bytes do not
        // include it, and the caller has to release it with svg_free.
        auto* kept = static_cast<unsigned char*>(pool.fixAndForget(data));
        ASSERT_NE(nullptr, kept);
        pool.reset();
        EXPECT_EQ(0u, CFilterMemory::liveBlockBytes());
        for (unsigned long i = 0; i < size; ++i)
            ASSERT_EQ(static_cast<unsigned char>(i * 7), kept[i]);
        svg_free(kept);
    }
}

// --- Handing outputs on --------------------------------------------------------

// A source whose every generation is counted.
class CountingNode : public SVGDrawfeNode {
public:
    CountingNode() : SVGDrawfeNode(false, 0) {}
    int generations = 0;
    unsigned char* generated = nullptr;
    unsigned char* generateOutput() override
    {
        ++generations;
        generated = static_cast<unsigned char*>(owningFilter()->memory().allocMem(getBufferSize()));
        // The block is requested in both runs so that the plan matches, but pixels are written in
        // the real one only, since a planned block may still be replaced by a larger one.
        if (generated && !owningFilter()->memory().isPlanning()) {
            for (unsigned i = 0; i < getBufferSize(); i += 4) {
                generated[i] = 128;
                // Red 200 above alpha 128 marks the pixel as plain, since a premultiplied colour
                // cannot exceed its alpha.
                generated[i + 1] = 200;
                generated[i + 2] = 100;
                generated[i + 3] = 50;
            }
        }
        return generated;
    }
    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}
    void getSubRegionPixelArea(int&, int&, int&, int&) override {}
    void calculateSubRegion(SVGPort*) override {}
};

TEST_F(FilterDrawingTest, ANodeReadByThreeGeneratesOnceCopyingForTheFirstTwo)
{
    drawDocument("<filter id='f'/>");
    auto* filter = as<SVGDrawFilterElement>("f");
    ASSERT_NE(nullptr, filter);
    CountingNode node;
    node.bindFilter(filter);
    node.setLinearRGB(false);
    const SVGInt16Rect rect(0, 0, 4, 2);

    for (bool planning : {true, false}) {
        ASSERT_TRUE(filter->memory().initializePass(planning, 4));
        node.reset(false);
        node.generations = 0;
        // The references are announced before any output is asked for, which lets the node tell
        // its last consumer from the earlier ones: the first two get copies and the third gets the
        // generated buffer itself.
        for (int i = 0; i < 3; ++i)
            node.incReferenceCount(false);
        int alphaOnly = -1;
        unsigned char* first = node.getNodeOutput(false, false, rect, alphaOnly);
        unsigned char* second = node.getNodeOutput(false, false, rect, alphaOnly);
        unsigned char* third = node.getNodeOutput(false, false, rect, alphaOnly);
        EXPECT_EQ(0, alphaOnly);
        EXPECT_EQ(1, node.generations);
        EXPECT_EQ(node.generated, third);
        EXPECT_EQ(3u, (std::set<unsigned char*>{first, second, third}.size()));
        if (!planning) {
            EXPECT_EQ(200, first[1]);
            EXPECT_EQ(200, second[5]);
        }
    }
    filter->memory().reset();
}

TEST_F(FilterDrawingTest, BothFormsOfAPlainNodeComeFromOneGeneration)
{
    drawDocument("<filter id='f'/>");
    auto* filter = as<SVGDrawFilterElement>("f");
    CountingNode node;
    node.bindFilter(filter);
    node.setLinearRGB(false);
    CFilterMemory& pool = filter->memory();
    ASSERT_TRUE(pool.initializePass(true, 4));
    node.incReferenceCount(false);
    // The flag tells which form the consumer will ask for, here the premultiplied one, and matches
    // the first argument of getNodeOutput below.
    node.incReferenceCount(true);
    int alphaOnly = 0;
    const SVGInt16Rect rect(0, 0, 1, 1);
    ASSERT_NE(nullptr, node.getNodeOutput(true, false, rect, alphaOnly));
    ASSERT_NE(nullptr, node.getNodeOutput(false, false, rect, alphaOnly));
    EXPECT_EQ(1, node.generations);
    pool.reset();

    // Asked in the other colour space, the consumer's copy is converted.
    node.reset(false);
    node.generations = 0;
    ASSERT_TRUE(pool.initializePass(true, 4));
    node.incReferenceCount(true);
    unsigned char* planned = node.getNodeOutput(true, true, rect, alphaOnly);
    ASSERT_NE(nullptr, planned);
    // Keeps the blocks planned above. The node is then reset and asked the same again, so that its
    // allocations line up with the plan.
    ASSERT_TRUE(pool.initializePass(false, 4));
    node.reset(false);
    node.incReferenceCount(true);
    unsigned char* linear = node.getNodeOutput(true, true, rect, alphaOnly);
    ASSERT_NE(nullptr, linear);
    // (200, 100, 50) at alpha 128 premultiplied, then converted as
    // plain pixels and premultiplied again.
    unsigned char expected[] = {128, 200, 100, 50};
    filterpixels::premultiply(expected, 1);
    // The premultiplied form loses a little: 200, 100, 50 became 100, 50, 25 and comes back as
    // 199, 99, 49, so the table is read at those values. Mapping the original colours directly
    // would look up other entries.
    filterpixels::unpremultiply(expected, 1);
    filterpixels::mapColors(expected, 1, SVGDrawfeNode::linearizedRGB);
    filterpixels::premultiply(expected, 1);
    EXPECT_EQ(expected[1], linear[1]);
    EXPECT_EQ(expected[3], linear[3]);
    pool.reset();
}

} // namespace
