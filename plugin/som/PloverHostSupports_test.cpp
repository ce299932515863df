// The host classes as the engine calls them: arguments decoded by type,
// results encoded, objects handed over to the engine's handles, and calls
// the interfaces do not have refused. Calls arrive through the framework's
// dispatch procedure, the way the engine makes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BaseHostSupports.h"
#include "EnginePackage.h"
#include "ViewerImports.h"

namespace {

// The index is the row's position in the interface's table, counted from 0. The id is meaningful
// once the framework is registered and the names are resolved, which the fixture sees to.
int methodId(ViewerClass viewerClass, int index)
{
    return viewerMethods(viewerClass)[index].id;
}

// A refusal shows in both members: answered is false and the error holds the record thrown while
// decoding.
struct Dispatched {
    bool answered;
    SOMErrorInfo_s error;
};

// Asking for the handle makes it on the first call, and that handle then holds a reference. An
// object dispatched to once therefore outlives the test's own release until its handle is dropped.
Dispatched dispatch(SOMImported& object, int method, int argc, const SOMVariant_s* argv, SOMVariant_s* result)
{
    SOMErrorInfo_s error{};
    const bool answered = SOMImported::DispatchProc(nullptr, object.getHandle(), method, argc, argv, result, &error);
    return Dispatched{answered, error};
}

// What the engine does when its last use of a handle goes: the handle is
// released and the framework told through its delete procedure.
void engineDrops(SOMHandle_s handle)
{
    // The peer has to be read before the next line clears it, as the delete procedure needs it at
    // the end.
    void* peer = EnginePackage::handlePeer(handle);
    EnginePackage::setHandlePeer(handle, nullptr);
    EnginePackage::releaseHandle(handle);
    SOMImported::DeleteProc(nullptr, peer, nullptr);
}

SOMVariant_s longVariant(int32_t value)
{
    SOMVariant_s variant{};
    variant.type = kSOMTypeLong;
    variant.value.i = value;
    return variant;
}

// Kept outside the object so that it can be read after the object is gone. A test resets it just
// before the step that should destroy the object.
bool s_captionsGone = false;

class Captions : public BaseCaptionSupport {
public:
    ~Captions() override { s_captionsGone = true; }
    void setStatus(const SOM_STR& text) override { record("status", text); }
    void setDefaultStatus(const SOM_STR& text) override { record("default", text); }
    void setTitle(const SOM_STR& text) override { record("title", text); }
    void setToolTip(const SOM_STR& text) override { record("tip", text); }

    std::string last;

private:
    void record(const char* what, const SOM_STR& text)
    {
        // A null text is recorded as "(null)", which tells it apart from an empty one: a title of
        // "ready" gives "title:ready", a null status "status:(null)".
        SOM_STR copy(text);
        last = std::string(what) + ":" + (copy.isNull() ? "(null)" : copy.getUTF8Str());
    }
};

class Menus : public BaseMenuSupport {
public:
    void menuBegin(const SOM_STR&, uint32_t flags) override { lastFlags = flags; }
    void menuAddItem(const SOM_STR&, uint32_t flags, int16_t command) override
    {
        lastFlags = flags;
        lastCommand = command;
    }
    void menuAddSeparator() override {}
    // The difference lets a test produce a negative short from two positive numbers.
    int16_t menuEnd(int32_t x, int32_t y) override { return static_cast<int16_t>(x - y); }

    uint32_t lastFlags = 0;
    int16_t lastCommand = 0;
};

bool s_cursorGone = false;

class Cursor : public BaseCursor {
public:
    ~Cursor() override { s_cursorGone = true; }
};

class Cursors : public BaseCursorSupport {
public:
    SOMImportedRef createCustomCursor(int32_t, int32_t, SOMBinary_s pixels, int32_t, int32_t) override
    {
        // This keeps the pointer and length, not the bytes, so after the call they serve for
        // comparison alone.
        lastPixels = pixels;
        return SOMImportedRef();
    }
    SOMImportedRef createStandardCursor(int32_t) override
    {
        made = new Cursor;
        // The reference added here is the one SOMImportedRef takes over. Without it the count
        // would be one short when the result is handed to the engine's handle.
        made->addRef();
        return SOMImportedRef(made);
    }
    void setCursor(SOMImported* cursor) override { lastSet = cursor; }

    // Neither made nor lastSet holds a reference; both dangle once the engine drops the cursor's
    // handle.
    Cursor* made = nullptr;
    SOMImported* lastSet = nullptr;
    SOMBinary_s lastPixels{};
};

class Properties : public BaseHostProperties {
public:
    SOM_STR getProperty(const SOM_STR& name) override { return SOM_STR(name); }
    SOM_STR getPreference(const SOM_STR&, const SOM_STR&) override { return SOM_STR(); }
    void setPreference(const SOM_STR&, const SOM_STR&, const SOM_STR&) override {}
    bool autoUpdateIsPermittedOnHostInThisSituation() override { return true; }
};

class HostSupports : public testing::Test {
protected:
    // Method and class ids come from the registration, so it has to succeed before any test looks
    // one up.
    static void SetUpTestSuite() { ASSERT_TRUE(EnginePackage::registerFramework()); }
};

TEST_F(HostSupports, StringArgumentsArriveAsStringsOrNull)
{
    auto* captions = new Captions;
    captions->addRef();
    SOMVariant_s text{};
    // The length -1 stands for the whole text, as the "title:ready" expected below shows.
    EnginePackage::makeStringVariantUTF8(&text, "ready", -1);
    ASSERT_TRUE(dispatch(*captions, methodId(kCaptionSupportClass, 2), 1, &text, nullptr).answered);
    EXPECT_EQ("title:ready", captions->last);
    EnginePackage::releaseStringVariant(&text);

    // A number and an empty variant both have to arrive as a null string, not as an address made
    // from their value words.
    const SOMVariant_s notStrings[] = {longVariant(7), SOMVariant_s{}};
    for (const SOMVariant_s& other : notStrings) {
        ASSERT_TRUE(dispatch(*captions, methodId(kCaptionSupportClass, 0), 1, &other, nullptr).answered);
        EXPECT_EQ("status:(null)", captions->last);
    }
    captions->release();
}

TEST_F(HostSupports, NumbersKeepTheirSignsAndResultsTheirTypes)
{
    auto* menus = new Menus;
    menus->addRef();
    SOMVariant_s label{};
    SOMVariant_s flags{};
    flags.type = kSOMTypeUnsignedLong;
    // The top bit is set, so a decoder that went through a signed type could show up here as a
    // changed value.
    flags.value.u = 0x80000004u;
    SOMVariant_s command{};
    command.type = kSOMTypeShort;
    command.value.i = -2;
    const SOMVariant_s addItem[] = {label, flags, command};
    ASSERT_TRUE(dispatch(*menus, methodId(kMenuSupportClass, 1), 3, addItem, nullptr).answered);
    EXPECT_EQ(-2, menus->lastCommand);
    EXPECT_EQ(0x80000004u, menus->lastFlags);
    // Only the low 16 bits of a short count.
    command.value.u = 0x1FFFEu;
    // The command word 0x1FFFE is masked to 0xFFFE, which is -2 as a signed 16-bit number.
    const SOMVariant_s wide[] = {label, flags, command};
    ASSERT_TRUE(dispatch(*menus, methodId(kMenuSupportClass, 1), 3, wide, nullptr).answered);
    EXPECT_EQ(-2, menus->lastCommand);

    // menuEnd computes 3 - 10, and the -7 must come back as a short with its sign.
    const SOMVariant_s position[] = {longVariant(3), longVariant(10)};
    SOMVariant_s result{};
    ASSERT_TRUE(dispatch(*menus, methodId(kMenuSupportClass, 3), 2, position, &result).answered);
    EXPECT_EQ(kSOMTypeShort, result.type);
    EXPECT_EQ(-7, result.value.i);

    // Too few arguments are refused, not read past.
    const Dispatched shortCall = dispatch(*menus, methodId(kMenuSupportClass, 1), 2, addItem, nullptr);
    // The array does hold three variants, but the count passed is 2 and menuAddItem takes 3; the
    // count decides.
    EXPECT_FALSE(shortCall.answered);
    EXPECT_EQ(1u, shortCall.error.code);
    menus->release();

    auto* properties = new Properties;
    properties->addRef();
    SOMVariant_s answer{};
    // The member takes no parameters, so a null argument array is accepted.
    ASSERT_TRUE(dispatch(*properties, methodId(kHostPropertiesClass, 3), 0, nullptr, &answer).answered);
    EXPECT_EQ(kSOMTypeBoolean, answer.type);
    EXPECT_EQ(1, answer.value.b);
    SOMVariant_s name{};
    EnginePackage::makeStringVariantUTF8(&name, "agent", -1);
    ASSERT_TRUE(dispatch(*properties, methodId(kHostPropertiesClass, 0), 1, &name, &answer).answered);
    // Adopting takes over the answer's text, so just the name variant is left to release by hand.
    SOM_STR echoed = SOM_STR::adopt(answer);
    EXPECT_STREQ("agent", echoed.getUTF8Str());
    EnginePackage::releaseStringVariant(&name);
    properties->release();
}

TEST_F(HostSupports, ObjectResultsBelongToTheEnginesHandle)
{
    auto* cursors = new Cursors;
    cursors->addRef();
    SOMVariant_s result{};
    const SOMVariant_s style = longVariant(2);
    ASSERT_TRUE(dispatch(*cursors, methodId(kCursorSupportClass, 1), 1, &style, &result).answered);
    ASSERT_NE(nullptr, cursors->made);
    // An object result carries the id of the object's class as its type, not a general object
    // type.
    EXPECT_EQ(viewerClassId(kCursorClass), result.type);
    ASSERT_NE(nullptr, result.value.handle);
    EXPECT_EQ(cursors->made, EnginePackage::handlePeer(result.value.handle));

    // Passed back in, the handle names the same object.
    ASSERT_TRUE(dispatch(*cursors, methodId(kCursorSupportClass, 2), 1, &result, nullptr).answered);
    EXPECT_EQ(cursors->made, cursors->lastSet);

    s_cursorGone = false;
    // The cursor's own reference was given up when the result was stored, so the handle's is the
    // last one and dropping it destroys the cursor.
    engineDrops(result.value.handle);
    EXPECT_TRUE(s_cursorGone);

    // No object: the null object.
    SOMVariant_s none = longVariant(99);
    // The result starts as the long 99, so a type of 0 afterwards proves it was overwritten. The
    // third argument is a long where createCustomCursor expects bytes.
    const SOMVariant_s custom[] = {longVariant(1), longVariant(1), longVariant(5), longVariant(0), longVariant(0)};
    ASSERT_TRUE(dispatch(*cursors, methodId(kCursorSupportClass, 0), 5, custom, &none).answered);
    EXPECT_EQ(0, none.type);
    EXPECT_EQ(nullptr, none.value.handle);
    // A long where bytes belong names no bytes.
    EXPECT_EQ(nullptr, cursors->lastPixels.data);
    EXPECT_EQ(0u, cursors->lastPixels.length);
    cursors->release();
}

TEST_F(HostSupports, CallsOutsideTheInterfaceAreRefused)
{
    auto* cursor = new Cursor;
    cursor->addRef();
    // The id is a real one, but it belongs to the menu interface, and a cursor must not answer it.
    const Dispatched cursorCall = dispatch(*cursor, methodId(kMenuSupportClass, 0), 0, nullptr, nullptr);
    EXPECT_FALSE(cursorCall.answered);
    EXPECT_EQ(1u, cursorCall.error.code);
    EXPECT_EQ(0, cursorCall.error.extra);
    EXPECT_EQ(nullptr, cursorCall.error.text);

    auto* menus = new Menus;
    menus->addRef();
    // The ids tried are one of another interface, zero, a negative one and one far out of range.
    for (const int unknown : {methodId(kCaptionSupportClass, 0), 0, -1, 123456}) {
        const Dispatched call = dispatch(*menus, unknown, 0, nullptr, nullptr);
        EXPECT_FALSE(call.answered) << unknown;
        EXPECT_EQ(1u, call.error.code) << unknown;
        EXPECT_EQ(nullptr, call.error.text) << unknown;
    }
    menus->release();
    s_cursorGone = false;
    cursor->release();
    // The handle holds the cursor until the engine lets go of it.
    EXPECT_FALSE(s_cursorGone);
    // The pointer is still good after the release above, because the handle made by the dispatch
    // keeps the cursor alive.
    engineDrops(cursor->getHandle());
    EXPECT_TRUE(s_cursorGone);
}

TEST_F(HostSupports, AHandleIsMadeOnceAndTakesOneReference)
{
    auto* captions = new Captions;
    captions->addRef();
    const SOMHandle_s first = captions->getHandle();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, captions->getHandle());
    EXPECT_EQ(viewerClassId(kCaptionSupportClass), EnginePackage::handleClass(first));
    // The count goes from two, the test's and the handle's, to one. Had the second getHandle added
    // a reference too, the cursor-like end below would not come.
    captions->release();
    // One reference left, the handle's: releasing the handle ends it.
    EXPECT_EQ(captions, EnginePackage::handlePeer(first));
    s_captionsGone = false;
    engineDrops(first);
    EXPECT_TRUE(s_captionsGone);
}

} // namespace
