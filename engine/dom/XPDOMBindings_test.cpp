// The document model reached by method id, as scripts and the plug-in
// reach it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPDOMBindings.h"
#include "XPDOMException.h"
#include "XPEvent.h"
#include "XPEventListener.h"
#include "XPStringVariant.h"
#include "XPNotation.h"
#include "XPText.h"
#include "XPUIEvent.h"

namespace {

using domtest::str;

// These repeat ids from the binding table by hand, so a renumbered row there must be renumbered
// here too.
enum {
    kRemoveChild = 18,
    kGetAttribute = 53,
    kSetAttribute = 54,
    kAddEventListener = 100,
    kDispatchEvent = 102,
    kCurrentNode = 106,
    kCurrentTarget = 107,
    kEventPhase = 108,
    kMetaKey = 121,
    kNotationPublicId = 75,
    kNotationSystemId = 76
};

// Keeps the bare pointers of the events it was given and owns none of them; the tests only count
// the entries.
class Recorder : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override { seen.push_back(event); }
    std::vector<XPEvent*> seen;
};

// Only SVG element classes list EventTarget among their bases; a group
// element stands for them.
class GroupElement : public domtest::RecordingElement {
public:
    explicit GroupElement(XPDocument* document) : RecordingElement(document, "g") {}
    // The reported class decides which method rows apply to an object. This override is what lets
    // addEventListener succeed here while the plain root element is refused.
    int getClass() const override { return 54; }
};

// Each test gets a fresh framework registration and a document with one root element. The helpers
// wrap objects and strings as variants, and call() leaves its outcome in result and error for the
// checks that follow.
class DOMBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library load has already installed the bindings, so this also checks that a repeated
        // install refuses nothing.
        ASSERT_EQ(0u, XPInstallDOMBindings());
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        framework.size = sizeof framework;
        framework.name = "test";
        framework.stringEncoding = kSOMStringUTF8;
        id = SOMRegisterFramework(&framework);
        root = document.createElement(XPString("root"));
        document.appendChild(root);
    }
    // Runs before the fixture's members are destroyed, so the frameworks are unregistered while
    // the document and the listener still exist.
    void TearDown() override { SOMUnregisterAllFrameworks(); }

    SOMHandle_s handle(SOMObject* object) { return SOMGetObjectHandle(id, object); }
    SOMVariant_s object(SOMObject* value)
    {
        // An object variant carries the object's own class id as its type, next to the handle for
        // this framework.
        SOMVariant_s variant{};
        variant.type = value->getClass();
        variant.value.handle = handle(value);
        return variant;
    }
    // The variant made here must be released; passing it to call() takes care of that.
    SOMVariant_s string(const char* value)
    {
        SOMVariant_s variant{};
        SOMMakeStringVariantUTF8(&variant, value, -1);
        return variant;
    }
    // Both records are cleared first, so a check never sees what an earlier call left. String
    // arguments are released whether or not the call succeeded, but a string result is left to the
    // test, which must release it.
    bool call(SOMObject* target, int method, std::vector<SOMVariant_s> args = {})
    {
        result = SOMVariant_s{};
        error = SOMErrorInfo_s{};
        const bool ok = SOMInvoke(id, handle(target), method, static_cast<int>(args.size()),
                                  args.data(), &result, &error, nullptr);
        for (SOMVariant_s& arg : args)
            if (arg.type == kSOMTypeString)
                XPString::releaseStringVariant(&arg);
        return ok;
    }

    SOMFramework_s framework{};
    int id = 0;
    // Outlives the document, whose lists hold it.
    Recorder listener;
    domtest::TestDocument document;
    XPElement* root = nullptr;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
};

TEST_F(DOMBindings, MembersAnswerThroughInvoke)
{
    ASSERT_TRUE(call(root, kSetAttribute, {string("fill"), string("red")}));
    ASSERT_TRUE(call(root, kGetAttribute, {string("fill")}));
    EXPECT_EQ("red", str(XPString(result)));
    XPString::releaseStringVariant(&result);

    XPText* text = document.createTextNode(XPString("t"));
    root->appendChild(text);
    // The text node's class has no getAttribute, so the call is refused with code 7; extra then
    // holds the target's class and text the method name.
    EXPECT_FALSE(call(text, kGetAttribute, {string("fill")}));
    EXPECT_EQ(7u, error.code);
    EXPECT_EQ(text->getClass(), error.extra);
    EXPECT_STREQ("getAttribute", error.text);

    // A DOM exception crosses as a typed exception with its own code.
    XPElement* stranger = document.createElement(XPString("stranger"));
    // The stranger belongs to the same document but is not a child of root, so removeChild raises
    // NOT_FOUND_ERR.
    EXPECT_FALSE(call(root, kRemoveChild, {object(stranger)}));
    EXPECT_EQ(0x80000001u, error.code);
    EXPECT_EQ(NOT_FOUND_ERR, error.extra);
    EXPECT_STREQ("removeChild", error.text);
    int exception = 0;
    int code = 0;
    EXPECT_TRUE(SOMGetErrorMessage(id, &error, &exception, &code, nullptr));
    EXPECT_EQ(1, exception);
    EXPECT_EQ(NOT_FOUND_ERR, code);
    SOMVariant_s message{};
    ASSERT_TRUE(SOMGetErrorMessage(id, &error, nullptr, nullptr, &message));
    EXPECT_EQ("Not found", str(XPString(message)));
    XPString::releaseStringVariant(&message);
}

TEST_F(DOMBindings, NotationIdentifiersAnswerThroughInvoke)
{
    const XPString publicId("-//Kelvo//Picture//EN");
    XPNotation notation(&document, XPString("pic"), &publicId, nullptr);
    ASSERT_TRUE(call(&notation, kNotationPublicId));
    EXPECT_EQ("-//Kelvo//Picture//EN", str(XPString(result)));
    XPString::releaseStringVariant(&result);
    ASSERT_TRUE(call(&notation, kNotationSystemId));
    // The notation was built without a system id, and that null survives the trip through a
    // variant.
    EXPECT_TRUE(XPString(result).isNull());
    XPString::releaseStringVariant(&result);
    EXPECT_EQ(12, notation.getNodeType());
    EXPECT_EQ("pic", str(notation.getNodeName()));
    XPString printed;
    notation.printNode(printed);
    EXPECT_EQ("    <!NOTATION pic PUBLIC \"-//Kelvo//Picture//EN\">\n", str(printed));
}

// The cases take both ends of the table, some entries between, and the codes just outside it, 0
// and 17.
TEST(DOMExceptionText, EveryCodeAndUnknownOnes)
{
    struct {
        int32_t code;
        const char* text;
    } const cases[] = {
        {INDEX_SIZE_ERR, "Index error"},
        {DOMSTRING_SIZE_ERR, "DOMString size error"},
        {INUSE_ATTRIBUTE_ERR, "AttributeNode already in use"},
        {INVALID_ACCESS_ERR, "Invalid access error"},
        {UNIMPLEMENTED_DOM_ERR, "Not implemented"},
        {0, "Unknown DOMException code 0"},
        {17, "Unknown DOMException code 17"},
        {-1, "Unknown DOMException code -1"},
    };
    for (const auto& c : cases) {
        const SOMErrorInfo_s error{0x80000001u, c.code, nullptr};
        EXPECT_EQ(c.text, str(XPDOMException_toString(&error)));
    }
}

TEST_F(DOMBindings, ScriptListenersAndEvents)
{
    // The value stays zero, so the listener is registered for the bubbling phase, not for capture.
    SOMVariant_s capture{};
    capture.type = kSOMTypeBoolean;
    // A plain DOM element is no event target of the object model.
    EXPECT_FALSE(call(root, kAddEventListener, {string("click"), object(&listener), capture}));
    EXPECT_EQ(7u, error.code);

    auto* group = new GroupElement(&document);
    root->appendChild(group);
    ASSERT_TRUE(call(group, kAddEventListener, {string("click"), object(&listener), capture}));

    std::unique_ptr<XPUIEvent> event(group->createUIEvent(XPString("click"), true, true, 0, 0));
    ASSERT_TRUE(call(group, kDispatchEvent, {object(event.get())}));
    EXPECT_EQ(kSOMTypeBoolean, result.type);
    EXPECT_EQ(1, result.value.i);
    ASSERT_EQ(1u, listener.seen.size());

    ASSERT_TRUE(call(event.get(), kCurrentNode));
    // Copied because the next call() clears result.
    const SOMVariant_s currentNode = result;
    ASSERT_TRUE(call(event.get(), kCurrentTarget));
    EXPECT_EQ(currentNode.value.handle, result.value.handle);
    EXPECT_EQ(handle(group), currentNode.value.handle) << "the group's listener ran last";
    ASSERT_TRUE(call(event.get(), kEventPhase));
    EXPECT_EQ(BUBBLING_PHASE, result.value.i);

    // A plain UI event reports UIEvent, so MouseEvent members do not apply.
    EXPECT_FALSE(call(event.get(), kMetaKey));
    EXPECT_EQ(7u, error.code);
    // For a refused call extra is the target's class, so 22 is the class that the plain UI event
    // reports.
    EXPECT_EQ(22, error.extra);
}

} // namespace
