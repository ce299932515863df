// Our own colour engine libPim, reached as the engine reaches it: through
// CPim's table over the "zyg/" test directory. Profiles come from bytes,
// the built-in sRGB profile and the installed profiles of a private
// $XDG_DATA_HOME.
#include "CPim.h"
#include "GraphicsTestSupport.h"
#include "ICCProfileTestSupport.h"

#include <string>
#include <vector>

namespace {

using graphicstest::InstalledProfiles;
using graphicstest::linearRGBProfile;

// Fixture for the tests that go through CPim. Its helpers return raw handles: one that comes back
// non-null from fromBytes, byDescription or byId carries a reference that the test gives back with
// UnReferenceProfile.
class PimTest : public graphicstest::StartedZygTest {
protected:
    // The base class registers the entry points and starts the libraries first, because CPim::Init
    // works on what they provide.
    void SetUp() override
    {
        StartedZygTest::SetUp();
        ASSERT_TRUE(CPim::Init());
    }

    // The profile's description as the engine reads it: the length first,
    // then the bytes into a buffer of exactly that length.
    static std::string descriptionOf(PimProfile* profile)
    {
        PimString* text = nullptr;
        if (CPim::ProfileDescription(profile, &text) != kPimNoErr)
            return "<none>";
        // The length goes in as a limit and comes back as the string's real length; the null
        // buffer makes this call a pure measurement.
        uint32_t length = 256;
        EXPECT_EQ(CPim::StringASCII(text, nullptr, &length, 256), kPimNoErr);
        // Four guard bytes follow the space for the text. If StringASCII wrote a terminator or
        // anything else past the length, the "xxxx" check below would fail.
        std::string bytes(length + 4, 'x');
        EXPECT_EQ(CPim::StringASCII(text, bytes.data(), &length, length), kPimNoErr);
        EXPECT_EQ(bytes.substr(length), "xxxx") << "written past the length";
        EXPECT_EQ(CPim::UnReferenceString(text), kPimNoErr);
        return bytes.substr(0, length);
    }

    static PimProfile* fromBytes(const std::vector<uint8_t>& bytes)
    {
        // The handle starts as its own address, a non-null value, so the check below also proves
        // that a failed call sets it to null instead of leaving it untouched.
        PimProfile* profile = reinterpret_cast<PimProfile*>(&profile);
        const PimErr error = CPim::MakeBufferProfile(&profile, bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(error == kPimNoErr, profile != nullptr);
        return profile;
    }

    // Asks for the size, then for the data. Either failure gives an empty vector, which cannot
    // equal a real fixture, so comparisons in the tests fail visibly.
    static std::vector<uint8_t> bytesOf(PimProfile* profile)
    {
        uint32_t size = 0;
        if (CPim::fProcs->ProfileSize(profile, &size) != kPimNoErr)
            return {};
        std::vector<uint8_t> bytes(size);
        if (CPim::fProcs->ProfileData(profile, bytes.data(), size) != kPimNoErr)
            return {};
        return bytes;
    }

    // On failure the identifier stays zeroed and the test is marked as failed, but it runs on.
    static graphicstest::ProfileId idOf(PimProfile* profile)
    {
        graphicstest::ProfileId id{};
        EXPECT_EQ(CPim::fProcs->ProfileID(profile, id.data()), kPimNoErr);
        return id;
    }

    // The lookup's error code is ignored on purpose of the callers: no match shows as null, which
    // some tests expect. The string is needed only during the lookup and is released here.
    static PimProfile* byDescription(const char* description)
    {
        PimString* text = nullptr;
        EXPECT_EQ(CPim::MakeString(&text, description, 0), kPimNoErr);
        PimProfile* profile = nullptr;
        CPim::ProfileFromDescription(&profile, text);
        CPim::UnReferenceString(text);
        return profile;
    }

    static PimProfile* byId(const graphicstest::ProfileId& id)
    {
        PimProfile* profile = nullptr;
        CPim::ProfileFromID(&profile, id.data());
        return profile;
    }
};

TEST_F(PimTest, ABufferProfileGivesItsDescriptionBytesAndIdentifier)
{
    const std::vector<uint8_t> fixture = linearRGBProfile();
    PimProfile* profile = fromBytes(fixture);
    ASSERT_NE(profile, nullptr);
    PimString* text = nullptr;
    ASSERT_EQ(CPim::ProfileDescription(profile, &text), kPimNoErr);
    uint32_t length = 256;
    EXPECT_EQ(CPim::StringASCII(text, nullptr, &length, 256), kPimNoErr);
    // "Test Linear RGB" has 15 characters, so the reported length leaves out a terminator.
    EXPECT_EQ(length, 15u);
    CPim::UnReferenceString(text);
    EXPECT_EQ(descriptionOf(profile), "Test Linear RGB");
    EXPECT_EQ(bytesOf(profile), fixture);
    // This works because linearRGBProfile writes the computed identifier into the header by
    // default, where headerIdOf reads bytes 84 to 99.
    EXPECT_EQ(idOf(profile), graphicstest::headerIdOf(fixture));

    // A buffer too small for the profile gets nothing.
    std::vector<uint8_t> small(fixture.size() - 1);
    EXPECT_NE(CPim::fProcs->ProfileData(profile, small.data(), static_cast<uint32_t>(small.size())), kPimNoErr);

    // Bytes after the profile's own length are not part of it.
    std::vector<uint8_t> padded = fixture;
    // The size field in the header still holds the fixture's length, so the 100 added bytes must
    // be dropped when the profile is read back.
    padded.resize(fixture.size() + 100, 0xEE);
    PimProfile* fromPadded = fromBytes(padded);
    EXPECT_EQ(bytesOf(fromPadded), fixture);
    EXPECT_EQ(CPim::UnReferenceProfile(fromPadded), kPimNoErr);
    EXPECT_EQ(CPim::UnReferenceProfile(profile), kPimNoErr);
}

TEST_F(PimTest, BytesThatAreNoProfileMakeNothingAndLittleCmsSaysNothing)
{
    const std::vector<uint8_t> fixture = linearRGBProfile();
    std::vector<uint8_t> noSignature = fixture;
    // Offset 36 of an ICC header holds the "acsp" signature; changing one letter is enough to
    // spoil it.
    noSignature[36] = 'x';
    // One byte is missing at the end while the size field still states the full length.
    const std::vector<uint8_t> sizePastLength(fixture.begin(), fixture.end() - 1);
    std::vector<uint8_t> sizeTooSmall = fixture;
    // The size field is big-endian in the first four bytes, so these values make it 100, less than
    // the 128 bytes of an ICC header.
    sizeTooSmall[0] = sizeTooSmall[1] = sizeTooSmall[2] = 0;
    sizeTooSmall[3] = 100;
    // Noise under a header that passes the checks: Little CMS itself refuses.
    std::vector<uint8_t> noise(2000);
    // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    // 0x07D0 is 2000, the length of the noise, so the size check passes; the signature copied in
    // next passes the other one.
    noise[0] = 0, noise[1] = 0, noise[2] = 0x07, noise[3] = 0xD0;
    std::copy_n("acsp", 4, noise.begin() + 36);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}},
                 {"10 bytes", std::vector<uint8_t>(fixture.begin(), fixture.begin() + 10)},
                 {"no acsp", noSignature},
                 {"size field past the length", sizePastLength},
                 {"size field below a header", sizeTooSmall},
                 {"noise", noise}};
    // Capturing starts before the first bad profile, so any message printed during the loop or the
    // null-data call is caught by the two comparisons at the end.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        PimProfile* profile = reinterpret_cast<PimProfile*>(&profile);
        EXPECT_NE(CPim::MakeBufferProfile(&profile, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), kPimNoErr)
            << c.name;
        EXPECT_EQ(profile, nullptr) << c.name;
    }
    PimProfile* profile = nullptr;
    EXPECT_NE(CPim::MakeBufferProfile(&profile, nullptr, 4000), kPimNoErr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PimTest, TheMainMonitorAndTheSRGBCodeGiveTheBuiltInSRGBProfile)
{
    PimProfile* monitor = nullptr;
    PimProfile* sRGB = nullptr;
    ASSERT_EQ(CPim::MainMonitorProfile(&monitor), kPimNoErr);
    ASSERT_EQ(CPim::ProfileFromCode(&sRGB, kPimCodeSRGB), kPimNoErr);
    EXPECT_EQ(monitor, sRGB);
    EXPECT_EQ(descriptionOf(sRGB), "sRGB IEC61966-2.1");
    // Both lookups return the same handle as before, and each adds a reference that the loop below
    // has to release.
    EXPECT_EQ(byId(idOf(sRGB)), sRGB);
    EXPECT_EQ(byDescription("sRGB IEC61966-2.1"), sRGB);
    // Its bytes make the same profile again.
    PimProfile* copy = fromBytes(bytesOf(sRGB));
    EXPECT_EQ(descriptionOf(copy), "sRGB IEC61966-2.1");
    // The built-in profile was obtained four times: as monitor, by code, by identifier and by
    // description. It is therefore listed four times, and the separate copy once.
    for (PimProfile* profile : {monitor, sRGB, sRGB, sRGB, copy})
        EXPECT_EQ(CPim::UnReferenceProfile(profile), kPimNoErr);

    PimProfile* other = reinterpret_cast<PimProfile*>(&other);
    // An unsupported code must also clear the output, which again starts as a non-null value.
    EXPECT_EQ(CPim::ProfileFromCode(&other, 0x434d594b /* 'CMYK' */), kPimErrGeneral);
    EXPECT_EQ(other, nullptr);
}

TEST_F(PimTest, HandlesAreCountedAndForeignOrReleasedOnesRefused)
{
    PimProfile* profile = fromBytes(linearRGBProfile());
    // The count goes from one to two and back to one, so the profile still answers for its
    // description. The next release ends it, and after that the handle is refused.
    EXPECT_EQ(CPim::ReferenceProfile(profile), kPimNoErr);
    EXPECT_EQ(CPim::UnReferenceProfile(profile), kPimNoErr);
    EXPECT_EQ(descriptionOf(profile), "Test Linear RGB");
    EXPECT_EQ(CPim::UnReferenceProfile(profile), kPimNoErr);
    EXPECT_EQ(CPim::UnReferenceProfile(profile), kPimErrGeneral);
    EXPECT_EQ(descriptionOf(profile), "<none>");

    // The address of a local integer stands in for a handle the library never gave out.
    int foreign = 0;
    EXPECT_EQ(CPim::ReferenceProfile(reinterpret_cast<PimProfile*>(&foreign)), kPimErrGeneral);
    EXPECT_EQ(CPim::UnReferenceString(reinterpret_cast<PimString*>(&foreign)), kPimErrGeneral);
    PimString* text = nullptr;
    EXPECT_EQ(CPim::MakeString(&text, nullptr, 0), kPimErrGeneral);
    EXPECT_EQ(text, nullptr);
    uint32_t length = 256;
    EXPECT_EQ(CPim::StringASCII(reinterpret_cast<PimString*>(&foreign), nullptr, &length, 256), kPimErrGeneral);

    // The procedures the engine never calls are there and answer an error.
    EXPECT_EQ(CPim::fProcs->ProfileCopyright(), kPimErrUnimplemented);
    EXPECT_EQ(CPim::fProcs->RestrictV2Profile(), kPimErrUnimplemented);
}

TEST_F(PimTest, AStringIsCutToTheSizeAndLengthGiven)
{
    PimString* text = nullptr;
    ASSERT_EQ(CPim::MakeString(&text, "abcdefgh", 0), kPimNoErr);
    uint32_t length = 256;
    // Of the 8 characters, the size argument 5 is the smallest limit, so 5 is reported.
    EXPECT_EQ(CPim::StringASCII(text, nullptr, &length, 5), kPimNoErr);
    EXPECT_EQ(length, 5u);
    char buffer[8] = "-------";
    // Now the incoming length is the smallest limit. Three bytes are written without a terminator,
    // so the fourth is still a dash and the buffer reads "abc----".
    length = 3;
    EXPECT_EQ(CPim::StringASCII(text, buffer, &length, 256), kPimNoErr);
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(buffer, "abc----");
    CPim::UnReferenceString(text);
}

// The installed profiles are read at the colour engine's start, so the
// folder is set up before the libraries start.
class InstalledPimTest : public PimTest {
protected:
    void SetUp() override
    {
        m_fixturePath = m_installed.install("linear.icc", m_fixture);
        m_installed.install("noname.icc", m_nameless);
        // The first 300 bytes only, so the size field exceeds the file. This file and the text
        // file must not keep the good profiles from being found.
        m_installed.install("broken.icc", std::vector<uint8_t>(m_fixture.begin(), m_fixture.begin() + 300));
        m_installed.install("notes.txt", std::vector<uint8_t>(500, 'a'));
        PimTest::SetUp();
        ASSERT_EQ(CPim::BuildDatabase(0, nullptr), kPimNoErr);
    }

    // Constructed with the fixture and destroyed after TearDown, so XDG_DATA_HOME points to the
    // private folder for as long as the libraries run.
    InstalledProfiles m_installed;
    // Made once and kept, so the tests compare against exactly the bytes that were installed.
    const std::vector<uint8_t> m_fixture = linearRGBProfile();
    // No description and no identifier in the header.
    const std::vector<uint8_t> m_nameless = linearRGBProfile(nullptr, false);
    std::string m_fixturePath;
};

TEST_F(InstalledPimTest, InstalledProfilesAreFoundByDescriptionAndIdentifier)
{
    PimProfile* described = byDescription("Test Linear RGB");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(bytesOf(described), m_fixture);
    PimProfile* identified = byId(graphicstest::headerIdOf(m_fixture));
    // Both lookups lead to one handle, yet each took its own reference, hence two releases at the
    // end.
    EXPECT_EQ(identified, described);
    // A description must match as a whole; a leading part of it, or the file's path, finds
    // nothing.
    EXPECT_EQ(byDescription("Test Linear"), nullptr);
    EXPECT_EQ(byDescription(m_fixturePath.c_str()), nullptr);
    EXPECT_EQ(byId(graphicstest::ProfileId{}), nullptr);
    CPim::UnReferenceProfile(described);
    CPim::UnReferenceProfile(identified);
}

TEST_F(InstalledPimTest, AProfileWithoutDescriptionIsNamedByItsComputedIdentifier)
{
    PimProfile* loose = fromBytes(m_nameless);
    const graphicstest::ProfileId id = idOf(loose);
    EXPECT_NE(id, graphicstest::ProfileId{});
    // The 16 identifier bytes as 32 lowercase hex digits, which is the name the engine must give a
    // profile without a description.
    const std::string name = graphicstest::hexOf(id);
    EXPECT_EQ(descriptionOf(loose), name);

    PimProfile* installed = byId(id);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(byDescription(name.c_str()), installed);
    EXPECT_EQ(bytesOf(installed), m_nameless);
    // The installed profile was looked up twice, by identifier and by name, so it is released
    // twice.
    for (PimProfile* profile : {loose, installed, installed})
        CPim::UnReferenceProfile(profile);
}

} // namespace
