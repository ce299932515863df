// Our libZyg's fills and strokes drawn in the background, on a port that
// asked for it: the pixels come out byte for byte as drawn at once, in the
// order asked for, small gradients included (their paints let go of while
// still in hand), among drawings that are not taken in hand (larger shapes,
// gradients under a clip, images of the port itself) and changing clips,
// and they are all there whenever a procedure hands the pixels out or the
// port goes.
#include "BrixClientStreams.h"
#include "ZygRasterTestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace graphicstest;

class CZygBackgroundPaintingTest : public StartedZygTest {
protected:
    // libZyg's own switch for a port.
    static void paintInBackground(const CZygRasterPort& port)
    {
        const std::string path = std::string(MAKER_TEST_ROOT) + "zyg/" + MAKER_ZYG_LIBRARY;
        void* zyg = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(zyg, nullptr) << dlerror();
        const auto allow = reinterpret_cast<void (*)(ZygPort*, int32_t)>(dlsym(zyg, "ZygAllowBackgroundPainting"));
        dlclose(zyg);
        ASSERT_NE(allow, nullptr);
        allow(port.getObject(), 1);
    }

    // How many paintings libZyg has taken in hand so far (all ones where it
    // cannot tell).
    static uint64_t takenSoFar()
    {
        const std::string path = std::string(MAKER_TEST_ROOT) + "zyg/" + MAKER_ZYG_LIBRARY;
        void* zyg = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        const auto taken = zyg ? reinterpret_cast<uint64_t (*)()>(dlsym(zyg, "ZygBackgroundPaintingsTaken")) : nullptr;
        if (zyg)
            dlclose(zyg);
        return taken ? taken() : ~uint64_t(0);
    }

    // A drawing made at once and again on a port that paints in the
    // background (the port gone before its pixels are looked at), and how
    // many paintings the second one took in hand.
    struct DrawnBothWays {
        HostPixels atOnce;
        HostPixels background;
        uint64_t taken;
    };
    template <class Draw>
    static DrawnBothWays drawBothWays(const PixelLayout& layout, int side, Draw draw)
    {
        DrawnBothWays drawn{HostPixels(layout, side, side, 0), HostPixels(layout, side, side, 0), 0};
        draw(drawn.atOnce.port());
        const uint64_t before = takenSoFar();
        EXPECT_NE(before, ~uint64_t(0)) << "libZyg counts no paintings taken";
        {
            const CZygRasterPort port = drawn.background.port();
            paintInBackground(port);
            draw(port);
        }
        drawn.taken = takenSoFar() - before;
        return drawn;
    }

    // A fixed scene of a few thousand drawings: small translucent fills and
    // strokes (most of them taken in hand), some of them in gradients, among
    // them clips set and restored, group alphas, shapes too large to take in
    // hand, a large gradient, and the port's own image drawn back onto it.
    static void drawScene(const CZygRasterPort& port)
    {
        PortCalls calls(port);
        calls.antialias(true);
        std::mt19937 random(20261216);
        std::uniform_real_distribution<float> unit(0, 1);
        const auto coordinate = [&] { return unit(random) * 300 - 10; };
        for (int i = 0; i < 3000; ++i) {
            if (i % 97 == 0) {
                calls.m.GSave(calls.object);
                calls.polygon({{coordinate(), coordinate()}, {coordinate(), coordinate()}, {coordinate(), coordinate()}});
                calls.clip();
            }
            if (i % 97 == 60)
                calls.m.GRestore(calls.object);
            calls.color(unit(random), unit(random), unit(random), 0.2f + 0.8f * unit(random));
            calls.m.SetAlpha(calls.object, i % 5 == 0 ? 0.5f : 1.0f, 0);
            const float x = coordinate(), y = coordinate(), size = 2 + unit(random) * (i % 50 == 0 ? 400 : 40);
            if (i % 7 == 0) {
                const CZygPaint paint = smallGradient(random, x, y, i / 7);
                calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
            }
            calls.polygon({{x, y}, {x + size, y + size / 3}, {x + size / 2, y + size}});
            if (i % 3 == 0) {
                calls.m.SetLineWidth(calls.object, 0.5f + unit(random) * 4);
                calls.stroke();
            } else {
                calls.fill();
            }
            if (i % 700 == 350)
                drawGradient(calls);
            if (i % 1000 == 500)
                drawOwnImage(calls);
        }
        calls.m.SetAlpha(calls.object, 1, 0);
    }

    // A gradient paint of three translucent stops placed at (x, y), axial
    // or radial (reflected past its circle, its focus off the centre), now
    // and then mixed in linear light.
    static CZygPaint smallGradient(std::mt19937& random, float x, float y, int kind)
    {
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        std::uniform_real_distribution<float> unit(0, 1);
        const bool radial = kind % 2 == 1;
        ZygGradient* gradient = CZygUtils::ZygGradientNew(radial ? kZygGradientRadial : kZygGradientAxial, 3,
                                                          radial ? kZygExtendReflect : kZygExtendPad);
        for (uint16_t stop = 0; stop < 3; ++stop) {
            const float components[] = {0.3f + 0.7f * unit(random), unit(random), unit(random), unit(random)};
            CZygUtils::ZygGradientSetColorStop(gradient, stop, stop / 2.0f, 0.5f, space, components);
        }
        const _t_VLMMatrix placement = {1, 0, 0, 1, x, y};
        CZygPaint paint(CZygNewPaint::NewGradientServer(gradient, &placement, 0, 0, 5 + 30 * unit(random),
                                                        float(37 * kind), 0.3f, 45, 0, kind % 3 == 0));
        CZygUtils::ZygGradientRelease(gradient);
        return paint;
    }

    static void drawGradient(PortCalls& calls)
    {
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        const float first[] = {1, 1, 0.5f, 0}, last[] = {0.5f, 0, 0, 1};
        const CZygPaint paint = axialGradient(space, first, last, 300);
        calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
        calls.rect(20, 200, 280, 240);
        calls.fill();
    }

    // Reading the port's pixels as an image must see what is drawn so far.
    static void drawOwnImage(PortCalls& calls)
    {
        const CZygImage image(calls.raster.GetImage(calls.object, 0, nullptr, nullptr));
        calls.m.GSave(calls.object);
        calls.m.Translate(calls.object, 37, 11);
        calls.m.SetAlpha(calls.object, 0.5f, 0);
        BrixCallHandleError(calls.m.Image(calls.object, image.getObject(), nullptr, 0));
        calls.m.GRestore(calls.object);
    }
};

TEST_F(CZygBackgroundPaintingTest, PixelsAreTheSameAsDrawnAtOnce)
{
    for (const PixelLayout* layout : {&kRGBA, &kBGRX}) {
        SCOPED_TRACE(layout->name);
        const DrawnBothWays drawn = drawBothWays(*layout, 300, drawScene);
        EXPECT_TRUE(drawn.background.bytes() == drawn.atOnce.bytes());
        EXPECT_TRUE(drawn.background.paddingIntact());
    }
}

// Closed paths of cubic curves, drawn as the cases say: short ones
// (libZyg's own cells for the antialiased), and longer ones within a box
// of too few bands to share out among threads, are taken in hand; longer
// ones across many bands are not (their bands are drawn side by side),
// nor are very long ones (they keep their coverage for drawing again,
// which only the calling thread may touch). The pixels come out as drawn
// at once. (Debug builds also stop at a helper taking the binder's
// memory, which a longer stroke's outline once did.)
TEST_F(CZygBackgroundPaintingTest, PathsAreTakenInHandUnlessTheirBandsAreSharedOutOrTheirCoverageKept)
{
    struct Case {
        const char* name;
        int curves;  // of each path
        float size;  // the most a path reaches from its start
        int paths;
        bool antialias;
        bool stroke;
        bool dashed;
        bool taken;
    };
    const Case cases[] = {
        {"short fills", 3, 40, 300, true, false, false, true},
        {"short strokes", 3, 40, 300, true, true, false, true},
        {"short dashes", 3, 40, 300, true, true, true, true},
        {"short fills without antialiasing", 3, 40, 300, false, false, false, true},
        {"long fills in a small box", 80, 40, 300, true, false, false, true},
        {"long strokes in a small box", 80, 40, 300, true, true, false, true},
        {"long dashes in a small box", 80, 40, 300, true, true, true, true},
        {"long fills across many bands", 80, 900, 100, true, false, false, false},
        {"long strokes across many bands", 80, 900, 100, true, true, false, false},
        {"very long fills in a small box", 5000, 40, 10, true, false, false, false},
    };
    const auto draw = [](const CZygRasterPort& port, const Case& c) {
        PortCalls calls(port);
        calls.antialias(c.antialias);
        const float dashes[] = {12, 8};
        calls.m.SetLineDash(calls.object, 0, c.dashed ? 2 : 0, dashes);
        calls.m.SetLineWidth(calls.object, 1.5f);
        std::mt19937 random(20261217);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < c.paths; ++i) {
            calls.color(unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random));
            const float x = unit(random) * 260, y = unit(random) * 260, size = c.size * (0.5f + 0.5f * unit(random));
            calls.m.NewPath(calls.object);
            calls.m.MoveTo(calls.object, x, y);
            for (int k = 0; k < c.curves; ++k) {
                const auto at = [&] { return unit(random) * size; };
                calls.m.CurveTo(calls.object, x + at(), y + at(), x + at(), y + at(), x + at(), y + at());
            }
            calls.m.ClosePath(calls.object);
            if (c.stroke)
                calls.stroke();
            else
                calls.fill();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnBothWays drawn = drawBothWays(kBGRX, 300, [&](const CZygRasterPort& port) { draw(port, c); });
        EXPECT_EQ(drawn.taken, c.taken ? uint64_t(c.paths) : 0u);
        EXPECT_TRUE(drawn.background.bytes() == drawn.atOnce.bytes());
    }
}

// Short solid strokes and fills across a picture too large for one
// painting are taken in hand as stripes of rows, several for each path,
// and come out as drawn at once to within a few levels: a stripe's bands
// of cells start on other rows than the whole region's, and a segment cut
// at another row, or a band's pieces overflowing into quarter cells
// elsewhere, moves a pixel's coverage a little.
TEST_F(CZygBackgroundPaintingTest, LargeSolidShapesAreTakenAsStripesOfRows)
{
    constexpr int kSide = 640, kPaths = 60;
    const auto draw = [](const CZygRasterPort& port) {
        PortCalls calls(port);
        calls.antialias(true);
        std::mt19937 random(20261217);
        std::uniform_real_distribution<float> unit(0, 1);
        const auto coordinate = [&] { return unit(random) * (kSide + 40) - 20; };
        for (int i = 0; i < kPaths; ++i) {
            calls.color(unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random));
            calls.m.SetLineWidth(calls.object, 0.5f + 2.5f * unit(random));
            calls.m.NewPath(calls.object);
            calls.m.MoveTo(calls.object, coordinate(), coordinate());
            for (int k = 0; k < 40; ++k)
                calls.m.LineTo(calls.object, coordinate(), coordinate());
            if (i % 4 == 3)
                calls.fill();
            else
                calls.stroke();
        }
    };
    const DrawnBothWays drawn = drawBothWays(kBGRX, kSide, draw);
    const HostPixels& atOnce = drawn.atOnce;
    const HostPixels& background = drawn.background;
    // Each path's coverage is well over the most one painting holds.
    EXPECT_GE(drawn.taken, uint64_t(4 * kPaths));
    int mostApart = 0;
    size_t apart = 0;
    for (size_t i = 0; i < atOnce.bytes().size(); ++i) {
        const int difference = std::abs(int(atOnce.bytes()[i]) - int(background.bytes()[i]));
        mostApart = std::max(mostApart, difference);
        apart += difference > 0;
    }
    EXPECT_LE(mostApart, 8);
    EXPECT_LT(apart, atOnce.bytes().size() / 100);
    EXPECT_TRUE(background.paddingIntact());
}

// A turned pattern (its cell sampled four times a pixel) is sampled by the
// helpers; a cell that shows the port's own pixels sees every shape drawn
// before the fill, as drawing at once does, though the image was handed out
// for the pattern before those shapes were drawn.
TEST_F(CZygBackgroundPaintingTest, PatternsAreSampledInTheBackgroundAndTheirCellsSeeEverythingDrawnBefore)
{
    constexpr int kSide = 200;
    const auto pattern = [](PortCalls& calls, bool ownPixels) {
        BrixStream* stream = CBrixStreamFactory::NewPositionableMemoryStream();
        const CZygDisplayListPort list(GetGlobalZygDisplayListPortInterfaceProcs()->NewPort(stream, 0, 1));
        const _t_ZygPortInterface& m = *list.getMethods();
        if (ownPixels) {
            const CZygImage own(calls.raster.GetImage(calls.object, 0, nullptr, nullptr));
            const _t_VLMMatrix shrunk = {0.1f, 0, 0, 0.1f, 0, 0};
            BrixCallHandleError(m.Image(list.getObject(), own.getObject(), &shrunk, 0));
        }
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        const float orange[] = {0.8f, 0.9f, 0.3f, 0.1f};
        const CZygPaint color(CZygNewPaint::NewConstantServer(space, orange));
        m.SetColorServer(list.getObject(), color.getObject(), nullptr, 0);
        m.NewPath(list.getObject());
        m.MoveTo(list.getObject(), 2, 2);
        m.LineTo(list.getObject(), 16, 5);
        m.LineTo(list.getObject(), 9, 15);
        m.ClosePath(list.getObject());
        BrixCallHandleError(m.Fill(list.getObject()));
        const _t_VLMRect box = {0, 0, 20, 20};
        const _t_VLMFloatPoint step = {20, 20};
        const _t_VLMMatrix turned = {0.94f, 0.34f, -0.34f, 0.94f, 3, 7};
        const CZygPaint paint(
            CZygNewPaint::NewPatternServer(list, &turned, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
        calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
    };
    const auto draw = [&](const CZygRasterPort& port) {
        PortCalls calls(port);
        calls.antialias(true);
        std::mt19937 random(20261217);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < 12; ++i) {
            pattern(calls, i % 3 == 2);
            // Long strokes across the picture keep the helpers busy while
            // the fill's cell is drawn.
            calls.m.GSave(calls.object);
            for (int k = 0; k < 8; ++k) {
                calls.color(unit(random), unit(random), unit(random));
                calls.m.SetLineWidth(calls.object, 1 + 2 * unit(random));
                calls.m.NewPath(calls.object);
                calls.m.MoveTo(calls.object, unit(random) * kSide, unit(random) * kSide);
                for (int segment = 0; segment < 40; ++segment)
                    calls.m.LineTo(calls.object, unit(random) * kSide, unit(random) * kSide);
                calls.stroke();
            }
            calls.m.GRestore(calls.object);
            const float x = unit(random) * kSide, y = unit(random) * kSide;
            calls.polygon({{x, y}, {x + 90, y + 20}, {x + 30, y + 80}});
            calls.fill();
        }
    };
    const DrawnBothWays drawn = drawBothWays(kRGBA, kSide, draw);
    // Every pattern fill and stroke is taken in hand.
    EXPECT_EQ(drawn.taken, uint64_t(12 * 9));
    EXPECT_TRUE(drawn.background.bytes() == drawn.atOnce.bytes());
}

// Pixels handed out by a procedure (the port's image) hold everything drawn
// before, while the port lives on.
TEST_F(CZygBackgroundPaintingTest, PixelsHandedOutHoldEverythingDrawn)
{
    HostPixels atOnce(kRGBA, 300, 300, 0);
    drawScene(atOnce.port());
    HostPixels background(kRGBA, 300, 300, 0);
    const CZygRasterPort port = background.port();
    paintInBackground(port);
    drawScene(port);
    PortCalls calls(port);
    const CZygImage image(calls.raster.GetImage(calls.object, 0, nullptr, nullptr));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getMethods()->PeekBaseAddr(image.getObject()), background.bytes().data());
    EXPECT_TRUE(background.bytes() == atOnce.bytes());
}

} // namespace
