/*
 * Checks the colour classes, gradients and dash arrays against worked-out values. Two cases
 * replace shared state: one installs a property source with fixed answers, the other a factory for
 * a fake colour manager that knows a single tag. Both set it back to null at their end, so that
 * later cases start without it. CSS values and float arrays handed back by the tested calls belong
 * to the caller, so cssText deletes the former and svg_free releases the latter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "ColorDictionary.h"
#include "SVGColor.h"
#include "SVGColorMgr.h"
#include "SVGColorPropertySource.h"
#include "SVGColorSpace.h"
#include "SVGDashArray.h"
#include "SVGGradient.h"
#include "SVGICCColor.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"

namespace {

// Takes ownership of the value and deletes it on return, after the text was copied into the
// result. "<null>" keeps a missing value apart from the text "none".
std::string cssText(CSSValue* value)
{
    std::unique_ptr<CSSValue> owned(value);
    return owned ? owned->getCSSText().c_str() : "<null>";
}

SVGICCColor iccColor(const char* profile, std::initializer_list<float> components)
{
    SVGICCColor icc(static_cast<unsigned short>(components.size()));
    icc.setProfileName(profile);
    unsigned i = 0;
    for (float c : components)
        icc.setComponent(i++, c);
    return icc;
}

// Stands in for the computed-property lookup of the trait containers.
class FixedProperties : public SVGColorPropertySource {
public:
    bool getOpacity(const SVGTraitElement*, const CParentLink*, float* opacity) override
    {
        *opacity = 0.5f;
        return true;
    }
    bool getColor(const SVGTraitElement*, const CParentLink*, SVGRGBAQuad* color) override
    {
        *color = {10, 20, 30, 200};
        return true;
    }
};

// A non-null pointer that stands for an element. It really points at an int, so it may be passed
// along but never dereferenced; FixedProperties ignores it.
const SVGTraitElement* someElement()
{
    static int dummy;
    return reinterpret_cast<const SVGTraitElement*>(&dummy);
}

} // namespace

TEST(ColorKeywords, AllKeywordsDecodeAndLookupIsCaseSensitive)
{
    SVGRGBAQuad quad = {1, 2, 3, 4};
    for (int i = 0; i < ColorDictionary::kKeywordCount; ++i) {
        // Alpha is 4 before each keyword, so the 255 expected below has to come from decode and
        // not from the previous round.
        quad = {1, 2, 3, 4};
        EXPECT_TRUE(SVGRGBAQuad::decode(ColorDictionary::keywordAt(i), &quad)) << ColorDictionary::keywordAt(i);
        EXPECT_EQ(quad.a, 255);
    }
    EXPECT_EQ(ColorDictionary::keywordAt(ColorDictionary::kKeywordCount), nullptr);

    ASSERT_TRUE(SVGRGBAQuad::decode("red", &quad));
    EXPECT_EQ(quad, (SVGRGBAQuad{255, 0, 0, 255}));
    ASSERT_TRUE(SVGRGBAQuad::decode("black", &quad));
    EXPECT_EQ(quad, (SVGRGBAQuad{0, 0, 0, 255}));
    ASSERT_TRUE(SVGRGBAQuad::decode("lightgoldenrodyellow", &quad));
    EXPECT_EQ(quad, (SVGRGBAQuad{0xFA, 0xFA, 0xD2, 255}));
    ASSERT_TRUE(SVGRGBAQuad::decode("grey", &quad));
    EXPECT_EQ(quad, (SVGRGBAQuad{0x80, 0x80, 0x80, 255}));

    for (const char* word : {"Red", "RED", "reds", "", "currentcolor"}) {
        // A failed decode still writes its output: the 1, 2, 3, 4 put in here must come back as
        // opaque black.
        quad = {1, 2, 3, 4};
        EXPECT_FALSE(SVGRGBAQuad::decode(word, &quad)) << word;
        EXPECT_EQ(quad, (SVGRGBAQuad{0, 0, 0, 255}));
    }
}

TEST(SVGColor, ConstructionConversionAndCSSText)
{
    // Float components are scaled by 255 and rounded: 0.5 gives 127.5, stored as 128.
    const SVGColor floats(0.5f, 1.0f, 0.0f);
    EXPECT_EQ(floats.getRed(), 128);
    EXPECT_EQ(floats.getGreen(), 255);
    EXPECT_EQ(floats.getBlue(), 0);

    // Components outside 0..1 (and NaN) clamp rather than overflow a byte.
    const SVGColor wild(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(wild.getRed(), 255);
    EXPECT_EQ(wild.getGreen(), 0);
    EXPECT_EQ(wild.getBlue(), 0);

    SVGColor none;
    EXPECT_EQ(none.getType(), 1);
    EXPECT_EQ(cssText(none.createCSSValueRepresentation()), "none");
    SVGColor current;
    current.setCurrent();
    EXPECT_EQ(cssText(current.createCSSValueRepresentation()), "currentcolor");
    EXPECT_EQ(cssText(SVGColor(uint8_t(255), 0, 0).createCSSValueRepresentation()),
              "rgb(255.000000, 0.000000, 0.000000)");
    SVGColor unknown;
    unknown.resetType(SVGColor::kUnknown);
    EXPECT_EQ(unknown.createCSSValueRepresentation(), nullptr);
}

TEST(SVGColor, ComparisonsAndArithmetic)
{
    const SVGColor grey(uint8_t(100), 100, 100);
    // Closeness is judged per component: differences of 25 in both red and green still pass,
    // although they add up to 50, while a single 26 fails.
    EXPECT_TRUE(grey.isCloseColor(SVGColor(uint8_t(125), 75, 100)));
    EXPECT_FALSE(grey.isCloseColor(SVGColor(uint8_t(126), 100, 100)));
    EXPECT_TRUE(grey != SVGColor(uint8_t(100), 100, 101));
    EXPECT_TRUE(grey == SVGColor(uint8_t(100), 100, 100));
    // Two none colours compare equal whatever their stale bytes.
    SVGColor a, b;
    b.setRGB(uint8_t(1), 2, 3);
    b.setNone();
    EXPECT_TRUE(a == b);

    SVGColor sum(uint8_t(200), 10, 0);
    EXPECT_TRUE(sum.addTo(SVGColor(uint8_t(100), 10, 0)));
    EXPECT_EQ(sum.getRed(), 44);  // wraps around like a byte
    // Adding a none colour is refused and leaves the sum alone. The next step relies on that: it
    // multiplies 44 and 20 by 10, giving 440, cut to 255, and 200.
    EXPECT_FALSE(sum.addTo(SVGColor()));
    EXPECT_TRUE(sum.multiplyBy(10.0f));
    EXPECT_EQ(sum.getRed(), 255);  // saturates instead of overflowing
    EXPECT_EQ(sum.getGreen(), 200);
    EXPECT_FALSE(SVGColor().multiplyBy(2));

    SVGColor three(uint8_t(1), 2, 3);
    const unsigned char values[3] = {7, 8, 9};
    three.setComponents(2, values);
    three.setComponents(3, nullptr);
    EXPECT_EQ(three.getRed(), 1);
    three.setComponents(3, values);
    EXPECT_EQ(three.getBlue(), 9);
}

TEST(SVGColor, ICCPartCopiesComparesAndKeepsFlags)
{
    // Components 0.0009 apart count as equal and 0.002 apart do not. Each pair is tried in both
    // orders, because a signed difference would pass in one direction.
    EXPECT_TRUE(iccColor("p", {0.5f}) == iccColor("p", {0.5009f}));
    EXPECT_TRUE(iccColor("p", {0.5009f}) == iccColor("p", {0.5f}));
    EXPECT_FALSE(iccColor("p", {0.5f}) == iccColor("p", {0.502f}));
    EXPECT_FALSE(iccColor("p", {0.502f}) == iccColor("p", {0.5f}));
    EXPECT_FALSE(iccColor("p", {0.5f}) == iccColor("q", {0.5f}));
    EXPECT_FALSE(iccColor("p", {0.5f}).addTo(iccColor("p", {0.5f, 0.5f})));

    SVGColor color;
    color.resetType(0);
    color.setICC(iccColor("p", {0.1f, 0.2f}));
    EXPECT_EQ(color.getType(), SVGColor::kICC);
    // Setting RGB adds its bit to the type and keeps the ICC part, so one colour can carry both.
    color.setRGB(uint8_t(1), 2, 3);
    EXPECT_EQ(color.getType(), SVGColor::kICC | SVGColor::kSRGB);
    EXPECT_EQ(color.getNumComponents(), 2u);

    SVGColor copy(color);
    // A copy owns an ICC object of its own. With a shared one, the setComponent below would change
    // the source too and the two would stay equal.
    ASSERT_NE(copy.getICCColor(), color.getICCColor());
    EXPECT_TRUE(copy == color);
    copy.getICCColor()->setComponent(1, 0.9f);
    EXPECT_TRUE(copy != color);
    // Two components give the indexes 0 and 1: writing index 2 is refused, and reading index 5
    // yields 0 instead of reading past the end.
    EXPECT_FALSE(copy.getICCColor()->setComponent(2, 0.9f));
    EXPECT_EQ(copy.getICCColor()->getComponent(5), 0.0f);

    SVGColor assigned;
    assigned = color;
    EXPECT_TRUE(assigned == color);
    assigned = SVGColor();
    EXPECT_EQ(assigned.getICCColor(), nullptr);
}

TEST(SVGPaint, ServersFallbacksAndCSSText)
{
    SVGPaint withServer(uint8_t(255), 0, 0);
    // The server's bit joins the RGB bit, so red stays as the fallback colour. A paint with a
    // server has no CSS value here and yields null.
    withServer.setPaintServer("#g");
    EXPECT_EQ(withServer.getType(), SVGColor::kSRGB | SVGColor::kPaintServer);
    EXPECT_STREQ(withServer.getPaintServer().c_str(), "#g");
    EXPECT_EQ(withServer.createCSSValueRepresentation(), nullptr);

    SVGPaint plain;
    plain = withServer;
    EXPECT_FALSE(plain != withServer);
    EXPECT_EQ(plain.getRed(), 255);  // the fallback colour travels along

    SVGPaint other;
    other.setPaintServer("#h");
    EXPECT_TRUE(other != withServer);

    // Assigning through the colour interface still copies the server...
    SVGColor& asColor = plain;
    asColor = other;
    EXPECT_STREQ(plain.getPaintServer().c_str(), "#h");
    // ...while a plain colour leaves no server behind.
    asColor = SVGColor(uint8_t(0), 0, 255);
    EXPECT_FALSE(plain.hasPaintServer());
    EXPECT_EQ(cssText(plain.createCSSValueRepresentation()), "rgb(0.000000, 0.000000, 255.000000)");

    SVGPaint current;
    current.setPaintServer("#x");
    current.setToCurrentColor();
    EXPECT_FALSE(current.hasPaintServer());
    EXPECT_EQ(cssText(current.createCSSValueRepresentation()), "currentcolor");
    current.setToNone();
    EXPECT_EQ(cssText(current.createCSSValueRepresentation()), "none");
    current.setToUnknown();
    EXPECT_EQ(current.getType(), 0);
    EXPECT_EQ(SVGPaint(SVGRGBAQuad{1, 2, 3, 0}).getBlue(), 3);
}

TEST(SVGColor, DeviceComponentsWithAndWithoutElement)
{
    const SVGColor red(uint8_t(255), 0, 0);
    unsigned char bytes[4];
    // The four bytes are alpha, red, green and blue. Without an element there is no opacity to
    // look up, so alpha is 255.
    ASSERT_TRUE(red.getARGBInfo(nullptr, nullptr, bytes));
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 255);

    SVGColor current;
    current.setCurrent();
    EXPECT_FALSE(current.getARGBInfo(nullptr, nullptr, bytes));
    // No property source installed: nothing about the element is known.
    EXPECT_FALSE(red.getARGBInfo(someElement(), nullptr, bytes));

    FixedProperties properties;
    SVGColorPropertySource::install(&properties);
    ASSERT_TRUE(red.getARGBInfo(someElement(), nullptr, bytes));
    // An opacity of 0.5 times 255 is 127.5, rounded to 128 as a byte; the scaled form below keeps
    // 127.5.
    EXPECT_EQ(bytes[0], 128);
    ASSERT_TRUE(current.getARGBInfo(someElement(), nullptr, bytes));
    // For currentcolor the alpha byte is the 200 of the element's color, not the 128 its opacity
    // would give. Byte 3 is the blue of {10, 20, 30, 200}.
    EXPECT_EQ(bytes[0], 200);
    EXPECT_EQ(bytes[3], 30);
    float floats[4];
    ASSERT_TRUE(red.getARGBInfoScaled(someElement(), nullptr, floats));
    EXPECT_FLOAT_EQ(floats[0], 127.5f);

    // A bogus non-null value, so that the null expected afterwards must have been written by the
    // call.
    SVGColorSpace* space = reinterpret_cast<SVGColorSpace*>(1);
    unsigned count = 0;
    float* values = nullptr;
    ASSERT_TRUE(current.getColorInfoScaled(someElement(), nullptr, &space, &count, &values));
    EXPECT_EQ(space, nullptr);
    EXPECT_EQ(count, 4u);
    // Unlike the byte form above, alpha comes from the opacity here, 0.5 times 255, and not from
    // the color's 200.
    EXPECT_FLOAT_EQ(values[0], 127.5f);
    EXPECT_FLOAT_EQ(values[1], 10);
    svg_free(values);
    // The source is a local of this test, so it has to be uninstalled before it goes out of scope.
    SVGColorPropertySource::install(nullptr);

    EXPECT_FALSE(SVGColor().getColorInfo(nullptr, nullptr, &space, &count, &values));
}

// A colour space of two inks with ranges of their own, without alpha.
class TwoInkSpace : public SVGColorSpace {
public:
    explicit TwoInkSpace(SVGColorMgr* manager) : SVGColorSpace(manager, nullptr, false) {}
    ZygColorSpace* GetColorSpaceData() override { return nullptr; }
    unsigned GetNumComponents() const override { return 2; }
    const float* GetComponentRange() const override { return kRanges; }

    // Three pairs for two inks: the first is alpha's, present although the space has no alpha.
    // Component i of an ICC colour therefore goes with pair i + 1, which is 0..2 for the first ink
    // and -1..1 for the second.
    static constexpr float kRanges[] = {0, 1, 0, 2, -1, 1};
};

// A manager that knows one tag, "twoInk", and counts what it is asked.
class OneTagColorMgr : public SVGColorMgr {
public:
    OneTagColorMgr() : m_space(new TwoInkSpace(this))
    {
        setInitialized(true);
        // A new space has no reference yet. The manager takes the first one here and gives it back
        // in its destructor, which destroys the space.
        m_space->AddRef();
    }
    ~OneTagColorMgr() override { SVGColorSpace::ReleaseInstance(m_space); }

    // Hands out the manager's own pointer without adding a reference, so the space lives no longer
    // than the manager unless the caller takes one.
    SVGColorSpace* GetCSByTag(const XPString& tag, bool) override
    {
        return tag == "twoInk" ? m_space : nullptr;
    }
    bool RemoveProfileLoader(const XPString&) override
    {
        ++s_removedLoaders;
        return true;
    }
    bool DownloadProfile(SVGContext*, XPString&, XPString&, XPString&, XPString&,
                         ExternalResourceObserver*) override
    {
        ++s_downloadRequests;
        return true;
    }

    static SVGColorMgr* make() { return new OneTagColorMgr; }

    // Static, because the test reaches the manager through its base class. The counters are not
    // reset, so the test compares differences.
    static int s_removedLoaders;
    static int s_downloadRequests;

private:
    SVGColorSpace* m_space;
};

int OneTagColorMgr::s_removedLoaders = 0;
int OneTagColorMgr::s_downloadRequests = 0;

TEST(SVGColor, ICCColourSpacesComeFromTheColourManager)
{
    // The factory has to be in place before GetInstance for the instance to be the fake one.
    SVGColorMgr::setFactory(&OneTagColorMgr::make);
    SVGColorMgr* manager = SVGColorMgr::GetInstance();
    ASSERT_NE(manager, nullptr);

    SVGColor color(uint8_t(1), 2, 3);
    color.setICC(iccColor("twoInk", {1.0f, 0.0f}));
    EXPECT_TRUE(color.hasValidICC(true));
    const int dropped = OneTagColorMgr::s_removedLoaders;
    SVGColorSpace* space = nullptr;
    unsigned count = 0;
    float* values = nullptr;
    ASSERT_TRUE(color.getColorInfoScaled(nullptr, nullptr, &space, &count, &values));
    EXPECT_NE(space, nullptr);
    // Alpha plus two inks. Each ink is mapped from its range to 0..255: (1 - 0) / 2 * 255 and (0 +
    // 1) / 2 * 255 both give 127.5. Alpha is opaque.
    ASSERT_EQ(count, 3u);
    EXPECT_FLOAT_EQ(values[0], 255);
    EXPECT_FLOAT_EQ(values[1], 127.5f);  // 1 within 0..2
    EXPECT_FLOAT_EQ(values[2], 127.5f);  // 0 within -1..1
    svg_free(values);
    // The loader is dropped once per ICC colour, however often it is asked.
    EXPECT_LE(OneTagColorMgr::s_removedLoaders - dropped, 1);

    SVGColor outOfRange(uint8_t(1), 2, 3);
    outOfRange.setICC(iccColor("twoInk", {3.0f, 0.0f}));
    // The flag turns the range check on: 3 lies outside 0..2, so the colour passes without the
    // check and fails with it. An unknown profile fails even without it.
    EXPECT_TRUE(outOfRange.hasValidICC(false));
    EXPECT_FALSE(outOfRange.hasValidICC(true));
    SVGColor unknownProfile;
    unknownProfile.setICC(iccColor("nowhere", {0.5f}));
    EXPECT_FALSE(unknownProfile.hasValidICC(false));

    // A profile with an address or a local name asks for a load.
    const int requests = OneTagColorMgr::s_downloadRequests;
    XPString uri("file:///p.icc"), name("loaded"), intent(""), local("");
    SVGICCColor loading(nullptr, uri, name, 1, intent, local, nullptr);
    EXPECT_EQ(OneTagColorMgr::s_downloadRequests, requests + 1);
    EXPECT_STREQ(loading.getRenderingIntent().c_str(), "default");
    XPString noUri("");
    SVGICCColor local2(nullptr, noUri, name, 1, intent, local, nullptr);
    EXPECT_EQ(OneTagColorMgr::s_downloadRequests, requests + 1);

    SVGColorMgr::ReleaseInstance();
    // The ICC colours made above still exist here, so a count of 0 shows that they hold no counted
    // reference on the manager.
    EXPECT_EQ(SVGColorMgr::referenceCount(), 0);
    SVGColorMgr::setFactory(nullptr);
}

TEST(SVGGradient, StopsAreCopiedAndIndexesChecked)
{
    SVGGradient gradient(2);
    EXPECT_TRUE(gradient.setColorStop(1, 0.5f, SVGColor(uint8_t(9), 8, 7), 0.25f));
    EXPECT_FALSE(gradient.setColorStop(2, 0, SVGColor(), 1));
    EXPECT_FALSE(gradient.setColorStop(-1, 0, SVGColor(), 1));

    SVGGradient copy(gradient);
    float offset = -1, opacity = -1;
    SVGColor color;
    ASSERT_TRUE(copy.getColorStop(1, &offset, color, &opacity));
    EXPECT_EQ(offset, 0.5f);
    EXPECT_EQ(opacity, 0.25f);
    EXPECT_EQ(color.getRed(), 9);
    // Null is allowed for outputs the caller does not want. Stop 0 was never set and reads as a
    // none colour.
    ASSERT_TRUE(copy.getColorStop(0, nullptr, color, nullptr));
    EXPECT_EQ(color.getType(), 1);
    EXPECT_FALSE(copy.getColorStop(2, &offset, color, &opacity));
    EXPECT_EQ(SVGGradient(-3).getCount(), 0);
}

TEST(SVGDashArray, ResizingRulesIndexChecksAndCSSText)
{
    SVGDashArray dashes;
    EXPECT_EQ(cssText(dashes.createCSSValueRepresentation()), "none");
    dashes.setLength(10);
    for (unsigned i = 0; i < 10; ++i) {
        SVGLength length;
        length.value = float(i + 1);
        length.unit = kSVGLengthPx;
        EXPECT_TRUE(dashes.setItem(i, length));
    }
    EXPECT_FALSE(dashes.setItem(10, SVGLength()));
    EXPECT_EQ(dashes.getItem(10), nullptr);

    SVGDashArray kept(dashes);
    // Six is not below half of ten, so the value at index 5 survives. Three is, so the items of
    // dashes start over at 0 user units.
    kept.setLength(6);
    EXPECT_EQ(kept.getItem(5)->value, 6);
    dashes.setLength(3);
    EXPECT_EQ(dashes.getItem(0)->value, 0);
    EXPECT_EQ(dashes.getItem(0)->unit, kSVGLengthUserUnits);

    SVGDashArray two;
    two.setLength(2);
    SVGLength px;
    px.value = 5;
    px.unit = kSVGLengthPx;
    two.setItem(1, px);
    EXPECT_EQ(cssText(two.createCSSValueRepresentation()), "0.000000, 5.000000px");
    SVGDashArray same(two);
    EXPECT_TRUE(same == two);
    same.setItem(0, px);
    EXPECT_FALSE(same == two);
}
