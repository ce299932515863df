// The colour manager over our own colour engine and graphics manager: its
// start-up, profiles by name, identifier and bytes, the dictionaries'
// names and limits, and the spaces it makes.
#include "ColorMgrTestSupport.h"
#include "ICCProfileTestSupport.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"
#include "SVGImageRecord.h"
#include "SVGPimColorSpace.h"
#include "SVGPimProfile.h"

#include <cctype>

namespace {

using graphicstest::linearRGBProfile;
using rendertest::text;

// Runs each test on a manager that started fully, with one known profile, "Test Linear RGB",
// installed as linear.icc for the engine to find.
class SVGPimColorMgrTest : public rendertest::ColorMgrTest {
protected:
    SVGPimColorMgrTest() : ColorMgrTest("zyg/") {}

    void SetUp() override
    {
        // Installed before the base class's SetUp, so that the file is in place by the time the
        // engine is started and searched.
        m_fixturePath = m_installed.install("linear.icc", m_fixture);
        ColorMgrTest::SetUp();
        m_manager = manager();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_manager
        // without checking it.
        ASSERT_NE(m_manager, nullptr);
    }

    SVGColorProfile* named(const char* name, const char* intent = "default")
    {
        // GetColorProfile takes its name by non-const reference, so a temporary would not do.
        XPString text(name);
        return m_manager->GetColorProfile(text, intent);
    }

    static std::string description(SVGColorProfile* profile)
    {
        return text(profile->GetProfileDescription());
    }

    graphicstest::InstalledProfiles m_installed;
    // Kept after installing because the identifier test reads the expected identifier from these
    // bytes.
    const std::vector<uint8_t> m_fixture = linearRGBProfile();
    std::string m_fixturePath;
    SVGPimColorMgr* m_manager = nullptr;
};

TEST_F(SVGPimColorMgrTest, StartsWithTheDisplayProfileAndTheDefaultSpaces)
{
    EXPECT_TRUE(m_manager->Initialized());
    EXPECT_FALSE(m_manager->CMSDisabled());
    // 1 + 2 + 4 + 8: engine bound, display profile, default space, started. The literal also pins
    // the values of the bits.
    EXPECT_EQ(m_manager->startUpStatus(), 15u);
    SVGColorProfile* display = m_manager->GetDisplayProfile();
    ASSERT_NE(display, nullptr);
    // The same description as the default profile's, yet a separate entry, since it is registered
    // as "Display".
    EXPECT_EQ(description(display), "sRGB IEC61966-2.1");
    EXPECT_EQ(m_manager->GetDisplayProfile(), display);
    EXPECT_EQ(m_manager->GetPrinterProfile(), nullptr);

    SVGColorSpace* withAlpha = m_manager->GetDefaultColorSpace(true);
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_EQ(withAlpha->GetNumComponents(), 4u);
    EXPECT_TRUE(withAlpha->hasAlpha());
    EXPECT_EQ(withAlpha->GetColorProfile(), m_manager->GetDefaultProfile());
    const float* range = withAlpha->GetComponentRange();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range[0], 0.0f);
    // The range holds a minimum and a maximum for each component, so four components give eight
    // values and index 7 is the maximum of the last.
    EXPECT_EQ(range[7], 1.0f);
    EXPECT_EQ(m_manager->GetDefaultColorSpace(true), withAlpha);
    SVGColorSpace* withoutAlpha = m_manager->GetDefaultColorSpace(false);
    ASSERT_NE(withoutAlpha, nullptr);
    EXPECT_EQ(withoutAlpha->GetNumComponents(), 3u);
    // Two hyphens come before NOALPHA in a space name, while a tag's key has one.
    XPString spaceName("sRGB IEC61966-2.1-default--NOALPHA");
    EXPECT_EQ(m_manager->GetColorSpace(spaceName), withoutAlpha);
}

TEST_F(SVGPimColorMgrTest, SRGBByEitherNameIsTheDefaultProfile)
{
    SVGColorProfile* sRGB = named("sRGB");
    ASSERT_NE(sRGB, nullptr);
    EXPECT_EQ(named("sRGB IEC61966-2.1"), sRGB);
    // GetDefaultProfile made this entry at start-up; the requests by name only find it.
    EXPECT_EQ(m_manager->GetDefaultProfile(), sRGB);
    XPString plain("sRGB");
    EXPECT_EQ(m_manager->GetColorProfile(plain), sRGB);
    EXPECT_EQ(sRGB->GetRenderingIntent(), kRenderIntentDefault);
    // Another intent text than the five words is the default intent.
    EXPECT_EQ(named("sRGB", "Perceptual"), sRGB);

    SVGColorProfile* relative = named("sRGB", "relative-colorimetric");
    ASSERT_NE(relative, nullptr);
    EXPECT_NE(relative, sRGB);
    EXPECT_EQ(relative->GetRenderingIntent(), kRenderIntentRelativeColorimetric);
    EXPECT_EQ(text(relative->GetRenderingIntentAsString()), "relative-colorimetric");
    EXPECT_EQ(text(relative->MakeName()), "sRGB IEC61966-2.1-relative-colorimetric");
    // Found by its key at once, because the long name and "sRGB" are turned into the same key.
    EXPECT_EQ(named("sRGB IEC61966-2.1", "relative-colorimetric"), relative);
    EXPECT_EQ(SVGPimProfile::MapRenderingIntent(relative->GetRenderingIntent()), 1);
    EXPECT_EQ(SVGPimProfile::MapRenderingIntent(sRGB->GetRenderingIntent()), -1);
}

TEST_F(SVGPimColorMgrTest, InstalledProfilesAreFoundByDescriptionAndIdentifierNeverByPath)
{
    SVGColorProfile* described = named("Test Linear RGB");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(description(described), "Test Linear RGB");
    // The 16 bytes of the identifier give 32 digits, the longest name that is tried as one.
    const std::string hex = graphicstest::hexOf(graphicstest::headerIdOf(m_fixture));
    // The same pointer, not merely an equal profile: the one found by identifier gives way to the
    // one already registered under the description.
    EXPECT_EQ(named(hex.c_str()), described);
    std::string upper = hex;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The case of the digits makes no difference to the identifier, though it does make a
    // different key.
    EXPECT_EQ(named(upper.c_str()), described);

    // Its file, by path or name, is never opened; an identifier is 1 to 32
    // hexadecimal digits, and all zeros match nothing.
    const std::string names[] = {m_fixturePath, "linear.icc", "0", std::string(32, '0'),
                                 hex + "0", "Test Linear", hex.substr(0, 31) + "g", ""};
    // Each name fails for its own reason: the path and file name contain characters that are no
    // digits, "0" is filled up to all zeros, hex + "0" has 33 digits, "Test Linear" is only part
    // of a description, the "g" is no digit, and the empty name has no digits.
    for (const std::string& name : names)
        EXPECT_EQ(named(name.c_str()), nullptr) << name;
}

TEST_F(SVGPimColorMgrTest, ProfilesFromBytesAreRegisteredUnderTheirOwnNameOnce)
{
    std::vector<uint8_t> bytes = linearRGBProfile("Downloaded");
    SVGColorProfile* made = m_manager->CreateColorProfile(bytes.data(), bytes.size(), "saturation");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(text(m_manager->FormColorProfileName(made)), "Downloaded-saturation");
    XPString registered("Downloaded-saturation");
    // The answer is only compared, never used as a profile, since taking the entry out may have
    // destroyed it. The second call shows that the entry is gone.
    EXPECT_EQ(m_manager->FlushColorProfile(registered), made);
    EXPECT_EQ(m_manager->FlushColorProfile(registered), nullptr);
    // Without an intent "default" is used, so this registers another name than the first profile
    // had.
    made = m_manager->CreateColorProfile(bytes.data(), bytes.size());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(text(made->MakeName()), "Downloaded-default");
    // The name is taken now.
    EXPECT_EQ(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr);

    // Shorter than the 128-byte header every ICC profile begins with, so the engine cannot make a
    // profile of it.
    bytes.resize(100);
    EXPECT_EQ(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(m_manager->CreateColorProfile(nullptr, 0), nullptr);
}

// Shows that a full dictionary refuses new profiles but goes on answering those it holds.
TEST_F(SVGPimColorMgrTest, TheTwentySixthProfileIsNotRegisteredAndAnswersNull)
{
    // The display and default profiles take two of the 25 places.
    for (int i = 3; i <= 25; ++i) {
        // Every description differs, because a repeated one would be refused for its name and not
        // for want of room. The 23 made here and the two from start-up fill the 25 places.
        std::vector<uint8_t> bytes = linearRGBProfile(("Profile " + std::to_string(i)).c_str());
        EXPECT_NE(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr) << i;
    }
    std::vector<uint8_t> bytes = linearRGBProfile("Profile 26");
    EXPECT_EQ(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr);
    // The engine does find this installed profile, but it cannot be registered and so is
    // discarded.
    EXPECT_EQ(named("Test Linear RGB"), nullptr);
    // Needs no new place: the key is that of the default profile, registered at start-up.
    EXPECT_NE(named("sRGB"), nullptr);
}

TEST_F(SVGPimColorMgrTest, TagsAndSpaceNamesLiveApartAndNeverMeet)
{
    SVGColorProfile* linear = named("Test Linear RGB");
    ASSERT_NE(linear, nullptr);
    SVGColorSpace* space = m_manager->CreateColorSpace(*linear, true);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->GetNumComponents(), 4u);
    // The second request finds the space by its name, "Test Linear RGB-default", and makes
    // nothing.
    EXPECT_EQ(m_manager->CreateColorSpace(*linear, true), space);
    EXPECT_EQ(text(m_manager->FormColorSpaceName(space, true)), "Test Linear RGB-default");
    EXPECT_EQ(text(m_manager->FormColorSpaceName(space, false)),
              "Test Linear RGB-default--NOALPHA");
    EXPECT_EQ(text(m_manager->FormKeyName("Test Linear RGB-default", false)),
              "Test Linear RGB-default-NOALPHA");

    m_manager->AddCSByTag("lin", space);
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), space);
    // The space has alpha, so it is tagged as plain "lin"; the key without alpha is another entry,
    // still empty.
    EXPECT_EQ(m_manager->GetCSByTag("lin", false), nullptr);
    XPString tag("lin");
    // Tags have their own dictionary, so a tag is no name to GetColorSpace.
    EXPECT_EQ(m_manager->GetColorSpace(tag), nullptr);
    // Tagging again takes the old entry out before adding. The space outlives this because it is
    // also registered by its space name.
    m_manager->AddCSByTag("lin", space);
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), space);

    // Made from the profile of the space tagged "lin", then tagged itself, which is why the next
    // lookup without alpha succeeds.
    SVGColorSpace* noAlpha = m_manager->CloneColorSpaceNoAlpha("lin");
    ASSERT_NE(noAlpha, nullptr);
    EXPECT_FALSE(noAlpha->hasAlpha());
    EXPECT_EQ(noAlpha->GetNumComponents(), 3u);
    EXPECT_EQ(m_manager->GetCSByTag("lin", false), noAlpha);
    // The second call answers from the tag and does not reach the profile.
    EXPECT_EQ(m_manager->CloneColorSpaceNoAlpha("lin"), noAlpha);
    EXPECT_EQ(m_manager->CloneColorSpaceNoAlpha("nothing"), nullptr);

    EXPECT_EQ(m_manager->RemoveCSTag("lin", true), space);
    EXPECT_EQ(m_manager->GetCSByTag("lin", true), nullptr);
    EXPECT_EQ(m_manager->RemoveCSTag("lin", true), nullptr);
    // Still registered by its space name.
    XPString spaceName("Test Linear RGB-default");
    EXPECT_EQ(m_manager->GetColorSpace(spaceName), space);
    // Again the pointer is only compared, as the space may be gone once its entry is.
    EXPECT_EQ(m_manager->FlushColorSpace(spaceName), space);
    EXPECT_EQ(m_manager->GetColorSpace(spaceName), nullptr);
}

TEST_F(SVGPimColorMgrTest, UncalibratedAndPaletteSpaces)
{
    SVGColorSpace* uncalibrated = m_manager->CreateUncalibratedColorSpace("image/gray");
    ASSERT_NE(uncalibrated, nullptr);
    EXPECT_EQ(m_manager->CreateUncalibratedColorSpace("image/gray"), uncalibrated);
    // With no profile behind it the space has no components either, so there is no range to give.
    EXPECT_EQ(uncalibrated->GetColorProfile(), nullptr);
    EXPECT_EQ(uncalibrated->GetColorSpaceData(), nullptr);
    EXPECT_EQ(uncalibrated->GetNumComponents(), 0u);
    EXPECT_EQ(uncalibrated->GetComponentRange(), nullptr);

    SVGColorSpace* base = m_manager->GetDefaultColorSpace(true);
    uint8_t palette[] = {255, 255, 0, 0, 255, 0, 0, 255};
    _SVGImageRecord record;
    record.format = 1;
    // Two entries of four bytes each account for the eight bytes of the palette above.
    record.paletteEntries = 2;
    record.palette = palette;
    SVGColorSpace* indexed = m_manager->CreateIndexedColorSpace(base, &record);
    ASSERT_NE(indexed, nullptr);
    ASSERT_NE(indexed->GetColorSpaceData(), nullptr);
    // Alpha and an index.
    EXPECT_EQ(indexed->GetNumComponents(), 2u);
    // Index 3 is the maximum of the second of the two components.
    EXPECT_EQ(indexed->GetComponentRange()[3], 1.0f);
    // A palette space is entered in no dictionary, so the test has to release it; taking a
    // reference first makes the release the last one.
    indexed->AddRef();
    SVGColorSpace::ReleaseInstance(indexed);

    // A family without palette spaces, or no palette: a space without a
    // graphics-manager space.
    record.format = 4;
    // The answer is an object and not null even now, so a caller has to look at GetColorSpaceData
    // to tell the two cases apart.
    SVGColorSpace* none = m_manager->CreateIndexedColorSpace(base, &record);
    EXPECT_EQ(none->GetColorSpaceData(), nullptr);
    m_manager->DisposeColorSpace(none);
}

TEST_F(SVGPimColorMgrTest, TheLastReferenceDestroysTheManagerAndTheNextStartsEmpty)
{
    // Registering a name with the first manager makes the last line telling: a name that survived
    // would be taken, and the same bytes would answer null.
    std::vector<uint8_t> bytes = linearRGBProfile("Downloaded");
    ASSERT_NE(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr);
    SVGColorMgr::ReleaseInstance();
    EXPECT_EQ(SVGColorMgr::referenceCount(), 0);
    m_manager = manager();
    ASSERT_NE(m_manager, nullptr);
    EXPECT_NE(m_manager->CreateColorProfile(bytes.data(), bytes.size()), nullptr);
}

// The manager's destructor takes the lock and deletes its dictionaries, here after the libraries
// have gone.
TEST_F(SVGPimColorMgrTest, AManagerThatOutlivesTheLibrariesGoesWithoutHarm)
{
    SVGColorProfile* linear = named("Test Linear RGB");
    ASSERT_NE(linear, nullptr);
    // Puts a profile and a space of its own in the dictionaries, so that the destructor has
    // entries to delete beyond those of start-up.
    ASSERT_NE(m_manager->CreateColorSpace(*linear, true), nullptr);
    graphicstest::releaseEverything();
    // Makes sure the libraries really are down before the manager is released, or the test would
    // show nothing.
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    SVGColorMgr::ReleaseInstance();
    EXPECT_EQ(SVGColorMgr::referenceCount(), 0);
}

} // namespace
