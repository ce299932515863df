// How our own libZyg composites: blend modes against their formulas,
// transparency groups (alpha, isolation, knockout, their own pixels),
// linearisation functions and the calculator programs that make them.
#include "ZygPCItems.h"
#include "ZygRasterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace graphicstest;

// The helpers take colours in red, green, blue order and convert to the port's blue-first bytes
// themselves, so the tests can state expected colours the way they set them. They are static,
// which lets the captureless draw lambdas further down call startGroup.
class CZygCompositingTest : public StartedZygTest {
protected:
    // An opaque port of one colour over 100 x 100 B, G, R, A pixels.
    static HostPixels opaque(int red, int green, int blue)
    {
        HostPixels pixels(kBGRA, 100, 100, 0);
        // The bytes go in memory order, blue first and alpha last; 255 makes every pixel opaque,
        // so expected colours need no alpha term.
        pixels.setAll(bytesOf({blue, green, red, 255}));
        return pixels;
    }

    static std::vector<uint8_t> rgbAt(HostPixels& pixels, int x, int y)
    {
        // Swaps the bytes back to red, green, blue and drops the alpha, so a wrong alpha goes
        // unnoticed here; tests that care read the pixel or compare all bytes.
        const std::vector<uint8_t> bgra = pixels.pixel(x, y);
        return {bgra[2], bgra[1], bgra[0]};
    }

    // The tolerance is in byte steps per channel. 0 demands the exact byte, which suits pixels
    // that nothing may touch; 1 or more leaves room for rounding in the compositing.
    static void expectRgb(HostPixels& pixels, int x, int y, std::initializer_list<int> rgb, int tolerance)
    {
        const std::vector<uint8_t> got = rgbAt(pixels, x, y);
        size_t i = 0;
        for (int value : rgb) {
            EXPECT_NEAR(got[i], value, tolerance) << "channel " << i << " at " << x << ", " << y;
            ++i;
        }
    }

    // A null box sets no bounds of its own on the group. The result is null on success, so callers
    // compare it with nullptr, and each start that succeeds needs its own EndTransparencyGroup.
    static BrixError* startGroup(PortCalls& calls, bool isolated, bool knockout, const _t_VLMRect* box = nullptr)
    {
        return calls.m.StartTransparencyGroup(calls.object, box, nullptr, isolated, knockout);
    }
};

// The blend functions as the compositing model defines them, worked out
// here on their own.
using Rgb = std::array<double, 3>;

// The weights add up to 1, so a grey has its own value as luminosity, and adding the same amount
// to all three channels moves the luminosity by exactly that amount. setLum relies on this.
double lum(const Rgb& c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Pulls an out-of-range colour towards its own luminosity until the offending channel lands on 0
// or 1, which leaves the luminosity unchanged. l, n and x are taken before the loop because it
// overwrites the channels they come from. The colours passed here span at most 1 from lowest to
// highest channel, so only one of the two corrections applies to a colour.
Rgb clipColor(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        // l is a target luminosity within 0 to 1, so it lies above a negative n and below an x
        // over 1; neither division can be by zero.
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

// Shifts all channels equally to reach luminosity l, then clips. With bytes for ease, source 250,
// 30, 90 (luminosity 102.6) taken to 158.68 becomes 306.08, 86.08, 146.08; clipping scales the
// distances from 158.68 by 96.32 / 147.4 and gives 255, 111.2, 150.4, still of luminosity 158.68.
Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    return clipColor(c);
}

double sat(const Rgb& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the colour so that its lowest channel is 0, its highest is s and the middle one keeps
// its relative place. 100, 150, 200 given a saturation of 150 becomes 0, 75, 150. The luminosity
// changes too, so callers pass the result to setLum.
Rgb setSat(const Rgb& c, double s)
{
    std::array<int, 3> order = {0, 1, 2};
    // Sorts channel indices rather than values, so each result can be written back to the channel
    // it belongs to.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c[a] < c[b]; });
    Rgb out = {};
    // A grey has no spread to scale and would divide by zero; it stays at 0, 0, 0, and setLum then
    // turns it into a grey of the wanted luminosity.
    if (c[order[2]] > c[order[0]]) {
        out[order[1]] = (c[order[1]] - c[order[0]]) * s / (c[order[2]] - c[order[0]]);
        out[order[2]] = s;
    }
    return out;
}

// b is the backdrop and s the source, both opaque, with channels from 0 to 1. Modes 1 to 11 work
// on each channel alone, 12 to 15 on the whole colour. Any other number gives the source
// unchanged, which is how the test expects 0, 16 and an unknown mode to paint.
Rgb blended(int mode, const Rgb& b, const Rgb& s)
{
    const auto each = [&](const std::function<double(double, double)>& f) {
        return Rgb{f(b[0], s[0]), f(b[1], s[1]), f(b[2], s[2])};
    };
    // The source picks the branch: up to 0.5 it multiplies by twice its value, above that it
    // screens with 2 * cs - 1. At 0.5 both halves give back the backdrop, so there is no jump.
    const auto hardLight = [](double cb, double cs) {
        return cs <= 0.5 ? cb * 2 * cs : cb + (2 * cs - 1) - cb * (2 * cs - 1);
    };
    switch (mode) {
    case 1:
        return each([](double cb, double cs) { return cb * cs; });
    case 2:
        return each([](double cb, double cs) { return cb + cs - cb * cs; });
    case 3:
        return each([](double cb, double cs) { return std::fabs(cb - cs); });
    case 4:
        return each([](double cb, double cs) { return std::min(cb, cs); });
    case 5:
        return each([](double cb, double cs) { return std::max(cb, cs); });
    case 6:
        // The order of the checks matters: a backdrop of 0 stays 0 even under a full source, and
        // only then does cs >= 1 give 1, which also keeps 1 - cs from being a zero divisor.
        return each([](double cb, double cs) { return cb == 0 ? 0 : cs >= 1 ? 1 : std::min(1.0, cb / (1 - cs)); });
    case 7:
        // The mirror of mode 6: a backdrop of 1 stays 1 even under a source of 0, and the check on
        // cs comes before the division by it.
        return each(
            [](double cb, double cs) { return cb == 1 ? 1 : cs <= 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs); });
    case 8:
        return each([](double cb, double cs) { return cb + cs - 2 * cb * cs; });
    case 9:
        return each(hardLight);
    case 10:
        // Mode 9 with the arguments swapped, so here the backdrop decides between multiplying and
        // screening.
        return each([&](double cb, double cs) { return hardLight(cs, cb); });
    case 11:
        return each([](double cb, double cs) {
            if (cs <= 0.5)
                return cb - (1 - 2 * cs) * cb * (1 - cb);
            // The two pieces meet at a backdrop of 0.25, where the polynomial and the square root
            // both give 0.5.
            const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
            return cb + (2 * cs - 1) * (d - cb);
        });
    case 12:
        // setLum has to come last, because setSat disturbs the luminosity. For the first pair,
        // source 100, 150, 200 gets the backdrop's saturation of 150 as 0, 75, 150 and is then
        // raised by 63.75 to the backdrop's luminosity of 124.5, giving about 64, 139, 214.
        return setLum(setSat(s, sat(b)), lum(b));
    case 13:
        return setLum(setSat(b, sat(s)), lum(b));
    case 14:
        // For the first pair the luminosities are 124.5 for the backdrop and 140.5 for the source,
        // so the source moves down by 16 to 84, 134, 184. Mode 15 does the reverse and moves the
        // backdrop up by 16 to 216, 116, 66.
        return setLum(s, lum(b));
    case 15:
        return setLum(b, lum(s));
    default:
        return s;
    }
}

TEST_F(CZygCompositingTest, BlendModesMatchTheirFormulas)
{
    struct Pair {
        std::array<int, 3> backdrop, source;
    };
    // The third pair holds channels of 0 and 255, which reach the special cases of modes 6 and 7.
    // The second has strong, opposed colours that push the luminosity modes into clipColor.
    const Pair pairs[] = {
        {{200, 100, 50}, {100, 150, 200}},
        {{10, 240, 128}, {250, 30, 90}},
        {{0, 255, 60}, {128, 128, 255}},
    };
    for (const Pair& pair : pairs) {
        for (int mode = 0; mode <= 17; ++mode) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " over " << pair.backdrop[0]);
            HostPixels pixels = opaque(pair.backdrop[0], pair.backdrop[1], pair.backdrop[2]);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            // The last round asks for 99, a number far outside the range, while blended is given
            // 17; both stand for an unknown mode that paints like normal.
            calls.m.SetBlendingMode(calls.object, mode == 17 ? 99 : mode);
            calls.color(pair.source[0] / 255.0f, pair.source[1] / 255.0f, pair.source[2] / 255.0f);
            calls.fillRect(10, 10, 90, 90);
            const Rgb expected = blended(mode, {pair.backdrop[0] / 255.0, pair.backdrop[1] / 255.0,
                                                pair.backdrop[2] / 255.0},
                                         {pair.source[0] / 255.0, pair.source[1] / 255.0, pair.source[2] / 255.0});
            // The expected value is rounded from doubles, so one step is allowed for the port's
            // own rounding.
            expectRgb(pixels, 50, 50,
                      {int(std::lround(expected[0] * 255)), int(std::lround(expected[1] * 255)),
                       int(std::lround(expected[2] * 255))},
                      1);
            // Nothing outside the fill changes.
            expectRgb(pixels, 5, 5, {pair.backdrop[0], pair.backdrop[1], pair.backdrop[2]}, 0);
        }
    }

    // The figures for the first pair.
    struct Figure {
        int mode;
        int red, green, blue;
    };
    // Written out as numbers, so they hold even if blended and the library were wrong in the same
    // way. Red for mode 1 is 200 * 100 / 255 = 78.4, so 78; for mode 2 it is 200 + 100 - 78.4 =
    // 221.6, so 222; for mode 3 it is 200 - 100.
    const Figure figures[] = {{1, 78, 59, 39}, {2, 222, 191, 211}, {3, 100, 50, 150}};
    for (const Figure& figure : figures) {
        HostPixels pixels = opaque(200, 100, 50);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.m.SetBlendingMode(calls.object, figure.mode);
        calls.color(100 / 255.0f, 150 / 255.0f, 200 / 255.0f);
        calls.fillRect(10, 10, 90, 90);
        expectRgb(pixels, 50, 50, {figure.red, figure.green, figure.blue}, 0);
    }
}

TEST_F(CZygCompositingTest, BlendModesMixTranslucentPaintOverTranslucentPixels)
{
    // Multiply at half alpha over a half-transparent backdrop, against the
    // compositing formula: where both are, the blend; elsewhere each alone.
    HostPixels pixels(kBGRA, 20, 20, 0);
    pixels.setAll(bytesOf({50, 100, 200, 128}));
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.SetBlendingMode(calls.object, 1);
    calls.color(100 / 255.0f, 150 / 255.0f, 200 / 255.0f, 0.5f);
    calls.fillRect(0, 0, 20, 20);
    // ar is the union of the two alphas: 0.5 + 0.502 - 0.251 = 0.751, about 191.5 as a byte.
    const double ab = 128 / 255.0, as = 0.5, ar = as + ab - as * ab;
    const Rgb b = {200 / 255.0, 100 / 255.0, 50 / 255.0}, s = {100 / 255.0, 150 / 255.0, 200 / 255.0};
    const std::vector<uint8_t> got = pixels.pixel(10, 10);
    EXPECT_NEAR(got[3], ar * 255, 1);
    for (int c = 0; c < 3; ++c) {
        // The source counts unblended in the share where there is no backdrop, and multiplied in
        // the share where there is. For red that is 0.498 * 0.392 + 0.502 * 0.784 * 0.392 = 0.350.
        const double mixed = (1 - ab) * s[c] + ab * b[c] * s[c];
        // This is the colour itself, not multiplied by alpha, and so is what the port's bytes are
        // compared with. Red comes to 0.334 * 0.784 + 0.666 * 0.350 = 0.495, about 126.
        const double result = (1 - as / ar) * b[c] + as / ar * mixed;
        // c counts red, green, blue while the bytes run blue, green, red, hence 2 - c.
        EXPECT_NEAR(got[2 - c], result * 255, 1) << c;
    }
}

TEST_F(CZygCompositingTest, AGroupCompositesItsContentAsOneWithItsAlpha)
{
    HostPixels pixels = opaque(255, 255, 255);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    // Set before the group starts, so it applies to the group as a whole; inside, the two squares
    // are drawn at full alpha.
    calls.m.SetAlpha(calls.object, 0.5f, 1);
    ASSERT_EQ(startGroup(calls, false, false), nullptr);
    calls.color(1, 0, 0);
    calls.fillRect(10, 10, 60, 60);
    calls.fillRect(40, 40, 90, 90);
    // Nothing reaches the port before the group ends.
    expectRgb(pixels, 50, 50, {255, 255, 255}, 0);
    ASSERT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    // The point at 50 lies in both squares and must look like the other two. Had each square been
    // faded on its own, green and blue there would drop from 255 to 128 and then to 64.
    for (int xy : {20, 50, 80})
        expectRgb(pixels, xy, xy, {255, 128, 128}, 1);
    expectRgb(pixels, 20, 80, {255, 255, 255}, 0);
    // The group gave the alpha back; an alpha that is not a number is 1.
    calls.fillRect(0, 0, 5, 5);
    expectRgb(pixels, 2, 2, {255, 128, 128}, 1);
    calls.m.SetAlpha(calls.object, std::numeric_limits<float>::quiet_NaN(), 0);
    calls.fillRect(95, 95, 100, 100);
    expectRgb(pixels, 97, 97, {255, 0, 0}, 0);
    EXPECT_NE(calls.m.EndTransparencyGroup(calls.object), nullptr) << "no group is open";
}

TEST_F(CZygCompositingTest, AGroupTakesTheAlphaServerAndBlendModeAndStartsInsideWithout)
{
    // A mask of 128 over the left half.
    std::vector<uint8_t> mask(50 * 100, 128);
    const CZygImage maskImage = imageOf(imageRecord(0, 0, 50, 100, mask.data(), 50, kZygFamilyGray, 8));
    const CZygPaint server(CZygNewPaint::NewImageServer(maskImage, nullptr, 0));

    HostPixels pixels = opaque(200, 100, 50);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    // The mask and the blend mode must be in place before the group starts, since the group takes
    // them up then and uses them when it ends.
    calls.m.SetAlphaServer(calls.object, server.getObject(), nullptr, 0);
    calls.m.SetBlendingMode(calls.object, 1);
    ASSERT_EQ(startGroup(calls, true, false), nullptr);
    // Inside: no mask and normal blending, so the square is the source.
    calls.color(100 / 255.0f, 150 / 255.0f, 200 / 255.0f);
    calls.fillRect(0, 0, 100, 100);
    calls.m.EndTransparencyGroup(calls.object);
    // The group multiplies through the mask on the left only.
    expectRgb(pixels, 25, 50, {139, 80, 45}, 1);
    // Past the mask's 50 columns the group adds nothing, so the backdrop stays to the byte. On the
    // left, red multiplies to 78.4 and 128 / 255 of the way from 200 to there is 139.
    expectRgb(pixels, 75, 50, {200, 100, 50}, 0);
}

TEST_F(CZygCompositingTest, BlendModesInsideAGroupSeeTheBackdropOnlyWhenItIsNotIsolated)
{
    // The drawing is the same both times. With an isolated group, multiply meets clear pixels and
    // leaves the source colour as it is; otherwise it meets the backdrop and gives the first
    // pair's 78, 59, 39.
    for (bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated" : "not isolated");
        HostPixels pixels = opaque(200, 100, 50);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        ASSERT_EQ(startGroup(calls, isolated, false), nullptr);
        calls.m.SetBlendingMode(calls.object, 1);
        calls.color(100 / 255.0f, 150 / 255.0f, 200 / 255.0f);
        calls.fillRect(10, 10, 90, 90);
        calls.m.EndTransparencyGroup(calls.object);
        if (isolated)
            expectRgb(pixels, 50, 50, {100, 150, 200}, 1);
        else
            expectRgb(pixels, 50, 50, {78, 59, 39}, 1);
        expectRgb(pixels, 5, 5, {200, 100, 50}, 0);
    }
}

// A fading group that is not isolated starts clear while only normal
// blending draws in it, and takes its backdrop in when a blend mode needs
// it: what was drawn before keeps its place over the backdrop, and the
// blend mode sees the backdrop where nothing was drawn.
TEST_F(CZygCompositingTest, AFadingGroupThatIsNotIsolatedTakesItsBackdropInWhenABlendModeNeedsIt)
{
    HostPixels pixels = opaque(200, 100, 50);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.SetAlpha(calls.object, 0.5f, 0);
    ASSERT_EQ(startGroup(calls, false, false), nullptr);
    calls.color(0, 1, 0);
    // Green covers x from 10 to 60 and the multiplied paint x from 30 to 90, so the points at 20,
    // 45, 75 and 95 each fall in a different mix of the two.
    calls.fillRect(10, 10, 60, 90);
    calls.m.SetBlendingMode(calls.object, 1);
    calls.color(100 / 255.0f, 150 / 255.0f, 200 / 255.0f);
    calls.fillRect(30, 10, 90, 90);
    ASSERT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    // Green alone, green multiplied, the backdrop multiplied: each half over
    // the backdrop.
    expectRgb(pixels, 20, 50, {100, 178, 25}, 1);
    // Green multiplied by the paint is 0, 150, 0, and half of that over 200, 100, 50 is 100, 125,
    // 25. A group that had lost the earlier green would show the figures of the next point here.
    expectRgb(pixels, 45, 50, {100, 125, 25}, 1);
    // Only the backdrop lies under the paint: 200, 100, 50 multiplies to 78, 59, 39, and half of
    // that over the backdrop is 139, 79, 45, within the one step allowed.
    expectRgb(pixels, 75, 50, {139, 80, 45}, 1);
    expectRgb(pixels, 95, 50, {200, 100, 50}, 0);
}

// Whenever the backdrop is taken in (at once, when the group's pixels are
// asked for, or only when a blend mode needs it, in groups inside groups,
// under groups that are isolated or draw through), the picture is the same
// to within the rounding of what was drawn laid over it as one; the
// pixels handed out hold the backdrop.
TEST_F(CZygCompositingTest, TakingTheBackdropInLateDrawsThePictureOfTakingItInAtOnce)
{
    // Draws the same nested picture in both runs; atOnce only decides whether the group's pixels
    // are asked for straight after each start.
    const auto draw = [](HostPixels& pixels, bool atOnce) {
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        // The ASSERT inside leaves only this lambda, not draw, so after a failed start the drawing
        // goes on and the unmatched EndTransparencyGroup calls report it as well.
        const auto start = [&](bool isolated, float alpha, const _t_VLMRect* box) {
            calls.m.SetAlpha(calls.object, alpha, 0);
            ASSERT_EQ(startGroup(calls, isolated, false, box), nullptr);
            // The call is made for its effect alone, which is why all its results are null: asking
            // about the group makes it take its backdrop in now.
            if (atOnce)
                calls.gstate.GetTransparencyGroupInfo(calls.object, nullptr, nullptr, nullptr);
        };
        calls.color(0.2f, 0.6f, 0.9f, 0.8f);
        calls.fillRect(0, 0, 60, 100);
        const _t_VLMRect outer = {5, 5, 95, 95};
        start(false, 0.7f, &outer);
        calls.color(1, 0, 0, 0.6f);
        calls.polygon({{10, 10.5f}, {90, 30.25f}, {40.5f, 90}});
        calls.fill();
        const _t_VLMRect inner = {15.5f, 15, 85, 80.75f};
        start(false, 0.8f, &inner);
        calls.color(0, 0, 1, 0.7f);
        calls.fillRect(20.25f, 20, 70, 60.5f);
        // An isolated group inside one that is not: its own pixels stay clear of any backdrop, yet
        // it is laid into a group that may not have taken its backdrop in so far.
        start(true, 0.9f, nullptr);
        calls.color(1, 1, 0);
        calls.fillRect(50, 50, 80, 80);
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
        // Full alpha, normal blending and not isolated: this group draws through into the one
        // around it, so the multiply below needs the backdrop of that outer group.
        start(false, 1, &inner);
        calls.m.SetBlendingMode(calls.object, 1);
        calls.color(0.5f, 0.9f, 0.3f);
        calls.fillRect(25, 40.5f, 90, 75);
        calls.m.SetBlendingMode(calls.object, 0);
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
        void* group = nullptr;
        // The draw-through group has ended, so this asks for the group started at 0.8, in both
        // runs. Its image must be available while the group is still open.
        calls.gstate.GetTransparencyGroupInfo(calls.object, &group, nullptr, nullptr);
        const CZygImage image(calls.raster.GetImage(calls.object, 0, group, nullptr));
        EXPECT_TRUE(image.isValid());
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    };
    HostPixels late = opaque(255, 255, 255);
    // Clears the white again, so the picture starts on transparent pixels and the byte comparison
    // also catches differences in alpha.
    late.setAll(bytesOf({0, 0, 0, 0}));
    draw(late, false);
    HostPixels atOnce = opaque(255, 255, 255);
    atOnce.setAll(bytesOf({0, 0, 0, 0}));
    draw(atOnce, true);
    int mostApart = 0;
    for (size_t i = 0; i < late.bytes().size(); ++i)
        mostApart = std::max(mostApart, std::abs(int(late.bytes()[i]) - int(atOnce.bytes()[i])));
    // The runs composite in a different order and so round at different steps; two byte steps is
    // the most they may drift apart.
    EXPECT_LE(mostApart, 2);

    // The inner group's pixels handed out: its backdrop where nothing of
    // its own was drawn.
    HostPixels handedOut = opaque(255, 255, 255);
    handedOut.setAll(bytesOf({0, 0, 0, 0}));
    {
        const CZygRasterPort port = handedOut.port();
        PortCalls calls(port);
        calls.color(0, 0, 1);
        calls.fillRect(0, 0, 100, 100);
        calls.m.SetAlpha(calls.object, 0.5f, 0);
        const _t_VLMRect box = {10, 10, 50, 50};
        ASSERT_EQ(startGroup(calls, false, false, &box), nullptr);
        calls.color(1, 0, 0);
        calls.fillRect(10, 10, 30, 50);
        void* group = nullptr;
        calls.gstate.GetTransparencyGroupInfo(calls.object, &group, nullptr, nullptr);
        const CZygImage image(calls.raster.GetImage(calls.object, 0, group, nullptr));
        ASSERT_TRUE(image.isValid());
        const auto* base = static_cast<const uint8_t*>(image.getMethods()->PeekBaseAddr(image.getObject()));
        // Rows are stepped by the image's own byte width, which need not be 4 times its pixel
        // width. Row 5, column 30 of the group is port pixel 40, 15: inside the box, but right of
        // the red that ends at 30.
        const uint32_t rowBytes = image.getMethods()->GetByteWidth(image.getObject());
        // Blue, first in the group's bytes, where only the backdrop is.
        const uint8_t* backdrop = base + 5 * rowBytes + 30 * 4;
        EXPECT_EQ(std::vector<uint8_t>(backdrop, backdrop + 4), bytesOf({255, 0, 0, 255}));
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    }
}

// At 45, 45 both squares lie on top of each other, yet the result is half blue over white, 128,
// 128, 255. Without knockout the blue would fall on the pink beneath and give about 128, 64, 192.
TEST_F(CZygCompositingTest, InAKnockoutGroupEachDrawingReplacesThoseBeneath)
{
    for (bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated" : "not isolated");
        HostPixels pixels = opaque(255, 255, 255);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        ASSERT_EQ(startGroup(calls, isolated, true), nullptr);
        calls.color(1, 0, 0, 0.5f);
        calls.fillRect(10, 10, 60, 60);
        calls.color(0, 0, 1, 0.5f);
        calls.fillRect(30, 30, 90, 90);
        calls.m.EndTransparencyGroup(calls.object);
        expectRgb(pixels, 20, 20, {255, 128, 128}, 1);
        expectRgb(pixels, 45, 45, {128, 128, 255}, 1);
        expectRgb(pixels, 80, 80, {128, 128, 255}, 1);
    }
}

TEST_F(CZygCompositingTest, AGroupsOwnPixelsAreItsImageUntilItEnds)
{
    HostPixels pixels = opaque(0, 0, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    // Starting values that no answer would give, so the checks show that the call really wrote the
    // null group and, later, the two flags.
    void* group = &calls;
    int32_t isolated = 7, knockout = 7;
    EXPECT_EQ(calls.gstate.GetTransparencyGroupInfo(calls.object, &group, &isolated, &knockout), 0);
    EXPECT_EQ(group, nullptr);

    // The left edge is on a half pixel on purpose: the bounds below must grow outwards to 20 and
    // not cut the pixel off.
    const _t_VLMRect box = {20.5f, 20, 60, 70};
    ASSERT_EQ(startGroup(calls, true, false, &box), nullptr);
    calls.color(0, 1, 0);
    calls.fillRect(0, 0, 100, 100);
    EXPECT_EQ(calls.gstate.GetTransparencyGroupInfo(calls.object, &group, &isolated, &knockout), 1);
    EXPECT_EQ(isolated, 1);
    EXPECT_EQ(knockout, 0);
    BrixError* error = nullptr;
    ZygImage* image = calls.raster.GetImage(calls.object, 0, group, &error);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(error, nullptr);
    // A null group asks for the port's own image, which must not be the one handed out for the
    // group.
    EXPECT_NE(image, calls.raster.GetImage(calls.object, 0, nullptr, nullptr));
    const CZygImage groupImage(image);
    _t_VLMInt32Rect bounds = {};
    groupImage.getMethods()->GetBounds(image, &bounds);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 60);
    EXPECT_EQ(bounds.bottom, 70);
    // Its pixels hold the green fill in the group's box; the port's do not.
    const auto* base = static_cast<const uint8_t*>(groupImage.getMethods()->PeekBaseAddr(image));
    const uint32_t rowBytes = groupImage.getMethods()->GetByteWidth(image);
    // Ten rows down and ten pixels in from the group's corner at 20, 20 is port pixel 30, 30, the
    // same one that is read from the port below.
    const uint8_t* first = base + 10 * rowBytes + 10 * 4;
    EXPECT_EQ(std::vector<uint8_t>(first, first + 4), bytesOf({0, 255, 0, 255}));
    expectRgb(pixels, 30, 30, {0, 0, 0}, 0);

    calls.m.EndTransparencyGroup(calls.object);
    // The fill covered the whole port, but only the box was kept: 10, 10 and 65, 30 lie outside it
    // and stay black.
    expectRgb(pixels, 30, 30, {0, 255, 0}, 0);
    expectRgb(pixels, 10, 10, {0, 0, 0}, 0);
    expectRgb(pixels, 65, 30, {0, 0, 0}, 0);
    // The group value outlives the group only as a stale key; once the group has ended it yields
    // no image.
    EXPECT_EQ(calls.raster.GetImage(calls.object, 0, group, nullptr), nullptr);
}

// A group that is not isolated and composites at full alpha with normal
// blending gives back what was drawn over its backdrop: the picture is the
// one drawn without it under a clip to its box (blend modes in it seeing
// the backdrop, a fading group around it fading it as one with the rest),
// and the group whose pixels are asked for inside it is the one around it.
TEST_F(CZygCompositingTest, AGroupAtFullAlphaThatIsNotIsolatedGivesBackWhatWasDrawnWithinItsBox)
{
    // Both runs share everything but the middle part, which is either a group with a box or a
    // saved state with a clip, so any difference in the bytes comes from that.
    const auto draw = [](HostPixels& pixels, bool inGroup) {
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(0.2f, 0.6f, 0.9f);
        calls.fillRect(0, 0, 50, 100);
        calls.m.SetAlpha(calls.object, 0.5f, 0);
        const _t_VLMRect outerBox = {5, 5, 95, 95};
        ASSERT_EQ(startGroup(calls, false, false, &outerBox), nullptr);
        void* outer = nullptr;
        // Keeps the outer group's value for the comparison further down. It is asked for in both
        // runs, so the call cannot be what makes them differ.
        calls.gstate.GetTransparencyGroupInfo(calls.object, &outer, nullptr, nullptr);
        calls.color(0, 1, 0, 0.6f);
        calls.fillRect(10, 10, 80, 40);
        const _t_VLMRect box = {20.5f, 20, 60, 70.2f};
        if (inGroup) {
            ASSERT_EQ(startGroup(calls, false, false, &box), nullptr);
            void* group = nullptr;
            int32_t isolated = 7;
            EXPECT_EQ(calls.gstate.GetTransparencyGroupInfo(calls.object, &group, &isolated, nullptr), 1);
            // The inner group has no pixels of its own to hand out, so the answer is the outer
            // group, with the outer group's isolated flag.
            EXPECT_EQ(group, outer);
            EXPECT_EQ(isolated, 0);
        } else {
            calls.m.GSave(calls.object);
            // The group's box grown to whole pixels: 20.5 goes down to 20 and 70.2 up to 71. With
            // the fractional box the clip's edges would not match the group's.
            calls.rect(20, 20, 60, 71);
            calls.clip();
        }
        calls.color(1, 0, 0, 0.7f);
        calls.polygon({{0, 30.3f}, {100, 10.7f}, {70.2f, 99}});
        calls.fill();
        calls.m.SetBlendingMode(calls.object, 1);
        calls.color(0.4f, 0.4f, 0.1f);
        calls.fillRect(30.5f, 0, 45.25f, 100);
        calls.m.SetBlendingMode(calls.object, 0);
        if (inGroup)
            EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
        else
            calls.m.GRestore(calls.object);
        EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    };
    HostPixels grouped = opaque(255, 255, 255);
    draw(grouped, true);
    HostPixels clipped = opaque(255, 255, 255);
    draw(clipped, false);
    // No tolerance, although the shapes are antialiased: drawing through must add no rounding step
    // of its own.
    EXPECT_TRUE(grouped.bytes() == clipped.bytes());
    // Red over green in the box, green alone beside it, both faded by the
    // group around them.
    expectRgb(grouped, 55, 35, {232, 166, 143}, 2);
    // Green at 0.6 over white is 102, 255, 102, and half of that over white is 178, 255, 178. At
    // 55, 35 red at 0.7 goes on top first, giving 209, 77, 31, which fades to 232, 166, 143.
    expectRgb(grouped, 75, 25, {178, 255, 178}, 2);
}

TEST_F(CZygCompositingTest, AGroupOutsideTheClipDrawsNothingAndNestedGroupsUnwind)
{
    HostPixels pixels = opaque(255, 255, 255);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.rect(0, 0, 10, 10);
    calls.clip();
    const _t_VLMRect box = {50, 50, 90, 90};
    // The box and the 10 x 10 clip do not meet, so the group has no pixels at all. It still has to
    // start without error and count as open, or the two ends below would not pair up.
    ASSERT_EQ(startGroup(calls, false, false, &box), nullptr);
    ASSERT_EQ(startGroup(calls, true, false), nullptr);
    calls.color(0, 0, 0);
    calls.fillRect(0, 0, 100, 100);
    EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    EXPECT_EQ(calls.m.EndTransparencyGroup(calls.object), nullptr);
    EXPECT_EQ(pixels.bytes(), opaque(255, 255, 255).bytes());
}

// The engine's linear-RGB function: the sRGB decoding curve as a
// calculator program, dup 0.04045 le { 12.92 div } { 0.055 add 1.055 div
// 2.4 exp } ifelse.
struct DecodingProgram {
    // Braces fill only the first member of an item's value, the real number, so the operators are
    // left blank here and named in the constructor.
    _t_ZygPCItem whenLow[2] = {{kZygPCReal, {12.92f}}, {kZygPCOperator, {}}};
    _t_ZygPCItem whenHigh[6] = {{kZygPCReal, {0.055f}}, {kZygPCOperator, {}}, {kZygPCReal, {1.055f}},
                                {kZygPCOperator, {}},  {kZygPCReal, {2.4f}},   {kZygPCOperator, {}}};
    // low, high, top and program point at arrays within this same object, and the counts must
    // match those arrays. A copy would still point into the original, so use the object in place
    // and keep it alive while its program is read.
    _t_ZygPCFunction low = {2, whenLow};
    _t_ZygPCFunction high = {6, whenHigh};
    _t_ZygPCItem top[6] = {};
    _t_ZygPCFunction program = {6, top};

    DecodingProgram()
    {
        whenLow[1].value.op = kZygPCOpDiv;
        whenHigh[1].value.op = kZygPCOpAdd;
        whenHigh[3].value.op = kZygPCOpDiv;
        whenHigh[5].value.op = kZygPCOpExp;
        // dup keeps the input for the chosen branch, since le uses up its two operands and leaves
        // only the answer for ifelse. An input of 0.5 is above 0.04045, takes the second branch
        // and gives (0.555 / 1.055) ^ 2.4, about 0.214.
        top[0] = {kZygPCOperator, {}};
        top[0].value.op = kZygPCOpDup;
        top[1] = {kZygPCReal, {0.04045f}};
        top[2] = {kZygPCOperator, {}};
        top[2].value.op = kZygPCOpLe;
        top[3] = {kZygPCProcedure, {}};
        top[3].value.procedure = &low;
        top[4] = {kZygPCProcedure, {}};
        top[4].value.procedure = &high;
        top[5] = {kZygPCOperator, {}};
        top[5].value.op = kZygPCOpIfElse;
    }
};

constexpr _t_ZygBounds kUnit = {0, 1};

using zygpc::op;
using zygpc::procedure;
using zygpc::real;

// Tries to make a function from the program, with one input and one output that both run from 0 to
// 1; a refusal shows as an invalid wrapper.
bool accepted(const _t_ZygPCFunction& program)
{
    return CZygFunction(CZygNewFunction::NewPCFunction(1, &kUnit, 1, &kUnit, &program)).isValid();
}

TEST_F(CZygCompositingTest, CalculatorProgramsThatCouldFailAreRefused)
{
    const DecodingProgram decoding;
    EXPECT_TRUE(accepted(decoding.program));
    const _t_ZygPCFunction empty = {0, nullptr};
    EXPECT_TRUE(accepted(empty)) << "the input is the output";

    // The stack starts with the single input, while add needs two numbers.
    const _t_ZygPCItem underflow[] = {op(kZygPCOpAdd)};
    EXPECT_FALSE(accepted({1, underflow}));
    const _t_ZygPCItem unknown[] = {op(kZygPCOpDup), op(99)};
    EXPECT_FALSE(accepted({2, unknown}));
    // A procedure is only of use to a conditional operator right after it; followed by dup it has
    // to be refused.
    const _t_ZygPCItem loneProcedure[] = {procedure(&empty), op(kZygPCOpDup)};
    EXPECT_FALSE(accepted({2, loneProcedure}));
    const _t_ZygPCItem badKind[] = {{77, {}}};
    EXPECT_FALSE(accepted({1, badKind}));
    EXPECT_FALSE(accepted({-1, underflow}));
    EXPECT_FALSE(accepted({3, nullptr}));

    // Procedures nested depth levels deep: dup { ... } { } ifelse.
    const auto nested = [&](int depth) {
        // Both vectors get their full size up front, because the programs keep pointers into them
        // and growing would leave those pointing at freed memory.
        std::vector<std::array<_t_ZygPCItem, 4>> levels(static_cast<size_t>(depth));
        std::vector<_t_ZygPCFunction> programs(size_t(depth) + 1);
        programs[size_t(depth)] = {0, nullptr};
        // Builds from the innermost level outwards; each level takes the address of the one below
        // it, and programs[depth] is the empty program at the bottom.
        for (int level = depth - 1; level >= 0; --level) {
            levels[size_t(level)] = {op(kZygPCOpDup), procedure(&programs[size_t(level) + 1]), procedure(&empty),
                                     op(kZygPCOpIfElse)};
            programs[size_t(level)] = {4, levels[size_t(level)].data()};
        }
        return accepted(programs[0]);
    };
    EXPECT_TRUE(nested(8));
    // Eight levels is the limit. The depth of 200 checks that the refusal does not depend on being
    // just over it.
    EXPECT_FALSE(nested(9));
    EXPECT_FALSE(nested(200));
    // A procedure that holds itself nests without end.
    _t_ZygPCItem selfItems[4] = {op(kZygPCOpDup), {}, procedure(&empty), op(kZygPCOpIfElse)};
    _t_ZygPCFunction self = {4, selfItems};
    // Filled in last, since self has to exist before an item can point to it. Only a limit on
    // depth ends the walk through such a program.
    selfItems[1] = procedure(&self);
    EXPECT_FALSE(accepted(self));

    // 1 add pairs: 1,000 items in all are accepted, one more is not.
    std::vector<_t_ZygPCItem> items;
    // Each pair pushes a 1 and adds it at once, so the stack never holds more than two numbers and
    // the length is what gets tested.
    for (int i = 0; i < 500; ++i) {
        items.push_back(real(1));
        items.push_back(op(kZygPCOpAdd));
    }
    EXPECT_TRUE(accepted({int32_t(items.size()), items.data()}));
    items.push_back(op(kZygPCOpDup));
    EXPECT_FALSE(accepted({int32_t(items.size()), items.data()}));
}

TEST_F(CZygCompositingTest, ALinearisationFunctionCompositesInLinearLightOrShapesCoverage)
{
    const DecodingProgram decoding;
    const CZygFunction linear(CZygNewFunction::NewPCFunction(1, &kUnit, 1, &kUnit, &decoding.program));
    const float c0 = 0, c1 = 1;
    // Maps x to x ^ 1.8, from c0 = 0 to c1 = 1.
    const ZygInterpFunction_t gammaRecord = {&c0, &c1, 1.8f};
    const CZygFunction gamma(CZygNewFunction::NewInterpFunction(1, &kUnit, 1, &kUnit, &gammaRecord));
    ASSERT_TRUE(linear.isValid());
    ASSERT_TRUE(gamma.isValid());

    struct Case {
        const char* name;
        const CZygFunction* function;
        uint32_t options;
        int inside;  // half-transparent black over white
        int edge;    // opaque black covering half a pixel
    };
    // In stored values half black over white is 128. In linear light the half is encoded again,
    // 1.055 * 0.5 ^ (1 / 2.4) - 0.055 = 0.735, about 188. Shaping turns a coverage of 0.5 into 0.5
    // ^ 1.8 = 0.287 and leaves about 182 of the white at the edge; inside, coverage is 1 and stays
    // 1, so the paint's alpha still gives 128.
    const Case cases[] = {
        {"no function", nullptr, 0x2, 128, 127},
        {"linear light", &linear, 0x2, 188, 187},
        {"stored values, coverage shaped", &gamma, 0x2002, 128, 181},
        {"stored values, no shaping", nullptr, 0x2002, 128, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels = opaque(255, 255, 255);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.m.SetLinearizationFunction(calls.object, c.function ? c.function->getObject() : nullptr);
        calls.m.PortOptions(calls.object, 1, c.options);
        calls.color(0, 0, 0, 0.5f);
        calls.fillRect(10, 10, 40, 40);
        expectRgb(pixels, 20, 20, {c.inside, c.inside, c.inside}, 2);
        calls.color(0, 0, 0);
        // Starting at 50.5 leaves pixel 50 half covered and pixel 60 fully covered, which
        // separates the effect on coverage from that on solid paint.
        calls.fillRect(50.5f, 10, 90, 40);
        expectRgb(pixels, 50, 20, {c.edge, c.edge, c.edge}, 3);
        expectRgb(pixels, 60, 20, {0, 0, 0}, 0);
    }
}

// Functions alike share their tables, functions that differ in one
// number keep their own: gammas in turn, each a function of its own, the
// first made again after the second.
TEST_F(CZygCompositingTest, EachLinearisationFunctionShapesByItsOwnNumbers)
{
    const float c0 = 0, c1 = 1;
    // The expected edges are 182, 213, 182 and 127, much further apart than the tolerance of 3, so
    // a table kept from the round before would show. The exponent of 1 leaves coverage as it is.
    for (float exponent : {1.8f, 2.6f, 1.8f, 1.0f}) {
        SCOPED_TRACE(exponent);
        const ZygInterpFunction_t record = {&c0, &c1, exponent};
        const CZygFunction gamma(CZygNewFunction::NewInterpFunction(1, &kUnit, 1, &kUnit, &record));
        ASSERT_TRUE(gamma.isValid());
        HostPixels pixels = opaque(255, 255, 255);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.m.SetLinearizationFunction(calls.object, gamma.getObject());
        calls.m.PortOptions(calls.object, 1, 0x2002);
        calls.color(0, 0, 0);
        calls.fillRect(50.5f, 10, 90, 40);
        // Black covering half a pixel, the coverage shaped by the gamma.
        const int edge = 255 - int(std::lround(std::pow(0.5, double(exponent)) * 255));
        expectRgb(pixels, 50, 20, {edge, edge, edge}, 3);
    }
}

} // namespace
