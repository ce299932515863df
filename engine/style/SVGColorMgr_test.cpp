// The colour manager's interface: one manager at a time, made by the
// factory the rendering layer installs; rendering intents and the names
// profiles, spaces and tags are registered under.
#include <gtest/gtest.h>

#include <memory>

#include "SVGColorMgr.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"

namespace {

// Takes ownership of the string, so the tests can pass the new names straight in without leaking
// them. A null result becomes "<null>", which keeps it comparable as text.
std::string text(XPString* owned)
{
    const std::unique_ptr<XPString> name(owned);
    return name ? name->c_str() : "<null>";
}

class TestColorMgr : public SVGColorMgr {
public:
    // The flag can only be set from a derived class, so the constructor decides whether
    // GetInstance will keep this manager or discard it.
    explicit TestColorMgr(bool started) { setInitialized(started); }
    ~TestColorMgr() override { ++s_destroyed; }

    static SVGColorMgr* started() { return new TestColorMgr(true); }
    static SVGColorMgr* failing() { return new TestColorMgr(false); }
    static SVGColorMgr* tooEarly() { return nullptr; }

    // Counts destroyed managers across the whole process and is not reset. The exact values
    // checked in the first test need no TestColorMgr to have been destroyed before it runs.
    static int s_destroyed;
};

int TestColorMgr::s_destroyed = 0;

// A profile with a fixed description and no manager. A null description plays the part of an
// engine that cannot give one, which makes MakeName return null.
class DescribedProfile : public SVGColorProfile {
public:
    DescribedProfile(const char* description, eRenderIntent intent)
        : SVGColorProfile(nullptr, intent), m_description(description)
    {
    }
    ZygColorProfile* GetPlatformProfile() override { return nullptr; }
    XPString* GetProfileDescription() override
    {
        return m_description ? new XPString(m_description) : nullptr;
    }

private:
    const char* m_description;
};

class PlainSpace : public SVGColorSpace {
public:
    PlainSpace(SVGColorProfile* profile, bool alpha) : SVGColorSpace(nullptr, profile, alpha) {}
    ZygColorSpace* GetColorSpaceData() override { return nullptr; }
    unsigned GetNumComponents() const override { return 0; }
    const float* GetComponentRange() const override { return nullptr; }
};

// The steps share the static manager, factory and failure flag, so their order matters: the
// failing factory must come last, because nothing here can clear the flag it sets.
TEST(SVGColorMgr, OneManagerLivesWhileItIsReferencedAndAFailedStartIsFinal)
{
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);

    // A factory that cannot make one yet (the libraries have not started)
    // leaves the way open for a later request.
    SVGColorMgr::setFactory(&TestColorMgr::tooEarly);
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
    SVGColorMgr::setFactory(&TestColorMgr::started);
    SVGColorMgr* first = SVGColorMgr::GetInstance();
    ASSERT_NE(first, nullptr);
    // The second call returns the same object and only adds a reference, so two releases are
    // needed: the first takes the count from 2 to 1, the second destroys the manager.
    EXPECT_EQ(SVGColorMgr::GetInstance(), first);
    EXPECT_EQ(SVGColorMgr::referenceCount(), 2);
    SVGColorMgr::ReleaseInstance();
    EXPECT_EQ(TestColorMgr::s_destroyed, 0);
    SVGColorMgr::ReleaseInstance();
    EXPECT_EQ(TestColorMgr::s_destroyed, 1);
    EXPECT_EQ(SVGColorMgr::referenceCount(), 0);
    // A release without a manager does nothing, so the count cannot go below zero here.
    SVGColorMgr::ReleaseInstance();

    // A manager that was made but did not start is discarded, and no
    // manager is made again.
    SVGColorMgr::setFactory(&TestColorMgr::failing);
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
    // The count goes from 1 to 2 because GetInstance itself deleted the manager that reported it
    // was not initialized.
    EXPECT_EQ(TestColorMgr::s_destroyed, 2);
    SVGColorMgr::setFactory(&TestColorMgr::started);
    // A working factory is installed, yet the failure flag keeps it from being called.
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
    SVGColorMgr::setFactory(nullptr);
}

TEST(SVGColorMgr, RenderingIntentsMapToValuesAndBack)
{
    // "Perceptual" checks that matching is case-sensitive, and "auto" that an unlisted text falls
    // back to the default intent.
    const struct {
        const char* text;
        eRenderIntent intent;
    } cases[] = {{"perceptual", kRenderIntentPerceptual},
                 {"relative-colorimetric", kRenderIntentRelativeColorimetric},
                 {"saturation", kRenderIntentSaturation},
                 {"absolute-colorimetric", kRenderIntentAbsoluteColorimetric},
                 {"default", kRenderIntentDefault},
                 {"Perceptual", kRenderIntentDefault},
                 {"auto", kRenderIntentDefault},
                 {"", kRenderIntentDefault}};
    for (const auto& c : cases)
        EXPECT_EQ(SVGColorProfile::EncodeRenderingIntent(c.text), c.intent) << c.text;
    EXPECT_EQ(SVGColorProfile::EncodeRenderingIntent(XPString()), kRenderIntentDefault);
    DescribedProfile relative("p", kRenderIntentRelativeColorimetric);
    EXPECT_EQ(text(relative.GetRenderingIntentAsString()), "relative-colorimetric");
    EXPECT_STREQ(SVGColorProfile::textOf(static_cast<eRenderIntent>(9)), "default");
}

TEST(SVGColorMgr, ProfilesSpacesAndTagsHaveNamesThatNeverMeet)
{
    DescribedProfile* profile = new DescribedProfile("Test Linear RGB", kRenderIntentPerceptual);
    // Profiles start with no references, so the test takes its own here and gives it back near the
    // end.
    profile->AddRef();
    EXPECT_EQ(text(profile->MakeName()), "Test Linear RGB-perceptual");
    EXPECT_EQ(text(SVGColorSpace::MakeName(profile, true)), "Test Linear RGB-perceptual");
    // The space name gets two dashes before NOALPHA where a tag key gets one, so "cmyk" without
    // alpha becomes "cmyk-NOALPHA" and keeps a different ending from a space name.
    EXPECT_EQ(text(SVGColorSpace::MakeName(profile, false)), "Test Linear RGB-perceptual--NOALPHA");
    // Lives on the stack, so it must never pass through ReleaseInstance, which would delete it.
    DescribedProfile nameless(nullptr, kRenderIntentDefault);
    EXPECT_EQ(text(nameless.MakeName()), "<null>");
    EXPECT_EQ(text(SVGColorSpace::MakeName(&nameless, false)), "<null>");

    // Built directly rather than through GetInstance: the naming methods depend only on this
    // object's own initialized flag, not on the shared manager.
    TestColorMgr started(true);
    EXPECT_EQ(text(started.FormKeyName("cmyk", true)), "cmyk");
    EXPECT_EQ(text(started.FormKeyName("cmyk", false)), "cmyk-NOALPHA");
    PlainSpace* space = new PlainSpace(profile, false);
    space->AddRef();
    EXPECT_EQ(text(started.FormColorSpaceName(space, false)),
              "Test Linear RGB-perceptual--NOALPHA");
    EXPECT_EQ(text(started.FormColorProfileName(profile)), "Test Linear RGB-perceptual");
    TestColorMgr notStarted(false);
    EXPECT_EQ(text(notStarted.FormKeyName("cmyk", true)), "<null>");
    // The profile does have a name, as checked above, so the null comes from the manager not
    // having started.
    EXPECT_EQ(text(notStarted.FormColorProfileName(profile)), "<null>");

    // The space holds the profile: it goes with the space's last reference.
    SVGColorProfile::ReleaseInstance(profile);
    // The test's reference is already gone, so reading the profile pointer back relies on the
    // reference the space holds.
    EXPECT_EQ(space->GetColorProfile(), profile);
    started.DisposeColorSpace(space);
}

} // namespace
