// The host's interface of the view object: every method of the class
// reached through the package by its id, the attributes read back, and
// the class's constants.
#include "SVGRendererBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SVGDrawDocument.h"
#include "ViewTestSupport.h"
#include "XPStringVariant.h"

namespace {

using viewtest::HostCall;

// The ids are contiguous and both ends are included, so the class has 471 - 401 + 1 = 71 methods.
enum { kRendererClass = 137, kFirstMethod = 401, kLastMethod = 471 };

// One expected method: the package's own answers for the id are compared with the name and the
// parameter letters.
struct MethodRow {
    int id;
    const char* name;
    // One letter a parameter: s string, z boolean, h short, l long,
    // u unsigned long, f float, y binary, o object.
    const char* parameters;
};

// A row's letters stand in parameter order, so "lllllsyu" for 443 means five longs, a string, a
// binary block and an unsigned long. An attribute has two rows with the same name when it can be
// written: 401 takes "s" and sets, 402 takes nothing and reads. A changed signature must be
// changed here too.
const MethodRow kMethods[] = {
    {401, "documentURL", "s"},
    {402, "documentURL", ""},
    {403, "domain", ""},
    {404, "document", ""},
    {405, "naturalWidth", ""},
    {406, "naturalHeight", ""},
    {407, "selectedText", ""},
    {408, "window", ""},
    {409, "actionQueueEnabled", "z"},
    {410, "actionQueueEnabled", ""},
    {411, "renderingOptions", "u"},
    {412, "renderingOptions", ""},
    {413, "mediaOpacity", "f"},
    {414, "mediaOpacity", ""},
    {415, "backgroundARGB", "u"},
    {416, "backgroundARGB", ""},
    {417, "pixelsPerInch", "f"},
    {418, "pixelsPerInch", ""},
    {419, "setActionQueueSupport", "o"},
    {420, "setMenuSupport", "o"},
    {421, "setCaptionSupport", "o"},
    {422, "setMessageBoxSupport", "o"},
    {423, "setCursorSupport", "o"},
    {424, "setNavigationSupport", "o"},
    {425, "setCommonDialogSupport", "o"},
    {426, "setSVGDialogSupport", "o"},
    {427, "setHostActionSupport", "o"},
    {428, "setScriptEngineLoader", "o"},
    {429, "setURLLoader", "o"},
    {430, "setHostProperties", "o"},
    {431, "setKeyboardFocusSupport", "o"},
    {432, "setOffscreenManager", "o"},
    {433, "banishMenuAction", "sz"},
    {434, "isBanishedMenuAction", "s"},
    {435, "getSerializedSVG", ""},
    {436, "setScriptEngine", "so"},
    {437, "addAnimationStatusListener", "o"},
    {438, "removeAnimationStatusListener", "o"},
    {439, "addViewListener", "o"},
    {440, "removeViewListener", "o"},
    {441, "setClientRect", "ll"},
    {442, "setViewportMatrix", "o"},
    {443, "renderTo", "lllllsyu"},
    {444, "processMouseEvent", "lllul"},
    {445, "processKeyboardEvent", "lllullz"},
    {446, "processFocusEvent", "lllu"},
    {447, "hitTest", "ll"},
    {448, "doMenuCommand", "h"},
    {449, "getProcessingOption", "s"},
    {450, "saveAs", "ssl"},
    {451, "findText", "su"},
    {452, "resetDirtyAreas", ""},
    {453, "processActionQueue", ""},
    {454, "documentOpen", ""},
    {455, "documentWriteData", "y"},
    {456, "documentWriteString", "s"},
    {457, "documentClose", "z"},
    {458, "getLocalizedString", "ss"},
    {459, "reload", ""},
    {460, "enableInternalECMAScriptEngine", "s"},
    {461, "startDocument", ""},
    {462, "createTilingRenderer", "z"},
    {463, "getURLDomain", "s"},
    {464, "doAutoUpdateCheck", ""},
    {465, "setAnimationClockSlaveMode", "z"},
    {466, "getAnimationDuration", ""},
    {467, "getAnimationClockTime", ""},
    {468, "getAnimationFrameRenderTime", ""},
    {469, "pauseAnimationClock", "z"},
    {470, "setAnimationClockTime", "lllz"},
    {471, "debugInit", "ul"},
};

// Turns a package type code into the letter used in the rows. Positive codes without a case of
// their own count as object types and give 'o'. Zero and negative codes give '?', which no row
// contains, so such a parameter fails the comparison.
char letterOf(int type)
{
    switch (type) {
    case kSOMTypeString:
        return 's';
    case kSOMTypeBoolean:
        return 'z';
    case kSOMTypeShort:
        return 'h';
    case kSOMTypeLong:
        return 'l';
    case kSOMTypeUnsignedLong:
        return 'u';
    case kSOMTypeFloat:
        return 'f';
    case kSOMTypeBinary:
        return 'y';
    default:
        return type > 0 ? 'o' : '?';
    }
}

// Creates the view through the package as a host would and keeps two ways to it: the handle for
// calls by id, and the C++ pointer for looking at state behind the interface.
class RendererInterfaceTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below need its host.
        viewtest::ViewTest::SetUp();
        SOMErrorInfo_s error{};
        handle = SOMCreateInstance(kRendererClass, host->id(), &error, nullptr);
        ASSERT_NE(nullptr, handle);
        // The handle is converted to the object behind it, and the dynamic_cast proves that class
        // 137 really produced an SVGScriptableRenderer. A failed assertion here keeps the test
        // body from running with a null view.
        view = dynamic_cast<SVGScriptableRenderer*>(
            reinterpret_cast<SOMObject*>(SOMConvertHandle(host->id(), handle, 0)));
        ASSERT_NE(nullptr, view);
    }
    void TearDown() override
    {
        // The handle is still null when creation failed in SetUp. It is released before the base
        // class tears down, since the release needs the host's id.
        if (handle)
            SOMReleaseHandle(host->id(), handle);
        viewtest::ViewTest::TearDown();
    }

    // Calls the method with the arguments; false with the error filled
    // when the call failed.
    bool invoke(int method, std::vector<SOMVariant_s> arguments, SOMVariant_s* result, SOMErrorInfo_s* error)
    {
        *result = SOMVariant_s{};
        *error = SOMErrorInfo_s{};
        // A call without arguments passes a count of 0 and a null pointer.
        return SOMInvoke(host->id(), handle, method, static_cast<int>(arguments.size()),
                         arguments.empty() ? nullptr : arguments.data(), result, error, nullptr);
    }
    // For calls that are expected to succeed. The check is an EXPECT because ASSERT macros cannot
    // be used in a function that returns a value. A string result belongs to the caller, who
    // releases it, usually through textOf.
    SOMVariant_s call(int method, std::vector<SOMVariant_s> arguments = {})
    {
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        EXPECT_TRUE(invoke(method, std::move(arguments), &result, &error)) << method << " code " << error.code;
        return result;
    }
    // Booleans, shorts and both kinds of long all go in through the signed field. Unsigned values
    // therefore travel as their bit pattern: -1 is read as 0xFFFFFFFF by an unsigned long
    // parameter.
    static SOMVariant_s number(int type, int32_t value)
    {
        SOMVariant_s variant{};
        variant.type = type;
        variant.value.i = value;
        return variant;
    }
    static SOMVariant_s real(float value)
    {
        SOMVariant_s variant{};
        variant.type = kSOMTypeFloat;
        variant.value.f = value;
        return variant;
    }
    // The caller releases the variant once the call that uses it is over.
    static SOMVariant_s text(const char* value)
    {
        SOMVariant_s variant{};
        SOMMakeStringVariantUTF8(&variant, value, -1);
        return variant;
    }
    // Uses up the variant: the text is held by an XPString before the variant is released, so it
    // can still be read afterwards. A null string gives "<null>", which keeps it apart from an
    // empty one.
    static std::string textOf(SOMVariant_s& variant)
    {
        const XPString value(variant);
        XPString::releaseStringVariant(&variant);
        return value.isNull() ? "<null>" : std::string(value.c_str(), value.length());
    }

    SOMHandle_s handle = nullptr;
    SVGScriptableRenderer* view = nullptr;
};

// Compares the rows with the package's description of the class, then calls each method once. All
// the calls go to the same view in ascending order, so what one leaves behind is there for the
// next: 454 opens a document before 455 to 457 write to it and close it.
TEST_F(RendererInterfaceTest, EveryMethodIsReachedByItsIdWithItsArgumentTypes)
{
    ASSERT_EQ(kLastMethod - kFirstMethod + 1, static_cast<int>(sizeof kMethods / sizeof kMethods[0]));
    for (const MethodRow& row : kMethods) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, SOMGetMethodName(row.id));
        const int count = SOMGetMethodParameterCount(row.id);
        std::string letters;
        for (int i = 0; i < count; ++i)
            letters += letterOf(SOMGetMethodParameterType(row.id, i));
        // This must stop the test on a mismatch, because the arguments below are built from these
        // letters.
        ASSERT_EQ(row.parameters, letters);

        // Plain arguments of the declared types: zeros, empty texts, null
        // objects and byte blocks.
        std::vector<SOMVariant_s> arguments;
        for (char letter : letters) {
            switch (letter) {
            case 's':
                arguments.push_back(text(""));
                break;
            case 'z':
                arguments.push_back(number(kSOMTypeBoolean, 0));
                break;
            case 'h':
                arguments.push_back(number(kSOMTypeShort, 0));
                break;
            case 'l':
                arguments.push_back(number(kSOMTypeLong, 0));
                break;
            case 'u':
                arguments.push_back(number(kSOMTypeUnsignedLong, 0));
                break;
            case 'f':
                // The float parameters, 413 and 417, get 1 instead of zero.
                arguments.push_back(real(1));
                break;
            case 'y': {
                // Only the type is set; the value-initialised rest describes a block without
                // bytes.
                SOMVariant_s block{};
                block.type = kSOMTypeBinary;
                arguments.push_back(block);
                break;
            }
            default:
                // An object parameter gets a variant left entirely at zero, its type included.
                arguments.push_back(SOMVariant_s{});
                break;
            }
        }
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        const bool answered = invoke(row.id, arguments, &result, &error);
        // Strings are released before the outcome is checked, whether or not the call succeeded.
        for (SOMVariant_s& argument : arguments)
            if (argument.type == kSOMTypeString)
                XPString::releaseStringVariant(&argument);
        if (result.type == kSOMTypeString)
            XPString::releaseStringVariant(&result);
        // Every member answers a call with plain arguments.
        EXPECT_TRUE(answered) << row.name << " code " << error.code;
    }
}

// Reads the starting value of most attributes before setting them, so a getter that returned a
// constant would fail one of the two checks.
TEST_F(RendererInterfaceTest, AttributesReadBackWhatWasSet)
{
    SOMVariant_s url = text("http://example.com/a/doc.svg");
    call(401, {url});
    XPString::releaseStringVariant(&url);
    SOMVariant_s answer = call(402);
    EXPECT_EQ("http://example.com/a/doc.svg", textOf(answer));
    // The domain as scripts read it: the bare host name.
    answer = call(403);
    EXPECT_EQ("example.com", textOf(answer));

    EXPECT_EQ(1, call(410).value.b);
    call(409, {number(kSOMTypeBoolean, 0)});
    EXPECT_EQ(0, call(410).value.b);
    EXPECT_EQ(0u, call(412).value.u);
    // 6 has two bits set, 2 and 4, so both must survive the round trip.
    call(411, {number(kSOMTypeUnsignedLong, 6)});
    EXPECT_EQ(6u, call(412).value.u);
    EXPECT_FLOAT_EQ(1.0f, call(414).value.f);
    call(413, {real(0.5f)});
    EXPECT_FLOAT_EQ(0.5f, call(414).value.f);
    EXPECT_EQ(0x00FFFFFFu, call(416).value.u);
    // 0xFF102030 is larger than the greatest int32_t, hence the cast. The bits are kept, and the
    // unsigned field reads the same number back.
    call(415, {number(kSOMTypeUnsignedLong, static_cast<int32_t>(0xFF102030u))});
    EXPECT_EQ(0xFF102030u, call(416).value.u);
    EXPECT_FLOAT_EQ(90.0f, call(418).value.f);
    call(417, {real(72)});
    EXPECT_FLOAT_EQ(72.0f, call(418).value.f);
    // The resolution is what the document converts absolute units by.
    EXPECT_FLOAT_EQ(72.0f, view->getResolution());

    // With no localized text under this key the fallback comes back, its ^0 placeholder left
    // unfilled.
    SOMVariant_s key = text("String/Test/Key");
    SOMVariant_s fallback = text("Default ^0 text");
    answer = call(458, {key, fallback});
    XPString::releaseStringVariant(&key);
    XPString::releaseStringVariant(&fallback);
    EXPECT_EQ("Default ^0 text", textOf(answer));
}

TEST_F(RendererInterfaceTest, TheDocumentBeforeAnyOpenIsAnEmptyStartedDocument)
{
    const SOMVariant_s answer = call(404);
    // 51 is the type code of the document object; being positive, it is one that letterOf would
    // turn into 'o'.
    ASSERT_EQ(51, answer.type);
    ASSERT_NE(nullptr, answer.value.handle);
    EXPECT_NE(nullptr, view->getDrawDocument());
    EXPECT_EQ(nullptr, view->getDrawDocument()->getDocumentElement());
    // The same document again, and it is started like any other.
    EXPECT_EQ(answer.value.handle, call(404).value.handle);
    // Processing the action queue comes before the check because the document counts as loaded
    // only once its queued start has run.
    call(453);
    EXPECT_TRUE(view->getDrawDocument()->isDocumentLoaded());
}

TEST_F(RendererInterfaceTest, CloseWithoutItsArgumentEndsTheParse)
{
    call(454);
    SOMVariant_s body = text("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    call(456, {body});
    XPString::releaseStringVariant(&body);
    // 457 declares one boolean, but none is passed here. The missing argument has to act as false,
    // an ordinary close.
    call(457);
    call(453);
    ASSERT_NE(nullptr, view->getDrawDocument());
    // An abort would have left the document unstarted.
    EXPECT_TRUE(view->getDrawDocument()->isDocumentLoaded());
    EXPECT_FLOAT_EQ(10.0f, call(405).value.f);
}

TEST_F(RendererInterfaceTest, DebugInitChangesNothing)
{
    call(454);
    call(457);
    // The document, the queue head and its due time are noted before the call and compared after
    // it. The head must exist, since its time is read on the next lines.
    const SVGDrawDocument* document = view->getDrawDocument();
    const SVGActionItem* head = view->getActionQueue().head();
    ASSERT_NE(nullptr, head);
    const uint64_t due = head->getScheduledTime();
    // Opening and closing may already have called the host, so the record is emptied to leave only
    // what debugInit causes.
    host->calls.clear();
    call(471, {number(kSOMTypeUnsignedLong, -1), number(kSOMTypeLong, 12345)});
    EXPECT_EQ(document, view->getDrawDocument());
    EXPECT_EQ(head, view->getActionQueue().head());
    EXPECT_EQ(due, head->getScheduledTime());
    EXPECT_TRUE(host->calls.empty());
    EXPECT_FALSE(view->isReloadPending());
}

TEST_F(RendererInterfaceTest, TheClassConstantsReadBack)
{
    std::map<std::string, int64_t> constants;
    // The class's constants are listed by index until an id of 0 marks the end.
    for (int i = 0;; ++i) {
        const int constant = SOMGetClassConstant(kRendererClass, i);
        if (constant == 0)
            break;
        SOMVariant_s value{};
        ASSERT_TRUE(SOMGetConstantValue(host->id(), constant, &value));
        // Values are widened to 64 bits through the field that fits their type. An unsigned
        // 0x80000000 stays 2147483648 instead of turning negative.
        constants[SOMGetConstantName(constant)] =
            value.type == kSOMTypeUnsignedLong ? int64_t(value.value.u) : int64_t(value.value.i);
    }
    // The count is checked before the lookups below, because operator[] adds a zero entry for a
    // name it does not find. Two constants with one name would share an entry and lower the count.
    EXPECT_EQ(34u, constants.size());
    EXPECT_EQ(6, constants["MOUSE_HOVER"]);
    EXPECT_EQ(0x10003, constants["KEY_UP"]);
    EXPECT_EQ(8, constants["FIND_WRAP_AROUND"]);
    // The members use the same values.
    EXPECT_EQ(constants["MOUSE_HOVER"], SVGScriptableRenderer::MOUSE_HOVER);
    EXPECT_EQ(constants["KEY_UP"], SVGScriptableRenderer::KEY_UP);
    EXPECT_EQ(constants["FOCUS_OUT"], SVGScriptableRenderer::FOCUS_OUT);
    EXPECT_EQ(constants["EVENT_PREVENT_DEFAULT"], int64_t(SVGScriptableRenderer::EVENT_PREVENT_DEFAULT));
    EXPECT_EQ(constants["MODIFIER_SCROLL_LOCK"], int64_t(SVGScriptableRenderer::MODIFIER_SCROLL_LOCK));
}

} // namespace
