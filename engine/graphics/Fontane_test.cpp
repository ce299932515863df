// Our own font engine, driven through the engine's wrappers over the test
// fonts: the catalogue, lookups by name, font values, instances, kerning,
// baselines, fonts from streams, outlines, and the memory it borrows.
#include "FontaneTestSupport.h"
#include "FreeTypeReferenceFace.h"
#include "SVGWynMemory.h"
#include "ZygVerticalGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace {

using graphicstest::StartedFontaneTest;
using Zyg = SVGZygPortStatics;

// One in 16.16 fixed point. Expected values in ems or matrix units are multiplied by it, and
// answers of the font engine are divided by it to read them in plain units.
constexpr double kFixed = 65536.0;

std::vector<unsigned char> fileBytes(const std::string& name)
{
    // The name is appended as it is, so TEST_FONTS_DIR has to end with a slash. A file that cannot
    // be opened gives an empty vector and no error; callers that depend on the contents have to
    // check the size.
    std::ifstream in(std::string(TEST_FONTS_DIR) + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes each 16-bit unit as two bytes, low byte first unless told otherwise: "AV" becomes 41 00
// 56 00, or 00 41 00 56 in big-endian order. It goes by units and not by characters, so unpaired
// surrogates pass through unchanged, which the strike test needs.
std::string utf16(const std::u16string& text, bool bigEndian = false)
{
    std::string bytes;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // The braces build a string of exactly two chars, so a zero byte is kept instead of ending
        // the text.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A font's bytes behind the stream procedure the engine gives the font
// engine, reporting the length it is told to.
struct TestStream {
    // This has to stay the first member: the procedure gets a pointer to it and casts that back to
    // the whole TestStream.
    _t_WynStream stream;
    int32_t reportedLength;
    // Counts the read requests, so a test can tell whether a font was refused before or after its
    // bytes were looked at.
    int reads = 0;

    // The stream borrows the vector's bytes, with start and position both at their beginning; the
    // vector must outlive it and must not be resized meanwhile.
    TestStream(const std::vector<unsigned char>& bytes, int32_t length)
        : stream{&procedure, bytes.data(), bytes.data(), static_cast<int32_t>(bytes.size())}, reportedLength(length)
    {
    }

    // The meaning of size depends on the operation: for a read it brings the bytes wanted and
    // takes back the bytes given, for a seek it brings the offset, for the length it takes the
    // answer. The result is 0 for each operation, so a short read shows in the count alone.
    static int32_t procedure(_t_WynStream* s, int32_t operation, void* buffer, int32_t* size)
    {
        auto* self = reinterpret_cast<TestStream*>(s);
        const unsigned char* end = s->start + s->length;
        switch (operation) {
        case kWynStreamRead: {
            ++self->reads;
            // A request is cut to what is left: with 10 bytes remaining, a request for 64 copies
            // 10 and reports 10. The maximum with 0 keeps a negative count from turning into a
            // huge size_t.
            const int32_t count = std::min<int32_t>(*size, static_cast<int32_t>(end - s->position));
            std::memcpy(buffer, s->position, static_cast<size_t>(std::max(count, 0)));
            s->position += std::max(count, 0);
            *size = std::max(count, 0);
            break;
        }
        case kWynStreamSeek:
            // The offset counts from the start of the bytes, wherever the position was before.
            s->position = s->start + *size;
            break;
        // This answers the length the test chose, not the size of the bytes, so a stream can claim
        // -1 or one byte more than it has.
        case kWynStreamLength:
            *size = self->reportedLength;
            break;
        }
        return 0;
    }
};

// A name, the PostScript name of the font find-or-faux answers for it (null:
// none) and whether that font is reported as fauxed.
struct FindCase {
    const char* name;
    const char* postScriptName;
    // Compared just when a font is expected; in the cases with a null PostScript name the value is
    // not looked at.
    int32_t fauxed;
};

class FontEngineTest : public StartedFontaneTest {
protected:
    // Find-or-faux's answer for the case's name, checked against the case;
    // null when the case expects none.
    WynFontDict* expectFound(const FindCase& c) const
    {
        // The fields start at -1, so a 0 found in them later was written by the call.
        tagWynFindOrFauxStatus status{-1, -1, {0, 0}};
        WynFontDict* found = Zyg::WynFindOrFauxFont(m_context, c.name, nullptr, nullptr, &status);
        // For a name without a font it is enough that the status is not 0; the exact value is left
        // open.
        if (!c.postScriptName) {
            EXPECT_EQ(found, nullptr) << c.name;
            EXPECT_NE(status.status, 0) << c.name;
            return nullptr;
        }
        EXPECT_NE(found, nullptr) << c.name;
        // EXPECT_NE records a failure and goes on, so the null has to be stopped here before the
        // font's name is read.
        if (!found)
            return nullptr;
        EXPECT_EQ(text(found, "fontname"), c.postScriptName) << c.name;
        EXPECT_EQ(status.status, 0) << c.name;
        EXPECT_EQ(status.fauxed, c.fauxed) << c.name;
        return found;
    }
};

TEST_F(FontEngineTest, TheCatalogueGroupsFamiliesAndNamesBoundFirmlyToThem)
{
    int32_t reserved = 0;
    // The group key chooses what the name is compared with; here it is the family.
    WynFontGroup* dejaVu = Zyg::WynGetNamedFontGroup(m_context, "familyname", "DejaVu Sans", &reserved);
    ASSERT_NE(dejaVu, nullptr);
    EXPECT_EQ(Zyg::WynGetNumFontsInGroup(m_context, dejaVu), 2);
    // The regular font comes first.
    EXPECT_EQ(text(Zyg::WynGetIndexedFont(m_context, dejaVu, 0), "fontname"), "DejaVuSans");
    EXPECT_EQ(text(Zyg::WynGetIndexedFont(m_context, dejaVu, 1), "fontname"), "DejaVuSans-Bold");
    // The group has two fonts, so 2 is the first index past its end and answers null.
    EXPECT_EQ(Zyg::WynGetIndexedFont(m_context, dejaVu, 2), nullptr);

    // No font called Arial is among the test fonts. The group exists because the configuration
    // binds the name to Liberation Sans, whose own family name the font below reports.
    WynFontGroup* arial = Zyg::WynGetNamedFontGroup(m_context, "familyname", "Arial", &reserved);
    ASSERT_NE(arial, nullptr);
    ASSERT_EQ(Zyg::WynGetNumFontsInGroup(m_context, arial), 1);
    EXPECT_EQ(text(Zyg::WynGetIndexedFont(m_context, arial, 0), "familyname"), "Liberation Sans");

    // Helvetica falls back to Arial only weakly: no group.
    EXPECT_EQ(Zyg::WynGetNamedFontGroup(m_context, "familyname", "Helvetica", &reserved), nullptr);
    // The family exists, as shown above, so the null comes from the key: this call does not group
    // by style name.
    EXPECT_EQ(Zyg::WynGetNamedFontGroup(m_context, "stylename", "DejaVu Sans", &reserved), nullptr);

    std::vector<std::string> names;
    const int32_t count = Zyg::WynGetNumFontGroups(m_context, "familyname");
    for (int32_t i = 0; i < count; ++i) {
        char* name = nullptr;
        ASSERT_NE(Zyg::WynGetIndexedFontGroup(m_context, "familyname", i, &name), nullptr);
        names.push_back(name);
    }
    // The comparison covers the order too. The five installed families come first, alphabetically,
    // and after them the three names bound to them, which are not sorted.
    const std::vector<std::string> expected = {"Cantarell",       "DejaVu Sans",     "Liberation Mono",
                                               "Liberation Sans", "Liberation Serif", "Arial",
                                               "Times New Roman", "Courier New"};
    EXPECT_EQ(names, expected);
    // The count is again the first index past the end. The null for the name is allowed: a caller
    // that wants just the group need not take it.
    EXPECT_EQ(Zyg::WynGetIndexedFontGroup(m_context, "familyname", count, nullptr), nullptr);
    // A key by which fonts are not grouped has 0 groups.
    EXPECT_EQ(Zyg::WynGetNumFontGroups(m_context, "fontname"), 0);
}

TEST_F(FontEngineTest, WellKnownNamesTakeTheSubstitutesTheSystemPrefers)
{
    // A preferred substitute stands before the name itself.
    std::string rules;
    // Helvetica is in this list although the suite's own configuration gives it no group. With the
    // rules below it gets one, so the difference lies in the configuration and not in names built
    // into the engine.
    const std::pair<const char*, const char*> preferred[] = {
        {"Arial", "Liberation Sans"}, {"Helvetica", "Liberation Sans"},
        {"Times", "Liberation Serif"}, {"Courier", "Liberation Mono"}};
    for (const auto& alias : preferred)
        rules += std::string("<alias binding=\"same\"><family>") + alias.first + "</family><prefer><family>" +
                 alias.second + "</family></prefer></alias>";
    // This has to exist before the context is made, since a context takes the configuration in
    // force at its creation. It puts the old one back when the test ends.
    const graphicstest::ScopedFontConfiguration configuration({TEST_FONTS_DIR}, rules);
    // The fixture's m_context was made in SetUp under the suite's configuration, so the new rules
    // need a context of their own.
    void* context = Zyg::WynCreateFontContext();
    ASSERT_NE(context, nullptr);
    int32_t reserved = 0;
    for (const auto& alias : preferred) {
        WynFontGroup* group = Zyg::WynGetNamedFontGroup(context, "familyname", alias.first, &reserved);
        ASSERT_NE(group, nullptr) << alias.first;
        // The group is asked for by the alias, but its first font tells its real family,
        // Liberation Sans for Arial for instance.
        EXPECT_EQ(text(Zyg::WynGetIndexedFont(context, group, 0), "familyname"), alias.second) << alias.first;
        tagWynFindOrFauxStatus status{-1, -1, {0, 0}};
        EXPECT_NE(Zyg::WynFindOrFauxFont(context, alias.first, nullptr, nullptr, &status), nullptr) << alias.first;
        // A font reached through a substitute's name counts as fauxed, even though its outlines
        // are used as they are.
        EXPECT_EQ(status.fauxed, 1) << alias.first;
    }
    // Deleted by hand, because TearDown knows just the fixture's own context.
    Zyg::WynDeleteFontContext(context);
}

TEST_F(FontEngineTest, GenericFamiliesHaveAnInstalledFamilyWhateverTheConfiguration)
{
    // No rules at all: no well-known name is bound, and still every
    // generic family has the family the system matches best to it.
    const graphicstest::ScopedFontConfiguration configuration({TEST_FONTS_DIR});
    void* context = Zyg::WynCreateFontContext();
    ASSERT_NE(context, nullptr);
    int32_t reserved = 0;
    // The same request succeeds under the suite's configuration. Its failure here shows that the
    // rules are really gone and that the generic families below do not lean on them.
    EXPECT_EQ(Zyg::WynGetNamedFontGroup(context, "familyname", "Arial", &reserved), nullptr);
    // The groups are collected so that the one answered for a generic name can be found among them
    // by its pointer.
    std::vector<WynFontGroup*> listed;
    for (int32_t i = 0; i < Zyg::WynGetNumFontGroups(context, "familyname"); ++i)
        listed.push_back(Zyg::WynGetIndexedFontGroup(context, "familyname", i, nullptr));
    // "Fantasy" has a capital on purpose: generic names are found whatever their case.
    for (const char* generic : {"serif", "sans-serif", "monospace", "cursive", "Fantasy"}) {
        WynFontGroup* group = Zyg::WynGetNamedFontGroup(context, "genericfamily", generic, &reserved);
        ASSERT_NE(group, nullptr) << generic;
        // The answer has to be one of the listed family groups, not a separate group made up for
        // the generic name.
        EXPECT_NE(std::find(listed.begin(), listed.end(), group), listed.end()) << generic;
        EXPECT_GT(Zyg::WynGetNumFontsInGroup(context, group), 0) << generic;
        // The generic names are no families of their own.
        EXPECT_EQ(Zyg::WynGetNamedFontGroup(context, "familyname", generic, &reserved), nullptr) << generic;
    }
    // Installed families, an alias, the empty name and "system-ui" are no generic families here,
    // even where a family of that name exists.
    for (const char* other : {"Arial", "DejaVu Sans", "", "system-ui"})
        EXPECT_EQ(Zyg::WynGetNamedFontGroup(context, "genericfamily", other, &reserved), nullptr) << other;
    EXPECT_EQ(Zyg::WynGetNamedFontGroup(context, "genericfamily", nullptr, &reserved), nullptr);
    Zyg::WynDeleteFontContext(context);

    // With nothing installed there is nothing to answer.
    char empty[] = "/tmp/no-fonts-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so the template has to be a
    // writable array and not a string literal.
    ASSERT_NE(mkdtemp(empty), nullptr);
    {
        // The inner block ends this configuration before the folder it points to is removed below.
        const graphicstest::ScopedFontConfiguration nothing({empty});
        context = Zyg::WynCreateFontContext();
        // Having no fonts is no error when the context is made; it shows later, when a group is
        // asked for.
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(Zyg::WynGetNamedFontGroup(context, "genericfamily", "serif", &reserved), nullptr);
        Zyg::WynDeleteFontContext(context);
    }
    std::filesystem::remove_all(empty);
}

TEST_F(FontEngineTest, FontsAreFoundByTheirExactNamesOnly)
{
    // A PostScript name, a full name and a family name all find a font, in any case of letters. A
    // bound name such as Arial finds its substitute with fauxed set to 1. Part of a name is not
    // enough: "DejaVu" finds nothing although "DejaVu Sans" exists.
    const FindCase cases[] = {
        {"DejaVuSans", "DejaVuSans", 0},           {"DejaVu Sans Bold", "DejaVuSans-Bold", 0},
        {"DejaVu Sans", "DejaVuSans", 0},          {"dejavu sans", "DejaVuSans", 0},
        {"Cantarell-Regular", "Cantarell-Regular", 0}, {"Arial", "LiberationSans", 1},
        {"Times New Roman", "LiberationSerif", 1}, {"NoSuchFamily", nullptr, 0},
        {"Helvetica", nullptr, 0},                 {"DejaVu", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const FindCase& c : cases)
        expectFound(c);
    EXPECT_EQ(Zyg::WynFindOrFauxFont(nullptr, "DejaVuSans", nullptr, nullptr, nullptr), nullptr);
}

// Style words are matched with some tolerance. ExtraBold is met by the bold font and Light by the
// regular one without being called faux, while Black and Thin get the same two fonts marked as
// fauxed. A slant the family lacks gives a font with a PostScript name of its own, such as
// DejaVuSans-Oblique. Any word left over, as in "DejaVu Sans Bold Foo", or even a space at the
// end, makes the whole name unknown.
TEST_F(FontEngineTest, StyleWordsAskForThatStyleFauxedWhereTheFamilyLacksIt)
{
    // The test fonts: DejaVu Sans regular and bold; Liberation Sans (which
    // Arial stands for) and Cantarell regular only.
    const FindCase cases[] = {
        {"DejaVu Sans Bold", "DejaVuSans-Bold", 0},
        {"DejaVu Sans, Bold", "DejaVuSans-Bold", 0},
        {"DejaVuSansBold", "DejaVuSans-Bold", 0},
        {"DejaVu Sans ExtraBold", "DejaVuSans-Bold", 0},
        // Stand-ins of another weight or width.
        {"DejaVu Sans Black", "DejaVuSans-Bold", 1},
        {"DejaVu Sans Thin", "DejaVuSans", 1},
        {"DejaVu Sans SemiBold", "DejaVuSans-Bold", 0},
        {"DejaVu Sans Light", "DejaVuSans", 0},
        {"DejaVuSans-Regular", "DejaVuSans", 0},
        {"DejaVu Sans Semi Condensed", "DejaVuSans", 1},
        {"DejaVuSans-Oblique", "DejaVuSans-Oblique", 1},
        {"DejaVu Sans Italic", "DejaVuSans-Oblique", 1},
        {"DejaVu Sans Bold Oblique", "DejaVuSans-BoldOblique", 1},
        {"DejaVuSans-BoldOblique", "DejaVuSans-BoldOblique", 1},
        {"DejaVu Sans ExtraBold Italic", "DejaVuSans-BoldOblique", 1},
        {"LiberationSans-Bold", "LiberationSans-Bold", 1},
        {"Liberation Sans Medium", "LiberationSans", 0},
        {"Arial Bold", "LiberationSans-Bold", 1},
        {"Arial,Bold", "LiberationSans-Bold", 1},
        {"Arial-BoldMT", "LiberationSans-Bold", 1},
        {"Arial-BoldItalicMT", "LiberationSans-BoldOblique", 1},
        {"Cantarell-Bold", "Cantarell-Bold", 1},
        {"Cantarell Bold", "Cantarell-Bold", 1},
        {"DejaVu Sans Foo", nullptr, 0},
        {"DejaVu Sans Bold Foo", nullptr, 0},
        {"DejaVu Bold", nullptr, 0},
        {"NoSuchFamily Bold", nullptr, 0},
        {"Bold", nullptr, 0},
        {"DejaVu Sans ", nullptr, 0},
    };
    for (const FindCase& c : cases) {
        // Null comes back both for cases that expect no font and for a lookup that has already
        // been reported as failed; neither has anything further to check.
        WynFontDict* found = expectFound(c);
        if (!found)
            continue;
        // A font found by a name is found by its own name as it is.
        EXPECT_EQ(font(text(found, "fontname").c_str()), found) << c.name;
        // The menu name leads to the same PostScript name.
        char buffer[512];
        // The call overwrites the size with the length of the answer, so it is set anew for each
        // name.
        int32_t size = 511;
        // The menu name is passed with its length, which leaves out the terminating null.
        const int32_t length = static_cast<int32_t>(std::strlen(c.name));
        EXPECT_EQ(Zyg::WynGetPSNameFromMenuName(m_context, c.name, &length, nullptr, buffer, &size, 2147483647, -1, 0),
                  kWynStatusOK)
            << c.name;
        EXPECT_STREQ(buffer, c.postScriptName);
    }

    // What a faux font tells of itself.
    WynFontDict* bold = font("Cantarell Bold");
    // DejaVu Sans has an installed bold but no slanted font, while Cantarell has neither. The two
    // fonts therefore cover a made-up weight and a made-up slant separately.
    WynFontDict* oblique = font("DejaVu Sans Oblique");
    EXPECT_EQ(text(bold, "familyname"), "Cantarell");
    // Just the regular Cantarell is installed, so the weight 700 is that of the faux font and not
    // one read from the file.
    EXPECT_EQ(values<int32_t>(bold, "weightclass", 1), std::vector<int32_t>{700});
    EXPECT_EQ(values<int32_t>(bold, "angleclass", 1), std::vector<int32_t>{0});
    EXPECT_EQ(values<int32_t>(oblique, "weightclass", 1), std::vector<int32_t>{400});
    // An upright font answers 0 for this key, as the bold one does above, and a slanted one 2.
    EXPECT_EQ(values<int32_t>(oblique, "angleclass", 1), std::vector<int32_t>{2});
    // The weight here comes from the installed bold font, which is then slanted: both properties
    // hold together.
    EXPECT_EQ(values<int32_t>(font("DejaVu Sans Bold Oblique"), "weightclass", 1), std::vector<int32_t>{700});
    const std::vector<int32_t> uprightBox = values<int32_t>(font("DejaVuSans"), "fontbbox", 4);
    const std::vector<int32_t> obliqueBox = values<int32_t>(oblique, "fontbbox", 4);
    // The vector is empty when the font does not answer, so the size is checked before the
    // elements are used.
    ASSERT_EQ(obliqueBox.size(), 4u);
    // Slanting moves what is above the baseline to the right and what is below it to the left, so
    // the box of the whole font grows on both sides.
    EXPECT_LT(obliqueBox[0], uprightBox[0]);
    EXPECT_GT(obliqueBox[2], uprightBox[2]);
}

TEST_F(FontEngineTest, ThePostScriptNameOfAMenuNameAsksForRoomWhenTheBufferIsShort)
{
    const char* menuName = "DejaVu Sans";
    const int32_t length = static_cast<int32_t>(std::strlen(menuName));
    char small[4] = {};
    // The room passed in is 4 bytes, too little for a name that needs 11.
    int32_t size = sizeof small;
    EXPECT_EQ(Zyg::WynGetPSNameFromMenuName(m_context, menuName, &length, nullptr, small, &size, 2147483647, -1, 0),
              kWynStatusBufferTooSmall);
    // "DejaVuSans" has 10 letters, and the terminating null makes 11. A caller can allocate this
    // many bytes and ask again.
    EXPECT_EQ(size, 11);

    char large[512];
    // The failed call left 11 in the size, so the room has to be stated again for the larger
    // buffer.
    size = 511;
    EXPECT_EQ(Zyg::WynGetPSNameFromMenuName(m_context, menuName, &length, nullptr, large, &size, 2147483647, -1, 0),
              kWynStatusOK);
    EXPECT_STREQ(large, "DejaVuSans");
    // The size reports the bytes used, with the terminating null, on success as well.
    EXPECT_EQ(size, 11);

    // The length given bounds the name.
    const int32_t cut = 6;
    size = 511;
    // The first 6 characters of "DejaVu Sans" are "DejaVu", which is no font's name. Had the call
    // read on to the terminating null, it would have found the font.
    EXPECT_EQ(Zyg::WynGetPSNameFromMenuName(m_context, menuName, &cut, nullptr, large, &size, 2147483647, -1, 0),
              kWynStatusUnknown);
    // 12 is the full length of "NoSuchFamily", so here the name itself is unknown and not a
    // shortened form of it.
    const int32_t unknownLength = 12;
    EXPECT_EQ(Zyg::WynGetPSNameFromMenuName(m_context, "NoSuchFamily", &unknownLength, nullptr, large, &size,
                                            2147483647, -1, 0),
              kWynStatusUnknown);
}

TEST_F(FontEngineTest, FontValuesArePerEmWithYDown)
{
    WynFontDict* dejaVu = font("DejaVuSans");
    ASSERT_NE(dejaVu, nullptr);
    // Takes the expected values in ems and allows a difference of one 16.16 unit, 1/65536 em, for
    // rounding. The size check returns from the lambda alone, which keeps the loop from reading
    // past a missing answer.
    auto expectNear = [](const std::vector<int32_t>& actual, std::vector<double> ems, const char* key) {
        ASSERT_EQ(actual.size(), ems.size()) << key;
        for (size_t i = 0; i < ems.size(); ++i)
            EXPECT_NEAR(actual[i], ems[i] * kFixed, 1) << key << " " << i;
    };
    // With y down the ascender is negative: 1901 units above the baseline give -1901/2048 em and
    // 483 below give +483/2048. The third number is the line height, 1901 + 483 = 2384.
    expectNear(values<int32_t>(dejaVu, "horizontalmetrics", 3), {-1901 / 2048.0, 483 / 2048.0, 2384 / 2048.0},
               "horizontalmetrics");
    // The underline's centre: the post table's position (-40, -100) is its
    // top edge, half the thickness (90, 50) above the centre.
    expectNear(values<int32_t>(dejaVu, "underlineposition", 2), {85 / 2048.0, 90 / 2048.0}, "underlineposition");
    // Cantarell has 1000 units to the em, which shows that the values are scaled by each font's
    // own em and not by a fixed 2048: its centre is at 125/1000.
    expectNear(values<int32_t>(font("Cantarell-Regular"), "underlineposition", 2), {125 / 1000.0, 50 / 1000.0},
               "underlineposition");
    const ReferenceFace reference("DejaVuSans.ttf");
    const FT_BBox& box = reference.face()->bbox;
    // The order is left, top, right, bottom. FreeType's box has y up, so the top is the negated
    // yMax and the bottom the negated yMin.
    expectNear(values<int32_t>(dejaVu, "fontbbox", 4),
               {box.xMin / 2048.0, -box.yMax / 2048.0, box.xMax / 2048.0, -box.yMin / 2048.0}, "fontbbox");

    // Text is cut to the buffer and terminated.
    char name[4];
    // The 4 bytes written are "Dej" and the terminating null; the result counts the null.
    EXPECT_EQ(Zyg::WynGetVal(dejaVu, "fontname", name, sizeof name), 4);
    EXPECT_STREQ(name, "Dej");
    // The length of the whole name, 10 letters and the null, however short the buffer of an
    // earlier call was.
    EXPECT_EQ(Zyg::WynGetValDataLength(dejaVu, "fontname"), 11);
    EXPECT_EQ(text(dejaVu, "familyname"), "DejaVu Sans");

    struct IntegerCase {
        const char* font;
        const char* key;
        int32_t value;
    };
    // Each key answers a single 32-bit number. The technology tells the two kinds of outline
    // apart: 1 for DejaVu Sans, 0 for Cantarell, whose curves are cubic.
    const IntegerCase integers[] = {
        {"DejaVuSans", "numglyphs", static_cast<int32_t>(reference.face()->num_glyphs)},
        {"DejaVuSans", "technology", 1},
        {"Cantarell-Regular", "technology", 0},
        {"DejaVuSans", "notdefglyphid", 0},
        {"DejaVuSans", "weightclass", 400},
        {"DejaVuSans-Bold", "weightclass", 700},
        {"DejaVuSans", "angleclass", 0},
        {"DejaVuSans", "widthclass", 5},
        {"DejaVuSans", "numdesignaxes", 0},
    };
    for (const IntegerCase& c : integers)
        EXPECT_EQ(values<int32_t>(font(c.font), c.key, 1), std::vector<int32_t>{c.value}) << c.font << " " << c.key;

    // Absent keys, and buffers too short for a whole number, answer 0.
    int32_t number = 0;
    // DejaVu Sans has no design axes. The key is one a variable font answers, so a key can be
    // absent for one font and present for another.
    EXPECT_EQ(Zyg::WynGetVal(dejaVu, "designaxes", &number, sizeof number), 0);
    EXPECT_EQ(Zyg::WynGetVal(dejaVu, "nosuchkey", &number, sizeof number), 0);
    EXPECT_EQ(Zyg::WynGetValDataLength(dejaVu, "nosuchkey"), 0);
    // The metrics are three numbers, 12 bytes, and there is room for two. The call writes nothing
    // instead of a part; the 7 checked below is still there.
    int32_t metrics[2] = {7, 7};
    EXPECT_EQ(Zyg::WynGetVal(dejaVu, "horizontalmetrics", metrics, sizeof metrics), 0);
    EXPECT_EQ(metrics[0], 7);

    // The glyph names: one per glyph and a null, kept by the font.
    const int32_t glyphs = values<int32_t>(dejaVu, "numglyphs", 1).at(0);
    // One entry more than there are glyphs, for the null at the end. Asking for fewer would make
    // the call answer 0 and the vector come back empty.
    const auto names = values<const char*>(dejaVu, "charstringnames", static_cast<size_t>(glyphs) + 1);
    ASSERT_EQ(names.size(), static_cast<size_t>(glyphs) + 1);
    // The list is indexed by glyph id, so the name of A stands at the id the reference face has
    // for it.
    EXPECT_STREQ(names[static_cast<size_t>(reference.glyph('A'))], "A");
    EXPECT_EQ(names.back(), nullptr);
    // The length is in bytes, not in entries: one pointer for each glyph and one for the null.
    EXPECT_EQ(Zyg::WynGetValDataLength(dejaVu, "charstringnames"), (glyphs + 1) * int32_t(sizeof(char*)));
}

TEST_F(FontEngineTest, TextBecomesOneStrikePerUtf16Unit)
{
    WynFontDict* dejaVu = font("DejaVuSans");
    const ReferenceFace reference("DejaVuSans.ttf");
    const int32_t a = reference.glyph('a'), b = reference.glyph('b'), oldItalicA = reference.glyph(0x10300);
    // The cases below need a character beyond the basic plane that the font has, U+10300, and one
    // it lacks, U+F0000. These two checks stop the test if another version of the font no longer
    // fits.
    ASSERT_NE(oldItalicA, 0);
    ASSERT_EQ(reference.glyph(0xF0000), 0);
    struct Case {
        // Given in UTF-16 units and not in characters, since the number of strikes expected is the
        // number of units.
        std::u16string text;
        int32_t encoding;
        std::vector<int32_t> glyphs;
    };
    const Case cases[] = {
        {u"AV", kWynEncodingUTF16LittleEndian, {reference.glyph('A'), reference.glyph('V')}},
        {u"AV", kWynEncodingUTF16BigEndian, {reference.glyph('A'), reference.glyph('V')}},
        // A character beyond the basic plane is one glyph; its second unit
        // stands for none.
        {u"a\U00010300b", kWynEncodingUTF16LittleEndian, {a, oldItalicA, kWynNoGlyph, b}},
        {u"\U00010300\U00010300", kWynEncodingUTF16BigEndian, {oldItalicA, kWynNoGlyph, oldItalicA, kWynNoGlyph}},
        // One the font lacks is one missing glyph.
        {u"a\U000F0000", kWynEncodingUTF16LittleEndian, {a, 0, kWynNoGlyph}},
        // Surrogates outside a pair are no characters.
        {std::u16string{u'a', 0xD800}, kWynEncodingUTF16LittleEndian, {a, 0}},
        {std::u16string{0xDF00, u'b'}, kWynEncodingUTF16LittleEndian, {0, b}},
        {std::u16string{0xDF00, 0xD800}, kWynEncodingUTF16LittleEndian, {0, 0}},
        {std::u16string{0xD800, u'b', 0xDF00}, kWynEncodingUTF16LittleEndian, {0, b, 0}},
        {u"\u0378", kWynEncodingUTF16LittleEndian, {0}},
        {u"", kWynEncodingUTF16LittleEndian, {}},
    };
    for (const Case& c : cases) {
        const std::string bytes = utf16(c.text, c.encoding == kWynEncodingUTF16BigEndian);
        // One strike more than there are units, each filled with 9. The extra one stays 9 unless
        // the call writes past its end, and it also gives the empty text a valid buffer.
        std::vector<_t_WynStrike> strikes(c.text.size() + 1, _t_WynStrike{9, 9, 9, 9});
        int32_t count = -1;
        // The length passed is that of the bytes, twice the number of units.
        ASSERT_EQ(Zyg::WynGetGlyphIDs(dejaVu, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      Zyg::WynGetPreDefinedEncoding(c.encoding), 0, strikes.data(), &count),
                  kWynStatusOK);
        // The count goes by units, not by glyphs drawn: "a", a surrogate pair and "b" make 4. A
        // caller can thus match strikes to text positions by index.
        ASSERT_EQ(count, static_cast<int32_t>(c.glyphs.size()));
        for (size_t i = 0; i < c.glyphs.size(); ++i)
            EXPECT_EQ(strikes[i].glyphID, c.glyphs[i]) << i;
        EXPECT_EQ(strikes[c.glyphs.size()].glyphID, 9) << "nothing written past the units";
    }

    // The glyph that stands for none measures nothing, draws nothing and
    // does not kern.
    WynFontInst* sized = instance(dejaVu, 1000);
    // The sevens show that the zeros expected below are really written.
    int32_t advanceX = 7, advanceY = 7, box[4] = {7, 7, 7, 7};
    // This id is accepted and answers 1, unlike an id the font does not have, which answers 0.
    // Code that walks over strikes can therefore measure each of them without a special case.
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(sized, kWynNoGlyph, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    EXPECT_EQ(std::vector<int32_t>({advanceX, advanceY, box[0], box[1], box[2], box[3]}),
              std::vector<int32_t>(6, 0));
    int32_t pair[2] = {reference.glyph('A'), kWynNoGlyph};
    int32_t x = 7, y = 7;
    // A followed by the empty glyph does not kern, so the second half of a surrogate pair cannot
    // bring in a distance of its own.
    EXPECT_EQ(Zyg::WynGet1Kern(sized, pair, 2, &x, &y), 0);
    Zyg::WynDeleteFontInstance(sized);
    // Each callback of the sink adds one to this counter through the client pointer. The lambdas
    // capture nothing, which lets them convert to the plain function pointers the sink holds.
    int calls = 0;
    _t_ZygGlyphPathSink counting = {&calls,
                                    [](void* c, float, float) { ++*static_cast<int*>(c); },
                                    [](void* c, float, float) { ++*static_cast<int*>(c); },
                                    [](void* c, float, float, float, float) { ++*static_cast<int*>(c); },
                                    [](void* c, float, float, float, float, float, float) { ++*static_cast<int*>(c); },
                                    [](void* c) { ++*static_cast<int*>(c); }};
    // The answer is 1, success, although no callback is made: an empty outline is not a failure.
    EXPECT_EQ(Zyg::WynGetZygFontServer()->glyphOutline(dejaVu, nullptr, 0, kWynNoGlyph, &counting), 1);
    EXPECT_EQ(calls, 0);

    // The font has an A, so the failure below is not about a missing glyph.
    EXPECT_NE(reference.glyph('A'), 0);
    _t_WynStrike strike;
    int32_t count = 0;
    // With a null encoding the bytes have no meaning, and the call has to refuse them instead of
    // assuming one.
    EXPECT_NE(Zyg::WynGetGlyphIDs(dejaVu, "A", 1, nullptr, 0, &strike, &count), kWynStatusOK);
    // A number that is none of the predefined encodings answers null, the very value the call
    // above refuses.
    EXPECT_EQ(Zyg::WynGetPreDefinedEncoding(3), nullptr);
}

// Font files store numbers with the highest byte first. Widening to uint32_t before shifting keeps
// a top byte of 0x80 or more out of the sign bit of an int, and at() throws for an offset past the
// end instead of reading there.
uint32_t bigEndian32(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes.at(at)) << 24 | uint32_t(bytes.at(at + 1)) << 16 | uint32_t(bytes.at(at + 2)) << 8 |
           bytes.at(at + 3);
}

uint16_t bigEndian16(const std::vector<unsigned char>& bytes, size_t at)
{
    // The bytes are promoted to int, in which a value of at most 0xFFFF fits, so no widening is
    // needed here.
    return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

// Renames a feature of a font's glyph substitutions; false when the font
// has no such feature.
bool renameSubstitutionFeature(std::vector<unsigned char>& font, const char* from, const char* to)
{
    // The font file's directory: the number of tables stands at byte 4, and the records start at
    // byte 12 with 16 bytes each, holding tag, checksum, offset and length.
    const uint16_t tables = bigEndian16(font, 4);
    for (size_t record = 12; record < 12 + 16u * tables; record += 16) {
        if (std::memcmp(&font.at(record), "GSUB", 4) != 0)
            continue;
        // The offset of GSUB stands 8 bytes into its record. In GSUB itself, byte 6 holds the
        // offset of the feature list, counted from the start of GSUB, so the two are added.
        const size_t features = bigEndian32(font, record + 8) + bigEndian16(font, bigEndian32(font, record + 8) + 6);
        bool renamed = false;
        for (size_t i = 0; i < bigEndian16(font, features); ++i) {
            // The list starts with a 2-byte count, followed by records of 6 bytes, a 4-letter tag
            // and a 2-byte offset. Record 2, for example, is at features + 14.
            unsigned char* tag = &font.at(features + 2 + 6 * i);
            if (std::memcmp(tag, from, 4) == 0) {
                // The tags have the same length, so the bytes are overwritten in place and no
                // offset in the font moves. The loop goes on because a feature may be listed more
                // than once, for different scripts.
                std::memcpy(tag, to, 4);
                renamed = true;
            }
        }
        return renamed;
    }
    return false;
}

TEST_F(FontEngineTest, VerticalIdsAreTheVerticalFormsOfTheLayoutTables)
{
    // Liberation Sans has no vertical forms; its superscript forms, given
    // the feature name of vertical forms, stand in for them.
    const std::vector<unsigned char> liberation = fileBytes("LiberationSans-Regular.ttf");
    const ReferenceFace reference("LiberationSans-Regular.ttf");
    const int32_t four = reference.glyph('4'), a = reference.glyph('A');
    // The id is not known beforehand: HarfBuzz is asked below which glyph the superscript feature
    // puts in place of 4.
    int32_t superscriptFour = 0;
    {
        // The blob refers to the vector's bytes without copying them, so the vector has to stay
        // unchanged until the blob is destroyed at the end of this block.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(liberation.data()),
                                         static_cast<unsigned>(liberation.size()), HB_MEMORY_MODE_READONLY,
                                         nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_font_t* shaper = hb_font_create(face);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, "4", -1, 0, -1);
        // Shaping needs a script, a direction and a language; they are worked out from the text in
        // the buffer.
        hb_buffer_guess_segment_properties(buffer);
        // The feature is switched on with the value 1 for the whole text, from 0 to the largest
        // index.
        const hb_feature_t superscripts = {HB_TAG('s', 'u', 'p', 's'), 1, 0, ~0u};
        hb_shape(shaper, buffer, &superscripts, 1);
        // After shaping, the field called codepoint holds a glyph id and no longer a character.
        superscriptFour = static_cast<int32_t>(hb_buffer_get_glyph_infos(buffer, nullptr)[0].codepoint);
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    // If the font had no superscript 4, shaping would return the plain glyph, and the cases below
    // could not tell the two forms apart.
    ASSERT_NE(superscriptFour, four);
    ASSERT_NE(superscriptFour, 0);

    // The feature is renamed in a copy, so the original bytes stay as they were read.
    std::vector<unsigned char> vertical = liberation;
    ASSERT_TRUE(renameSubstitutionFeature(vertical, "sups", "vert"));
    TestStream stream(vertical, static_cast<int32_t>(vertical.size()));
    WynFontDict* withVerticalForms = Zyg::WynNewFont(m_context, &stream.stream, 0);
    ASSERT_NE(withVerticalForms, nullptr);

    struct Case {
        WynFontDict* font;
        // Passed on to the call: 1 asks for the vertical forms, 0 for the usual glyphs.
        int32_t verticalIds;
        std::vector<int32_t> glyphs;
    };
    const Case cases[] = {
        {withVerticalForms, 1, {superscriptFour, a, 0, kWynNoGlyph}},
        {withVerticalForms, 0, {four, a, 0, kWynNoGlyph}},
        // A font without vertical forms keeps its glyphs.
        {font("LiberationSans"), 1, {four, a, 0, kWynNoGlyph}},
    };
    // Four units: 4, which has a replacement, A, which has none, and a surrogate pair the font
    // lacks. The pair checks that asking for vertical forms leaves the missing glyph and the empty
    // one as they are.
    const std::string bytes = utf16(u"4A\U000F0000");
    for (const Case& c : cases) {
        std::vector<_t_WynStrike> strikes(4);
        int32_t count = 0;
        ASSERT_EQ(Zyg::WynGetGlyphIDs(c.font, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      Zyg::WynGetPreDefinedEncoding(kWynEncodingUTF16HostOrder), c.verticalIds,
                                      strikes.data(), &count),
                  kWynStatusOK);
        ASSERT_EQ(count, 4);
        std::vector<int32_t> glyphs;
        for (const _t_WynStrike& strike : strikes)
            glyphs.push_back(strike.glyphID);
        EXPECT_EQ(glyphs, c.glyphs) << c.verticalIds;
    }
    // A font made from a stream belongs to the test, unlike those found by name, and is deleted
    // here.
    Zyg::WynDeleteFont(m_context, withVerticalForms);
}

TEST_F(FontEngineTest, InstancesMeasureGlyphsAtTheirMatrix)
{
    WynFontDict* dejaVu = font("DejaVuSans");
    // Both instances map one em to 1000 units and differ just in the writing direction.
    WynFontInst* horizontal = instance(dejaVu, 1000);
    WynFontInst* vertical = instance(dejaVu, 1000, true);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);

    const ReferenceFace reference("DejaVuSans.ttf");
    const int32_t a = reference.glyph('A');
    // Without scaling, FreeType gives the metrics in whole font units, so the expected values
    // carry no rounding of their own.
    FT_Load_Glyph(reference.face(), static_cast<FT_UInt>(a), FT_LOAD_NO_SCALE);
    // A reference into the face's glyph slot. Loading another glyph into this face would change
    // the values behind it.
    const FT_Glyph_Metrics& expected = reference.face()->glyph->metrics;
    // What one font unit becomes in the answers: 1000 / 2048 * 65536 = 32000.
    const double scale = 1000 / 2048.0 * kFixed;

    int32_t advanceX = 0, advanceY = 0, box[4] = {};
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(horizontal, a, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    EXPECT_NEAR(advanceX, expected.horiAdvance * scale, 1);
    EXPECT_EQ(advanceY, 0);
    // The box is left, top, right, bottom with y down. FreeType measures the top upwards from the
    // baseline, so it is negated here, and the bottom is the height less that distance.
    EXPECT_NEAR(box[0], expected.horiBearingX * scale, 1);
    EXPECT_NEAR(box[1], -expected.horiBearingY * scale, 1);
    EXPECT_NEAR(box[2], (expected.horiBearingX + expected.width) * scale, 1);
    EXPECT_NEAR(box[3], (expected.height - expected.horiBearingY) * scale, 1);

    // Vertical text advances downwards, and measures from the glyph's
    // vertical origin: the middle of its advance, at the typographic
    // ascender (1556 in DejaVu Sans), where its vertical advance starts.
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(vertical, a, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    EXPECT_EQ(advanceX, 0);
    EXPECT_NEAR(advanceY, expected.vertAdvance * scale, 1);
    // The font's vertical advance is its typographic ascender plus the depth below the baseline,
    // 1556 + 492 = 2048, one em. This confirms the 1556 used for the box below.
    EXPECT_EQ(expected.vertAdvance, 1556 + 492);
    // Relative to the vertical origin the glyph lies half its advance further left, so half the
    // advance is taken off both its left and its right edge.
    EXPECT_NEAR(box[0], (expected.horiBearingX - expected.horiAdvance / 2.0) * scale, 1);
    // The origin is 1556 units above the baseline. With y down, the glyph's top is therefore 1556
    // less its height above the baseline.
    EXPECT_NEAR(box[1], (1556 - expected.horiBearingY) * scale, 1);
    EXPECT_NEAR(box[2], (expected.horiBearingX + expected.width - expected.horiAdvance / 2.0) * scale, 1);
    EXPECT_NEAR(box[3], (1556 - expected.horiBearingY + expected.height) * scale, 1);

    // A rotated and mirrored matrix carries the advance with it.
    int32_t turned[4] = {0, 1000 * 65536, 1000 * 65536, 0};
    // This matrix swaps the axes, so the horizontal advance comes out as y. The encoding may be
    // null because just metrics are asked of this instance.
    WynFontInst* rotated = Zyg::WynCreateFontInstance(dejaVu, turned, nullptr, nullptr, 0);
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(rotated, a, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    EXPECT_EQ(advanceX, 0);
    EXPECT_NEAR(advanceY, expected.horiAdvance * scale, 1);

    // An id far beyond the font's glyphs, and a negative one other than the empty glyph's, are
    // refused with 0.
    EXPECT_EQ(Zyg::WynGet1GlyphMetrics(horizontal, 1 << 20, &advanceX, &advanceY, box, nullptr, nullptr), 0);
    EXPECT_EQ(Zyg::WynGet1GlyphMetrics(horizontal, -2, &advanceX, &advanceY, box, nullptr, nullptr), 0);

    int32_t glyph = -1;
    // The two bytes are low byte first, as utf16 writes them, while the instance reads the host's
    // order, so this holds on a little-endian host.
    EXPECT_EQ(Zyg::WynGet1GlyphID(horizontal, utf16(u"x").data(), 2, &glyph), 1);
    EXPECT_EQ(glyph, reference.glyph('x'));
    // The font has no glyph for U+0378. The call answers 0 and still writes the id 0, replacing
    // the one found before.
    EXPECT_EQ(Zyg::WynGet1GlyphID(horizontal, utf16(u"\u0378").data(), 2, &glyph), 0);
    EXPECT_EQ(glyph, 0);
    // Four bytes are two characters, and this call takes exactly one.
    EXPECT_EQ(Zyg::WynGet1GlyphID(horizontal, utf16(u"xy").data(), 4, &glyph), 0);

    for (WynFontInst* each : {horizontal, vertical, rotated})
        Zyg::WynDeleteFontInstance(each);
}

TEST_F(FontEngineTest, ValuesBeyondTheFixedRangeSaturate)
{
    // The per-ten-thousand sign is wider than an em: at 32767 units per em
    // its advance and box pass what 16.16 holds, on either side.
    WynFontDict* dejaVu = font("DejaVuSans");
    const ReferenceFace reference("DejaVuSans.ttf");
    // This character is chosen for its width; its advance has to be more than one em for the
    // overflow below to happen.
    const int32_t wide = reference.glyph(0x2031);
    ASSERT_NE(wide, 0);
    int32_t advanceX = 0, advanceY = 0, box[4] = {};
    // 32767 is the largest whole number 16.16 can hold in 32 bits, so at this scale anything wider
    // than one em is out of range.
    WynFontInst* huge = instance(dejaVu, 32767);
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(huge, wide, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    // The value stops at the limit. Wrapping around would have made a very wide advance negative.
    EXPECT_EQ(advanceX, INT32_MAX);
    EXPECT_EQ(box[2], INT32_MAX);
    // The glyph is less than an em high, so its top edge still fits; each number is limited on its
    // own.
    EXPECT_GT(box[1], INT32_MIN);
    // Negating x sends the advance to the left, towards the lower limit. The product -32767 *
    // 65536 itself still fits an int.
    int32_t mirrored[4] = {-32767 * 65536, 0, 0, 32767 * 65536};
    WynFontInst* flipped = Zyg::WynCreateFontInstance(dejaVu, mirrored, nullptr, nullptr, 0);
    ASSERT_EQ(Zyg::WynGet1GlyphMetrics(flipped, wide, &advanceX, &advanceY, box, nullptr, nullptr), 1);
    EXPECT_EQ(advanceX, INT32_MIN);
    // Mirrored, the glyph's right edge becomes the left one, so it is now the first number of the
    // box that passes the limit.
    EXPECT_EQ(box[0], INT32_MIN);
    Zyg::WynDeleteFontInstance(huge);
    Zyg::WynDeleteFontInstance(flipped);
}

TEST_F(FontEngineTest, PairsKernFromTheKernTableOrFromTheLayoutTables)
{
    // DejaVu Sans has a kern table.
    const ReferenceFace dejaVuReference("DejaVuSans.ttf");
    WynFontInst* dejaVu = instance(font("DejaVuSans"), 1000);
    ASSERT_EQ(Zyg::WynHasKerningTable(dejaVu), 1);
    int32_t pair[2] = {dejaVuReference.glyph('A'), dejaVuReference.glyph('V')};
    int32_t x = 0, y = 0;
    ASSERT_EQ(Zyg::WynGet1Kern(dejaVu, pair, 2, &x, &y), 1);
    // The table moves V 131 font units closer to A. At 1000 units to the em that is about -63.96.
    EXPECT_NEAR(x, -131 / 2048.0 * 1000 * kFixed, 1);
    EXPECT_EQ(y, 0);
    // A pair without an entry answers 0 and also sets x to 0, clearing the distance found for AV.
    int32_t plain[2] = {dejaVuReference.glyph('x'), dejaVuReference.glyph('x')};
    EXPECT_EQ(Zyg::WynGet1Kern(dejaVu, plain, 2, &x, &y), 0);
    EXPECT_EQ(x, 0);

    // Liberation Sans with its kern table hidden kerns only in its layout
    // tables: the answer matches what shaping "AV" with and without
    // kerning gives.
    std::vector<unsigned char> liberation = fileBytes("LiberationSans-Regular.ttf");
    // Captures the font's bytes by reference, so what it measures depends on when it is called: it
    // has to run before the kern table is renamed below.
    auto shapedKerningOfAV = [&] {
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(liberation.data()),
                                         static_cast<unsigned>(liberation.size()), HB_MEMORY_MODE_READONLY,
                                         nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_font_t* shaper = hb_font_create(face);
        int32_t advances[2] = {};
        // Shapes the text twice, with kerning off and then on; the value of the switch is also the
        // index of its result.
        for (unsigned kerning : {0u, 1u}) {
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf8(buffer, "AV", -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            const hb_feature_t feature = {HB_TAG('k', 'e', 'r', 'n'), kerning, 0, ~0u};
            hb_shape(shaper, buffer, &feature, 1);
            // Kerning a pair changes the advance of its first glyph, so the A alone carries the
            // difference.
            advances[kerning] = hb_buffer_get_glyph_positions(buffer, nullptr)[0].x_advance;
            hb_buffer_destroy(buffer);
        }
        hb_font_destroy(shaper);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        // HarfBuzz measures in font units unless told otherwise, 2048 to the em here, so dividing
        // the difference gives ems.
        return (advances[1] - advances[0]) / 2048.0;
    };
    const double expected = shapedKerningOfAV();
    // If shaping found no kerning, the comparison below would be satisfied by 0 and would prove
    // nothing.
    ASSERT_LT(expected, 0);
    // Renaming the table keeps the directory in tag order.
    const std::string directory(liberation.begin(), liberation.begin() + 12 + 16 * 32);
    // The search runs over the directory's bytes alone. Over the whole font it might meet the same
    // four letters in other data.
    const size_t kern = directory.find("kern");
    ASSERT_NE(kern, std::string::npos);
    // The tag becomes "kerj", which no reader looks for. The table's data and its place in the
    // file stay as they are.
    liberation[kern + 3] = 'j';
    TestStream stream(liberation, static_cast<int32_t>(liberation.size()));
    WynFontDict* layoutOnly = Zyg::WynNewFont(m_context, &stream.stream, 0);
    ASSERT_NE(layoutOnly, nullptr);
    WynFontInst* layoutKerned = instance(layoutOnly, 1000);
    const ReferenceFace liberationReference("LiberationSans-Regular.ttf");
    // Despite its name, the call answers 1 for a font whose kerning is in the layout tables alone.
    ASSERT_EQ(Zyg::WynHasKerningTable(layoutKerned), 1);
    int32_t layoutPair[2] = {liberationReference.glyph('A'), liberationReference.glyph('V')};
    ASSERT_EQ(Zyg::WynGet1Kern(layoutKerned, layoutPair, 2, &x, &y), 1);
    EXPECT_NEAR(x, expected * 1000 * kFixed, 1);
    int32_t layoutPlain[2] = {liberationReference.glyph('x'), liberationReference.glyph('x')};
    EXPECT_EQ(Zyg::WynGet1Kern(layoutKerned, layoutPlain, 2, &x, &y), 0);

    // Cantarell does not kern at all.
    WynFontInst* cantarell = instance(font("Cantarell-Regular"), 1000);
    EXPECT_EQ(Zyg::WynHasKerningTable(cantarell), 0);

    // Vertical text does not kern.
    WynFontInst* vertical = instance(font("DejaVuSans"), 1000, true);
    EXPECT_EQ(Zyg::WynHasKerningTable(vertical), 0);
    // The same pair kerns by about -64 in the horizontal instance above, so the refusal comes from
    // the writing direction.
    EXPECT_EQ(Zyg::WynGet1Kern(vertical, pair, 2, &x, &y), 0);
    // A pair needs two glyphs.
    EXPECT_EQ(Zyg::WynGet1Kern(dejaVu, pair, 1, &x, &y), 0);

    for (WynFontInst* each : {dejaVu, layoutKerned, cantarell, vertical})
        Zyg::WynDeleteFontInstance(each);
    // The downloaded font goes last, after the loop has deleted the instance made from it.
    Zyg::WynDeleteFont(m_context, layoutOnly);
}

TEST_F(FontEngineTest, BaselinesComeFromTheAscenderAndDescenderWithoutABaseTable)
{
    WynFontDict* dejaVu = font("DejaVuSans");
    // One em is 10 units here, so the distances expected below are ten times those in ems.
    int32_t matrix[4] = {10 * 65536, 0, 0, 10 * 65536};
    struct Case {
        WynBaseline from, to;
        // 0 asks for the shift along a horizontal line of text, 1 for the one across a vertical
        // line.
        int32_t across;
        double x, y;  // in units of the matrix
    };
    // The ascender is 1901 and the descender 483 units. The top is therefore at 10 * 1901 / 2048 =
    // 9.28, and the centre lies halfway between the edges, (1901 - 483) / 2 = 709 units or 3.46.
    // From bottom to top it is the full 2384 units, 11.64. Across a vertical line the edges lie
    // half the height, 1192 units, to either side. A from of 0 stands for the roman baseline,
    // since going from it to roman gives 0.
    const Case cases[] = {
        {0, kWynBaselineTop, 0, 0, 10 * 1901 / 2048.0},
        {0, kWynBaselineBottom, 0, 0, -10 * 483 / 2048.0},
        {0, kWynBaselineCenter, 0, 0, 10 * (1901 - 483) / 4096.0},
        {0, kWynBaselineRoman, 0, 0, 0},
        {kWynBaselineBottom, kWynBaselineTop, 0, 0, 10 * 2384 / 2048.0},
        // Across a vertical line, from the glyphs' vertical origin: the
        // line runs through the middle of glyphs turned across it, whose
        // alphabetic baseline lies to its left.
        {0, kWynBaselineTop, 1, 10 * (1901 + 483) / 4096.0, 0},
        {0, kWynBaselineBottom, 1, -10 * (1901 + 483) / 4096.0, 0},
        {0, kWynBaselineCenter, 1, 0, 0},
        {0, kWynBaselineRoman, 1, -10 * (1901 - 483) / 4096.0, 0},
    };
    for (const Case& c : cases) {
        // Both numbers start at 7, so each case also shows that the coordinate that does not move
        // is written as 0.
        int32_t point[2] = {7, 7};
        ASSERT_EQ(Zyg::WynTranslateBaseline(dejaVu, nullptr, 0, point, 1, matrix, c.from, c.to, c.across), 1);
        // Two units of 1/65536 are allowed, because the result passes through more than one
        // rounding.
        EXPECT_NEAR(point[0], c.x * kFixed, 2) << c.to;
        EXPECT_NEAR(point[1], c.y * kFixed, 2) << c.to;
    }
    int32_t point[2];
    // 9 is no baseline the call knows, and a null point leaves it nowhere to write; both answer 0.
    EXPECT_EQ(Zyg::WynTranslateBaseline(dejaVu, nullptr, 0, point, 1, matrix, 0, 9, 0), 0);
    EXPECT_EQ(Zyg::WynTranslateBaseline(dejaVu, nullptr, 0, nullptr, 1, matrix, 0, kWynBaselineTop, 0), 0);
}

TEST_F(FontEngineTest, AFontFromAStreamIsReadWholeAndBadBytesGiveNoFont)
{
    const std::vector<unsigned char> cantarell = fileBytes("Cantarell-Regular.otf");
    // A missing file would give an empty vector. This check also covers the 1000 bytes taken from
    // the front further down.
    ASSERT_GT(cantarell.size(), 1000u);
    const int32_t length = static_cast<int32_t>(cantarell.size());

    TestStream whole(cantarell, length);
    WynFontDict* downloaded = Zyg::WynNewFont(m_context, &whole.stream, 0);
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(text(downloaded, "fontname"), "Cantarell-Regular");
    EXPECT_EQ(text(downloaded, "familyname"), "Cantarell");
    // Using an instance shows that the font works, not just that its names could be read.
    WynFontInst* sized = instance(downloaded, 12);
    int32_t glyph = 0;
    EXPECT_EQ(Zyg::WynGet1GlyphID(sized, utf16(u"A").data(), 2, &glyph), 1);
    // The instance is deleted before the font it was made from.
    Zyg::WynDeleteFontInstance(sized);
    Zyg::WynDeleteFont(m_context, downloaded);

    std::vector<unsigned char> noise(4096);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(27);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    // A font cut off early: its first bytes are those of a real font, but the tables the directory
    // names are missing.
    const std::vector<unsigned char> head(cantarell.begin(), cantarell.begin() + 1000);
    struct Case {
        const char* what;
        const std::vector<unsigned char>* bytes;
        int32_t length;
        // Whether the engine has to ask for bytes before it can refuse the font.
        bool readsAnything;
    };
    // A length of 0 or less, or one above 32 MiB, is refused from the number alone, without a
    // read. A length one byte too long looks plausible and is found out when the stream gives less
    // than it promised. The case just over the limit needs no such amount of memory, since it is
    // the length that is made up.
    const Case cases[] = {
        {"the first 1000 bytes", &head, 1000, true},
        {"random bytes", &noise, 4096, true},
        {"length -1", &cantarell, -1, false},
        {"length 0", &cantarell, 0, false},
        {"more than 32 MiB", &cantarell, 32 * 1024 * 1024 + 1, false},
        {"a length the stream cannot give", &cantarell, length + 1, true},
    };
    for (const Case& c : cases) {
        TestStream stream(*c.bytes, c.length);
        EXPECT_EQ(Zyg::WynNewFont(m_context, &stream.stream, 0), nullptr) << c.what;
        // Comparing with readsAnything separates the two kinds of refusal, which both answer null.
        EXPECT_EQ(stream.reads > 0, c.readsAnything) << c.what;
    }
    EXPECT_EQ(Zyg::WynNewFont(m_context, nullptr, 0), nullptr);
}

// Collects a glyph outline as text.
struct OutlineText {
    std::string path;
    // The sink's callbacks get their client as a void pointer; this turns it back into the
    // collector.
    static OutlineText& of(void* client) { return *static_cast<OutlineText*>(client); }
    // Coordinates arrive in ems and are written as whole font units of a 2048-unit em, so paths
    // can be compared as text: "M" with 0.5 and -0.25 becomes "M 1024 -512;". Rounding hides
    // differences of less than half a unit.
    void add(const char* op, std::initializer_list<float> numbers)
    {
        path += op;
        for (float n : numbers)
            path += " " + std::to_string(static_cast<int>(std::lround(n * 2048)));
        path += ";";
    }
    // The sink keeps the address of this object, so the collector has to stay where it is for as
    // long as the sink is used.
    _t_ZygGlyphPathSink sink()
    {
        return {this,
                [](void* c, float x, float y) { of(c).add("M", {x, y}); },
                [](void* c, float x, float y) { of(c).add("L", {x, y}); },
                [](void* c, float x1, float y1, float x, float y) { of(c).add("Q", {x1, y1, x, y}); },
                [](void* c, float x1, float y1, float x2, float y2, float x, float y) {
                    of(c).add("C", {x1, y1, x2, y2, x, y});
                },
                [](void* c) { of(c).add("Z", {}); }};
    }
};

TEST_F(FontEngineTest, TheFontServerGivesOutlinesInEms)
{
    ZygFontServer* server = Zyg::WynGetZygFontServer();
    ASSERT_NE(server, nullptr);
    // More than a version check: the vertical origin is reached further down by casting the server
    // to its second form, which is valid just for a server of this version.
    ASSERT_EQ(server->version, kZygFontServerVersion2);

    // DejaVu Sans's I is one rectangle; the outline is in ems (printed
    // here in font units), y up.
    const ReferenceFace reference("DejaVuSans.ttf");
    FT_Load_Glyph(reference.face(), static_cast<FT_UInt>(reference.glyph('I')), FT_LOAD_NO_SCALE);
    FT_BBox box;
    FT_Outline_Get_CBox(&reference.face()->glyph->outline, &box);
    OutlineText outline;
    const _t_ZygGlyphPathSink sink = outline.sink();
    // Null and 0 mean that no design position is given; this font has no axes.
    ASSERT_EQ(server->glyphOutline(font("DejaVuSans"), nullptr, 0, reference.glyph('I'), &sink), 1);
    const std::string left = std::to_string(box.xMin), right = std::to_string(box.xMax);
    const std::string bottom = std::to_string(box.yMin), top = std::to_string(box.yMax);
    EXPECT_EQ(outline.path.substr(0, 1), "M");
    EXPECT_EQ(outline.path.back(), ';');
    // The corners are looked for in the text, so neither the starting corner nor the direction of
    // the outline matters. The top is positive, unlike in the metrics, which have y down.
    EXPECT_NE(outline.path.find(left + " " + top), std::string::npos) << outline.path;
    EXPECT_NE(outline.path.find(right + " " + bottom), std::string::npos) << outline.path;
    // The contour has to be closed explicitly, with a callback of its own.
    EXPECT_EQ(outline.path.substr(outline.path.size() - 2), "Z;");

    // Cantarell's outlines are cubic; a space has none.
    OutlineText cubic;
    const _t_ZygGlyphPathSink cubicSink = cubic.sink();
    const ReferenceFace cantarell("Cantarell-Regular.otf");
    ASSERT_EQ(server->glyphOutline(font("Cantarell-Regular"), nullptr, 0, cantarell.glyph('O'), &cubicSink), 1);
    // The curves are passed on as they are in the font, cubic, and not turned into quadratic ones.
    EXPECT_NE(cubic.path.find('C'), std::string::npos);
    EXPECT_EQ(cubic.path.find('Q'), std::string::npos);
    OutlineText space;
    const _t_ZygGlyphPathSink spaceSink = space.sink();
    // A space succeeds with an empty path, while the id beyond the font below fails with 0. A
    // caller has to look at the result, not at the path, to tell these apart.
    EXPECT_EQ(server->glyphOutline(font("DejaVuSans"), nullptr, 0, reference.glyph(' '), &spaceSink), 1);
    EXPECT_EQ(space.path, "");
    EXPECT_EQ(server->glyphOutline(font("DejaVuSans"), nullptr, 0, 1 << 20, &spaceSink), 0);

    // A glyph's vertical origin: the middle of its advance at the
    // typographic ascender.
    const auto* second = reinterpret_cast<ZygFontServer2*>(server);
    float x = 7, y = 7;
    // The slot is loaded again with I, so that the advance read below is that of this glyph.
    FT_Load_Glyph(reference.face(), static_cast<FT_UInt>(reference.glyph('I')), FT_LOAD_NO_SCALE);
    ASSERT_EQ(second->glyphVerticalOrigin(font("DejaVuSans"), nullptr, 0, reference.glyph('I'), &x, &y), 1);
    EXPECT_NEAR(x, reference.face()->glyph->metrics.horiAdvance / 2.0 / 2048, 1e-6);
    // The typographic ascender in ems, about 0.76, with y up as in the outlines.
    EXPECT_NEAR(y, 1556 / 2048.0, 1e-6);
    EXPECT_EQ(second->glyphVerticalOrigin(font("DejaVuSans"), nullptr, 0, 1 << 20, &x, &y), 0);
}

TEST_F(FontEngineTest, FauxFontsMeasureAndDrawTheirGlyphsEmboldenedOrSlanted)
{
    // Boxes and advances of I, in font units (both fonts have 2048 to the
    // em).
    struct Measure {
        double advance;
        double box[4];
    };
    // At 2048 units to the em one unit of the instance is one font unit, so dividing by kFixed
    // gives sizes that can be compared with the font's own numbers. The character is narrowed to
    // one UTF-16 unit and has to lie in the basic plane.
    auto measure = [&](const char* name, uint32_t character) {
        WynFontInst* sized = instance(font(name), 2048);
        int32_t glyph = 0, advance = 0, advanceY = 0, box[4] = {};
        EXPECT_EQ(Zyg::WynGet1GlyphID(sized, utf16(std::u16string(1, char16_t(character))).data(), 2, &glyph), 1);
        EXPECT_EQ(Zyg::WynGet1GlyphMetrics(sized, glyph, &advance, &advanceY, box, nullptr, nullptr), 1) << name;
        Zyg::WynDeleteFontInstance(sized);
        return Measure{advance / kFixed, {box[0] / kFixed, box[1] / kFixed, box[2] / kFixed, box[3] / kFixed}};
    };

    // I is a rectangle: slanted, its top moves right by 0.2078 of its
    // height above the baseline; the advance stays.
    const Measure upright = measure("DejaVuSans", 'I'), slanted = measure("DejaVuSans-Oblique", 'I');
    // The box has y down, so the height above the baseline is its negated top.
    const double top = -upright.box[1];
    // The letter has to be tall for the slant to be seen clearly; a top of 0 would make the check
    // of the right edge trivial.
    ASSERT_GT(top, 1000);
    EXPECT_NEAR(slanted.advance, upright.advance, 0.01);
    // The lower left corner stands on the baseline, where slanting moves nothing, and it remains
    // the leftmost point.
    EXPECT_NEAR(slanted.box[0], upright.box[0], 1);
    EXPECT_NEAR(slanted.box[1], upright.box[1], 1);
    // The top right corner moves by 0.2078 of its height; at 1000 units that would be 207.8.
    EXPECT_NEAR(slanted.box[2], upright.box[2] + 0.2078 * top, 1);

    // Its outline is slanted the same way: the top right corner is where
    // the box says.
    const ReferenceFace reference("DejaVuSans.ttf");
    OutlineText outline;
    const _t_ZygGlyphPathSink sink = outline.sink();
    ASSERT_EQ(Zyg::WynGetZygFontServer()->glyphOutline(font("DejaVuSans-Oblique"), nullptr, 0,
                                                        reference.glyph('I'), &sink),
              1);
    // Rounded in the same way as OutlineText rounds, so that the corner can be found in the path's
    // text.
    const std::string topRight =
        std::to_string(std::lround(slanted.box[2])) + " " + std::to_string(std::lround(top));
    EXPECT_NE(outline.path.find(topRight), std::string::npos) << outline.path << " " << topRight;

    // Emboldened, strokes thicken by a 24th of the em and the advance grows
    // by as much.
    const Measure regular = measure("LiberationSans", 'I'), bold = measure("LiberationSans-Bold", 'I');
    // 2048 / 24 is 85.33, so the strokes thicken by 85 whole units.
    const double strength = std::lround(2048 / 24.0);
    EXPECT_NEAR(bold.advance, regular.advance + strength, 0.01);
    // The box grows by the same amount in width and in height. It is allowed two units of
    // difference because its edges are rounded one by one.
    EXPECT_NEAR(bold.box[2] - bold.box[0], regular.box[2] - regular.box[0] + strength, 2);
    EXPECT_NEAR(bold.box[3] - bold.box[1], regular.box[3] - regular.box[1] + strength, 2);
    OutlineText emboldened;
    const _t_ZygGlyphPathSink boldSink = emboldened.sink();
    const ReferenceFace liberation("LiberationSans-Regular.ttf");
    ASSERT_EQ(Zyg::WynGetZygFontServer()->glyphOutline(font("LiberationSans-Bold"), nullptr, 0,
                                                        liberation.glyph('I'), &boldSink),
              1);
    // The right edge of the measured box also appears in the outline, so metrics and drawing are
    // emboldened alike.
    EXPECT_NE(emboldened.path.find(std::to_string(std::lround(bold.box[2]))), std::string::npos);
}

// Appends the low size bytes of the value, the highest of them first: 0x1234 with size 2 adds 12
// and 34. Bits above that are dropped without notice, so the value has to fit.
void putBigEndian(std::vector<unsigned char>& bytes, uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// A font's bytes with more tables; the directory stays in tag order.
std::vector<unsigned char> withTables(const std::vector<unsigned char>& font,
                                      std::map<std::string, std::vector<unsigned char>> added)
{
    const uint16_t count = bigEndian16(font, 4);
    for (size_t record = 12; record < 12 + 16u * count; record += 16) {
        const size_t offset = bigEndian32(font, record + 8), length = bigEndian32(font, record + 12);
        // emplace keeps an entry that is already there, so a table the caller passes in wins over
        // the font's own table of the same tag. The map sorts by tag, which gives the order the
        // directory needs.
        added.emplace(std::string(&font.at(record), &font.at(record) + 4),
                      std::vector<unsigned char>(font.begin() + offset, font.begin() + offset + length));
    }
    // The first four bytes tell the kind of font and are kept.
    std::vector<unsigned char> result(font.begin(), font.begin() + 4);
    putBigEndian(result, static_cast<uint32_t>(added.size()), 2);
    for (int hint = 0; hint < 3; ++hint)
        putBigEndian(result, 0, 2);  // search hints, which readers work out themselves
    // The tables' data starts after the 12-byte header and 16 bytes for each table, so the number
    // of tables has to be final before the offsets are worked out.
    size_t offset = 12 + 16 * added.size();
    for (const auto& table : added) {
        result.insert(result.end(), table.first.begin(), table.first.end());
        putBigEndian(result, 0, 4);
        putBigEndian(result, static_cast<uint32_t>(offset), 4);
        // The record holds the true length, while the next offset is rounded up to a multiple of
        // 4: a table of 13 bytes takes up 16.
        putBigEndian(result, static_cast<uint32_t>(table.second.size()), 4);
        offset += (table.second.size() + 3) & ~size_t(3);
    }
    for (const auto& table : added) {
        result.insert(result.end(), table.second.begin(), table.second.end());
        // Padded exactly as the offsets above were counted. If the two roundings or the order of
        // the tables differed, the offsets would point into the wrong data.
        result.resize((result.size() + 3) & ~size_t(3));
    }
    return result;
}

// DejaVu Sans with a width axis from 75 % to 125 % of its normal width,
// normal by default, along which one glyph moves right: its outline and
// its advance by 1000 units at 125 %.
std::vector<unsigned char> withWidthAxis(const std::vector<unsigned char>& font, int32_t glyphCount,
                                         int32_t movingGlyph, int outlinePoints)
{
    std::vector<unsigned char> fvar;
    // The header of the axis table: version 1.0; the axes start at byte 16; one axis of 20 bytes;
    // no named instances, whose size would be 8 bytes.
    for (uint32_t value : {0x00010000u, 16u << 16 | 2u, 1u << 16 | 20u, 0u << 16 | 8u})
        putBigEndian(fvar, value, 4);
    fvar.insert(fvar.end(), {'w', 'd', 't', 'h'});
    // The lowest, normal and highest value in 16.16, so 75 is written as 75 * 65536. The middle
    // one is where the font looks as it did without the axis.
    for (uint32_t percent : {75u, 100u, 125u})
        putBigEndian(fvar, percent << 16, 4);
    // The axis has no flags, and its name would be entry 256 of the name table.
    putBigEndian(fvar, 0, 2);
    putBigEndian(fvar, 256, 2);

    // The glyph's variation: one tuple peaking at the widest, with x
    // deltas for its outline points and its advance point (the second of
    // the four phantom points) and no y deltas.
    const int points = outlinePoints + 4;
    std::vector<unsigned char> deltas = {0};  // every point
    // A run of 16-bit deltas: 0x40 marks the size, and the low six bits hold the number of values
    // less one. Eight points give 0x47. One run holds at most 64, so the outline may have no more
    // than 60 points.
    deltas.push_back(static_cast<unsigned char>(0x40 | (points - 1)));
    // The outline's points move by 1000, and so does the second phantom point. The first one, the
    // glyph's origin, stays, so the advance grows by the same 1000 the outline shifts.
    for (int point = 0; point < points; ++point)
        putBigEndian(deltas, point < outlinePoints || point == outlinePoints + 1 ? 1000 : 0, 2);
    // The y deltas as a run of zeros: 0x80 says that no values follow, so one byte covers all the
    // points.
    deltas.push_back(static_cast<unsigned char>(0x80 | (points - 1)));
    std::vector<unsigned char> variation;
    putBigEndian(variation, 1, 2);
    // The deltas start at byte 10, after 4 bytes of header and the 6 bytes of the single tuple
    // written next.
    putBigEndian(variation, 10, 2);
    putBigEndian(variation, static_cast<uint32_t>(deltas.size()), 2);
    // The two flags say that the tuple brings its own peak and its own list of points, so nothing
    // is looked up in shared data.
    putBigEndian(variation, 0x8000 | 0x2000, 2);
    // The peak is 1.0 in 2.14 fixed point, the widest end of the axis. On the narrow side of
    // normal the tuple therefore has no effect.
    putBigEndian(variation, 0x4000, 2);
    variation.insert(variation.end(), deltas.begin(), deltas.end());
    // An even length is needed because the offsets below are stored halved.
    variation.resize((variation.size() + 1) & ~size_t(1));

    std::vector<unsigned char> gvar;
    // The glyphs' data starts after the 20-byte header and one 2-byte offset for each glyph plus
    // one more, which marks the end of the last glyph.
    const uint32_t offsets = 20 + 2 * (static_cast<uint32_t>(glyphCount) + 1);
    for (uint32_t value : {0x00010000u, 1u << 16 | 0u})
        putBigEndian(gvar, value, 4);
    putBigEndian(gvar, offsets, 4);
    putBigEndian(gvar, static_cast<uint32_t>(glyphCount), 2);
    // Flags of 0 choose the short form of the offsets: 2 bytes each, holding half the real value.
    putBigEndian(gvar, 0, 2);
    putBigEndian(gvar, offsets, 4);
    // A glyph's data lies between its offset and the next one. Up to the moving glyph the offsets
    // are 0 and after it the full size, so that glyph alone has any. With glyph 2 of 4 moving they
    // are 0, 0, 0, n, n.
    for (int32_t glyph = 0; glyph <= glyphCount; ++glyph)
        putBigEndian(gvar, glyph > movingGlyph ? static_cast<uint32_t>(variation.size() / 2) : 0, 2);
    gvar.insert(gvar.end(), variation.begin(), variation.end());
    return withTables(font, {{"fvar", fvar}, {"gvar", gvar}});
}

// DejaVu Sans with the width axis along which its I moves (left loaded
// in the reference face).
std::vector<unsigned char> dejaVuWithWidthAxis(const ReferenceFace& reference)
{
    const int32_t i = reference.glyph('I');
    FT_Load_Glyph(reference.face(), static_cast<FT_UInt>(i), FT_LOAD_NO_SCALE);
    return withWidthAxis(fileBytes("DejaVuSans.ttf"), static_cast<int32_t>(reference.face()->num_glyphs), i,
                         reference.face()->glyph->outline.n_points);
}

TEST_F(FontEngineTest, AWidthAxisIsToldInWidthClassesAndTakenBackInThem)
{
    const ReferenceFace reference("DejaVuSans.ttf");
    const int32_t i = reference.glyph('I');
    const std::vector<unsigned char> bytes = dejaVuWithWidthAxis(reference);
    TestStream stream(bytes, static_cast<int32_t>(bytes.size()));
    WynFontDict* variable = Zyg::WynNewFont(m_context, &stream.stream, 0);
    ASSERT_NE(variable, nullptr);

    // 75 %, 100 % and 125 % are the width classes 3, 5 and 7.
    EXPECT_EQ(values<int32_t>(variable, "numdesignaxes", 1), std::vector<int32_t>{1});
    // The names are pointers handed out by the font, not copies, so they are read while the font
    // still exists.
    const std::vector<const char*> names = values<const char*>(variable, "designaxes", 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0], "Width");
    // The limits are a hundred times the width class, in 16.16: class 3 becomes 300 and class 7
    // becomes 700.
    EXPECT_EQ(values<int32_t>(variable, "designaxeslimits", 2), std::vector<int32_t>({300 << 16, 700 << 16}));
    EXPECT_EQ(values<int32_t>(variable, "defaultdesignvector", 1), std::vector<int32_t>{500 << 16});

    // I moves by 1000 units at 125 %; semi-expanded (600) is 112.5 %.
    struct Case {
        int32_t design;
        double moved;
    };
    const Case cases[] = {{300, 0}, {500, 0}, {600, 500}, {700, 1000}};
    // At 2048 units to the em the answers are in font units once divided by kFixed.
    int32_t matrix[4] = {2048 << 16, 0, 0, 2048 << 16};
    for (const Case& c : cases) {
        // An instance takes its design position in 16.16, while the font server further down takes
        // the same position as a plain float.
        int32_t design = c.design << 16;
        WynFontInst* sized = Zyg::WynCreateFontInstance(variable, matrix, &design, nullptr, 0);
        int32_t advance = 0, advanceY = 0, box[4] = {};
        ASSERT_EQ(Zyg::WynGet1GlyphMetrics(sized, i, &advance, &advanceY, box, nullptr, nullptr), 1);
        EXPECT_NEAR(advance / kFixed, reference.face()->glyph->metrics.horiAdvance + c.moved, 1) << c.design;
        EXPECT_NEAR(box[0] / kFixed, reference.face()->glyph->metrics.horiBearingX + c.moved, 1) << c.design;
        Zyg::WynDeleteFontInstance(sized);

        // The outline is read at the same width.
        OutlineText outline;
        const _t_ZygGlyphPathSink sink = outline.sink();
        const float designFloat = static_cast<float>(c.design);
        ASSERT_EQ(Zyg::WynGetZygFontServer()->glyphOutline(variable, &designFloat, 1, i, &sink), 1);
        const FT_Glyph_Metrics& metrics = reference.face()->glyph->metrics;
        // The height comes straight from the unvaried glyph, since the variation has no y deltas.
        const std::string topLeft =
            std::to_string(std::lround(metrics.horiBearingX + c.moved)) + " " + std::to_string(metrics.horiBearingY);
        EXPECT_NE(outline.path.find(topLeft), std::string::npos) << outline.path << " " << topLeft;
    }
    Zyg::WynDeleteFont(m_context, variable);
}

TEST_F(FontEngineTest, AnInstanceNameFindsTheInstalledVariableFont)
{
    // The width-axis DejaVu Sans, installed alone.
    const std::vector<unsigned char> bytes = dejaVuWithWidthAxis(ReferenceFace("DejaVuSans.ttf"));
    char folder[] = "/tmp/variable-font-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the configuration below makes the folder known.
    std::ofstream(std::string(folder) + "/DejaVuSansWidths.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        // Ends with the inner block, after the context has been deleted and before the folder is
        // removed.
        const graphicstest::ScopedFontConfiguration configuration({folder});
        void* context = Zyg::WynCreateFontContext();
        ASSERT_NE(context, nullptr);
        // Found by its plain PostScript name first; each instance name below has to lead to this
        // very object.
        WynFontDict* variable = Zyg::WynFindOrFauxFont(context, "DejaVuSans", nullptr, nullptr, nullptr);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(values<int32_t>(variable, "numdesignaxes", 1), std::vector<int32_t>{1});
        // As the font utilities name its instances: its PostScript name and
        // a number and an axis word per design axis.
        for (const char* name : {"DejaVuSans_600_wd", "DejaVuSans_700_wt", "dejavusans_400_wt_500_wd_12_xx",
                                 "DejaVuSans_-12_xx"}) {
            tagWynFindOrFauxStatus status{-1, -1, {0, 0}};
            // The numbers and axis words are not checked against the font's axes: a weight it does
            // not have, a negative number and an unknown word find it too.
            EXPECT_EQ(Zyg::WynFindOrFauxFont(context, name, nullptr, nullptr, &status), variable) << name;
            EXPECT_EQ(status.fauxed, 0) << name;
        }
        // Each of these breaks the pattern or names no font: a missing axis word, a missing
        // number, a missing or doubled underscore, an unknown font, an empty name.
        for (const char* name : {"DejaVuSans_600", "DejaVuSans_wd", "DejaVuSans600_wd", "DejaVuSans__600_wd",
                                 "NoSuchFont_600_wd", "_600_wd"})
            EXPECT_EQ(Zyg::WynFindOrFauxFont(context, name, nullptr, nullptr, nullptr), nullptr) << name;
        Zyg::WynDeleteFontContext(context);
    }
    std::filesystem::remove_all(folder);
    // A font without design axes has no instances.
    EXPECT_EQ(font("DejaVuSans_700_wt"), nullptr);
}

// These tests read and change the process-wide memory account, which is what their TearDown and
// the helpers below are for.
class FontMemoryTest : public StartedFontaneTest {
protected:
    void TearDown() override
    {
        // The budget is global and outlives the test, so one that was lowered would go on purging
        // faces in the tests that follow.
        gWynMemoryAccount.budget = SVGWynMemoryAccount::kInitialBudget;
        StartedFontaneTest::TearDown();
    }

    // Reading a metric opens the font's face.
    void use(const char* name) { ASSERT_EQ(values<int32_t>(font(name), "horizontalmetrics", 3).size(), 3u); }

    static void purgeAll()
    {
        // Each call purges one block; the loop ends with the first call that finds nothing more to
        // purge. What is in use afterwards is held by something.
        while (Zyg::WynPurgeNextBlock(0)) {
        }
    }
};

TEST_F(FontMemoryTest, WhenEverythingIsDeletedTheAccountIsEmpty)
{
    const std::vector<unsigned char> cantarell = fileBytes("Cantarell-Regular.otf");
    TestStream stream(cantarell, static_cast<int32_t>(cantarell.size()));
    WynFontDict* downloaded = Zyg::WynNewFont(m_context, &stream.stream, 0);
    ASSERT_NE(downloaded, nullptr);
    // Two instances, one of the downloaded font and one of an installed font, keep both faces
    // open; the face of LiberationSerif has no instance to hold it.
    WynFontInst* sized = instance(downloaded, 20);
    WynFontInst* system = instance(font("DejaVuSans"), 20);
    use("LiberationSerif");
    // The downloaded font's bytes are the engine's memory.
    EXPECT_GT(gWynMemoryAccount.inUse, cantarell.size());

    // A face in use is not purged.
    purgeAll();
    // The downloaded bytes exist just in memory and could not be read again, so they have to
    // survive the purge.
    EXPECT_GT(gWynMemoryAccount.inUse, cantarell.size());
    // Deleted from the inside out: instances, then the downloaded font, then the context.
    Zyg::WynDeleteFontInstance(sized);
    Zyg::WynDeleteFontInstance(system);
    Zyg::WynDeleteFont(m_context, downloaded);
    Zyg::WynDeleteFontContext(m_context);
    // TearDown passes m_context on for deletion again, so it must not keep the address of a
    // context already gone.
    m_context = nullptr;
    EXPECT_EQ(gWynMemoryAccount.inUse, 0u);
}

TEST_F(FontMemoryTest, ATightBudgetPurgesUnusedFacesAndTheFontsStillWork)
{
    // What opening one face costs while another is open.
    use("DejaVuSans");
    // DejaVu Sans is already open, so whatever is allocated just once for the first face is not
    // counted as part of the cost.
    const uint32_t before = gWynMemoryAccount.inUse;
    use("Cantarell-Regular");
    const uint32_t faceCost = gWynMemoryAccount.inUse - before;
    purgeAll();
    // Nothing holds the two faces, so the purge has to bring the account to exactly 0; the sums
    // below start from there.
    ASSERT_EQ(gWynMemoryAccount.inUse, 0u);

    // A downloaded font in use (its bytes and its face stay), and three
    // faces nothing uses.
    const std::vector<unsigned char> serif = fileBytes("LiberationSerif-Regular.ttf");
    TestStream stream(serif, static_cast<int32_t>(serif.size()));
    WynFontDict* downloaded = Zyg::WynNewFont(m_context, &stream.stream, 0);
    ASSERT_NE(downloaded, nullptr);
    // The instance keeps the downloaded font's face in use, and so out of reach of the purge.
    WynFontInst* sized = instance(downloaded, 10);
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold", "LiberationSans"})
        use(name);
    // The account with one face in use and three that can be purged; the budget and the
    // comparisons below are relative to it.
    const uint32_t opened = gWynMemoryAccount.inUse;
    ASSERT_GT(opened, SVGWynMemoryAccount::kPurgeMargin);

    // FreeType's own requests pass the budget while it opens a face, but
    // nothing is purged under it: the account grows by exactly the face.
    gWynMemoryAccount.budget = opened + 1024;
    use("Cantarell-Regular");
    // Exactly one face more, with nothing subtracted. A purge during the opening would have made
    // the sum smaller.
    EXPECT_EQ(gWynMemoryAccount.inUse, opened + faceCost);

    // The next face's own record asks for room first: every unused face
    // goes, the downloaded font's stays.
    use("LiberationMono");
    EXPECT_LT(gWynMemoryAccount.inUse, opened);
    // What remains is still more than the downloaded font's bytes, so they were not among the
    // blocks purged.
    EXPECT_GT(gWynMemoryAccount.inUse, serif.size());

    // Purged fonts open again when asked.
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold", "LiberationSans"})
        use(name);
    int32_t glyph = 0;
    // The instance made before the purge still answers, which shows that its face was not closed
    // under it.
    EXPECT_EQ(Zyg::WynGet1GlyphID(sized, utf16(u"A").data(), 2, &glyph), 1);
    Zyg::WynDeleteFontInstance(sized);
    Zyg::WynDeleteFont(m_context, downloaded);
}

} // namespace
