// The view object as its document's host context: status texts,
// preferences, the user's language, the document's viewer options and the
// calls that go straight to a host support.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "XPUString.h"

namespace {

using viewtest::HostCall;

// Keeps the stored preferences in the fixture, so a test can plant text there or look at what a
// view wrote. Views made by preferenceView() share the map, keyed by the call's first two texts
// with a slash between, as in "S/k".
class ViewContextTest : public viewtest::ViewTest {
protected:
    // A view whose host properties keep the preferences in `preferences`.
    SVGScriptableRenderer* preferenceView()
    {
        SVGScriptableRenderer* view = makeView();
        host->answer("setPreference", [this](const HostCall& call, SOMVariant_s*) {
            preferences[call.texts.at(0) + "/" + call.texts.at(1)] = call.texts.at(2);
        });
        // The answer points into the map, so it holds only until that entry is changed or erased.
        // A missing entry answers null, which differs from a stored empty text.
        host->answerText("getPreference", [this](const HostCall& call) -> const char* {
            const auto found = preferences.find(call.texts.at(0) + "/" + call.texts.at(1));
            return found == preferences.end() ? nullptr : found->second.c_str();
        });
        view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
        return view;
    }

    // Gives the units in a buffer the caller owns, so data() of the temporary lasts through the
    // call it is passed to. The loop stops at the terminator, hence the zero added afterwards.
    static std::vector<unsigned short> utf16(const char* text)
    {
        XPUString string(text, -1);
        const unsigned short* units = string.unicode_str();
        std::vector<unsigned short> copy;
        for (; *units; ++units)
            copy.push_back(*units);
        copy.push_back(0);
        return copy;
    }

    std::map<std::string, std::string> preferences;
};

// A lower number is the better priority, and each step starts from the state the last one left.
// "a" at 5 is shown, "b" at 7 loses to it, "c" at 0 wins, and "d" at 3 loses to 0. Clearing also
// drops the held priority, which is why "e" gets through at 999999.
TEST_F(ViewContextTest, TheDefaultStatusKeepsTheTextOfTheBestPriority)
{
    SVGScriptableRenderer* view = makeView();
    view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport));
    struct Step {
        const char* text;  // null: clear
        unsigned long priority;
        const char* shown;  // null: nothing shown
    } const steps[] = {
        {"a", 5, "a"}, {"b", 7, nullptr}, {"c", 0, "c"}, {"d", 3, nullptr},
        {nullptr, 0, ""}, {"e", 999999, "e"},
    };
    for (const Step& step : steps) {
        host->calls.clear();
        if (step.text)
            view->setDefaultStatus(utf16(step.text).data(), step.priority);
        else
            view->clearDefaultStatus();
        const std::vector<HostCall> shown = host->callsOf("setDefaultStatus");
        if (!step.shown) {
            EXPECT_TRUE(shown.empty()) << step.text;
            continue;
        }
        ASSERT_EQ(1u, shown.size());
        // A cleared status is shown as no text.
        EXPECT_EQ(step.shown, shown[0].texts.at(0) == "<null>" ? std::string() : shown[0].texts.at(0));
    }
    // The stored text is never answered.
    EXPECT_EQ(0, view->getDefaultStatus()[0]);
}

// The stored text is two hexadecimal digits a byte and then eight of checksum: bytes 01 and AB
// give "01AB" and "19C659DE", 12 digits in all. A zero length or a null buffer is refused and
// stores nothing.
TEST_F(ViewContextTest, PreferenceStructuresAreHexadecimalWithAChecksum)
{
    SVGScriptableRenderer* view = preferenceView();
    unsigned char bytes[2] = {0x01, 0xAB};
    EXPECT_TRUE(view->setPreferenceStruct(XPString("S"), XPString("k"), bytes, 2));
    EXPECT_EQ("01AB19C659DE", preferences["S/k"]);
    EXPECT_FALSE(view->setPreferenceStruct(XPString("S"), XPString("none"), bytes, 0));
    EXPECT_FALSE(view->setPreferenceStruct(XPString("S"), XPString("none"), nullptr, 2));
    EXPECT_EQ(0u, preferences.count("S/none"));

    unsigned char read[2] = {0, 0};
    EXPECT_TRUE(view->getPreferenceStruct(XPString("S"), XPString("k"), read, 2));
    EXPECT_EQ(0x01, read[0]);
    EXPECT_EQ(0xAB, read[1]);

    // A read of `length` bytes needs 2 * length + 8 digits: asking for 3 needs 14, so the good
    // 12-digit text fails.
    struct Case {
        const char* stored;  // null: no preference
        unsigned long length;
        bool read;
    } const cases[] = {
        {"01AB19C659DE", 3, false},  // the wrong length
        {"01ab19c659de", 2, true},   // lower case reads
        {"01AB19C659D", 2, false},   // odd length
        {"01AB19C659DE0", 2, false},
        {"0GAB19C659DE", 2, false},  // not a digit
        {"01AB19C659DF", 2, false},  // wrong checksum
        {"01AC19C659DE", 2, false},  // changed byte
        {"", 0, false},
        {nullptr, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<none>");
        if (c.stored)
            preferences["S/t"] = c.stored;
        else
            preferences.erase("S/t");
        // The 0xEE filling tells bytes the call zeroed from bytes it left alone. A failed read
        // must zero the asked length, and as no row asks for more than 3, buffer[3] is past the
        // end in each.
        unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(c.read, view->getPreferenceStruct(XPString("S"), XPString("t"), buffer, c.length));
        if (!c.read) {
            for (unsigned long i = 0; i < c.length; ++i)
                EXPECT_EQ(0, buffer[i]);
        }
        // Nothing past the length is touched.
        EXPECT_EQ(0xEE, buffer[3]);
    }
}

// Without the preference the answer is "en,eng", whether or not the view has host properties. A
// fresh view is made for the French text, because a view keeps its first answer: the later "de"
// does not reach it.
TEST_F(ViewContextTest, TheLanguageIsThePreferenceOrEnglishAndIsReadOnce)
{
    SVGScriptableRenderer* english = preferenceView();
    EXPECT_EQ("en,eng", std::string(english->getUserSystemLanguage().c_str()));
    EXPECT_EQ("en,eng", std::string(makeView()->getUserSystemLanguage().c_str()));

    preferences["Locale/systemLanguage"] = "fr,fre";
    SVGScriptableRenderer* french = preferenceView();
    EXPECT_EQ("fr,fre", std::string(french->getUserSystemLanguage().c_str()));
    preferences["Locale/systemLanguage"] = "de";
    EXPECT_EQ("fr,fre", std::string(french->getUserSystemLanguage().c_str()));
}

// The first instruction that has the asked name wins: "other" is passed over, "snapshot" is taken
// and the later "disable" ignored. A name found nowhere gives an empty text, as does asking before
// a document is open.
TEST_F(ViewContextTest, ProcessingOptionsComeFromTheDocumentsInstructions)
{
    SVGScriptableRenderer* view = makeListenedView();
    EXPECT_EQ("", std::string(view->getProcessingOption(XPString("save")).c_str()));
    view->documentOpen();
    view->documentWriteString(XPString("<?KelvoVistane other='1'?><?KelvoVistane save='snapshot'?>"
                                       "<?KelvoVistane save='disable'?>"
                                       "<svg xmlns='http://www.w3.org/2000/svg'/>"));
    view->documentClose();
    EXPECT_EQ("snapshot", std::string(view->getProcessingOption(XPString("save")).c_str()));
    EXPECT_EQ("", std::string(view->getProcessingOption(XPString("zoom")).c_str()));
}

TEST_F(ViewContextTest, StatusTitleFocusAndBoxesGoToTheirSupports)
{
    SVGScriptableRenderer* view = makeView();
    // Without supports: nothing happens and the answers are false.
    view->showStatus(utf16("s").data());
    view->setTitle(XPString("t"));
    view->debugModeAlert("d");
    EXPECT_FALSE(view->setFocus(true));
    EXPECT_FALSE(view->queryUserToUpgrade());
    EXPECT_FALSE(view->autoUpdateIsPermittedOnHostInThisSituation());
    EXPECT_FALSE(view->supportsUTF8InHTML());
    EXPECT_TRUE(host->calls.empty());

    view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport));
    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    view->setKeyboardFocusSupport(host->make<KBDFocusSupport>(viewtest::kKeyboardFocusSupport));
    // Whatever property is asked for gets the same "yes", so the test does not pin down which name
    // the view uses.
    host->answerText("getProperty", [](const HostCall&) { return "yes"; });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    host->answer("setFocus", [](const HostCall&, SOMVariant_s* result) {
        result->type = kSOMTypeBoolean;
        result->value.b = 1;
    });
    host->answer("messageBox", [](const HostCall&, SOMVariant_s* result) {
        result->type = kSOMTypeShort;
        result->value.i = 1;
    });
    // Drops whatever attaching the supports recorded, so the at(0) lookups below find calls made
    // from here on.
    host->calls.clear();
    view->showStatus(utf16("status \xC3\xA9").data());
    view->setTitle(XPString("title"));
    view->debugModeAlert("debug");
    EXPECT_TRUE(view->setFocus(false));
    EXPECT_TRUE(view->queryUserToUpgrade());
    EXPECT_TRUE(view->supportsUTF8InHTML());
    EXPECT_TRUE(view->hasFocus());
    // The accented letter goes in as UTF-16 and must reach the host as the same two UTF-8 bytes,
    // C3 A9.
    EXPECT_EQ("status \xC3\xA9", host->callsOf("setStatus").at(0).texts.at(0));
    EXPECT_EQ("title", host->callsOf("setTitle").at(0).texts.at(0));
    EXPECT_EQ(0, host->callsOf("setFocus").at(0).numbers.at(0));
    const std::vector<HostCall> boxes = host->callsOf("messageBox");
    // The boxes come in call order, the debug alert and then the upgrade question.
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(1, boxes[0].numbers.at(0));
    EXPECT_EQ("Debugging info", boxes[0].texts.at(1));
    EXPECT_EQ("debug", boxes[0].texts.at(2));
    EXPECT_EQ(6, boxes[1].numbers.at(0));
    EXPECT_EQ("Kelvo Vistane", boxes[1].texts.at(1));
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words and leaves the rest free.
    EXPECT_EQ(0u, boxes[1].texts.at(2).rfind("You are using an old version", 0));
    EXPECT_EQ("unix", std::string(view->getAutoUpdatePlatformString().c_str()));
}

} // namespace
