// Scripts using engine objects: construction, members, errors as script
// exceptions, conversions both ways, identity of wrappers across moving
// collections, and the separation of documents.
#include "JSBinding.h"

#include <gtest/gtest.h>

#include <vector>

#include "BinaryDataImpl.h"
#include "HostInterfaces.h"
#include "JSTestSupport.h"
#include "SOMObject.h"
#include "XPEventListener.h"

namespace {

using jstest::Context;

// Class ids of the object model. For an imported script object the id also serves as the declared
// parameter type, which must be positive for `objectToVariant` to import anything.
enum { kBinaryData = 128, kEventListener = 20, kMessageBoxSupport = 114, kHostActionSupport = 113 };

class JSBinding : public ::testing::Test {
protected:
    void SetUp() override { jstest::installBindings(); }
};

TEST_F(JSBinding, ScriptsMakeAndUseByteBlocks)
{
    Context context;
    // 300 keeps its low byte, 300 - 256 = 44. The CRC-32 of "123456789" is 0xCBF43926, or
    // 3421780262; results travel as signed 32-bit integers, so the script sees 3421780262 - 2^32 =
    // -873187034. `crc32` has no setter, so assigning 5 changes nothing and throws nothing in this
    // non-strict script.
    EXPECT_TRUE(context.check(R"(
        var B = derizedi.viewer.BinaryData;
        var b = new B();
        check(b instanceof B, 'instance');
        check(b.length === 0 && b.get(0) === -1, 'empty');
        b.length = 3; b.set(0, 7); b.set(1, 8); b.set(2, 9);
        b.length = 5;
        check(b.get(0) === 7 && b.get(2) === 9 && b.get(3) === 0 && b.get(4) === 0 && b.get(5) === -1, 'grown');
        b.set(0, 300);
        check(b.get(0) === 44, 'low byte');
        b.length = 4294967295;
        check(b.length === 5, 'huge length ignored');
        b.length = 2;
        check(b.getLength() === 2 && b.get(2) === -1, 'shrunk');
        var c = new B();
        var digits = '123456789';
        c.setLength(digits.length);
        for (var i = 0; i < digits.length; ++i) c.set(i, digits.charCodeAt(i));
        check(c.crc32 === -873187034, 'crc32 ' + c.crc32);
        c.crc32 = 5;
        check(c.crc32 === -873187034, 'read-only attribute');
    )"));
    // get() without its argument is an object-model error, not a crash.
    EXPECT_FALSE(context.run("b.get()"));
    // Stops the test here when nothing was reported, because `back()` on an empty vector is
    // undefined.
    ASSERT_FALSE(context.errors.empty());
    EXPECT_NE(std::string::npos, context.errors.back().message.find("[SOMException 2: "))
        << context.errors.back().message;
}

TEST_F(JSBinding, ALentBlockKeepsItsLength)
{
    Context context;
    SOMObject* object = jstest::makeObject(kBinaryData);
    auto* block = dynamic_cast<BinaryDataImpl*>(object);
    ASSERT_NE(nullptr, block);
    block->setLength(4);
    ASSERT_TRUE(context.name("block", object));
    SOMBinary_s bytes{};
    // While the bytes are lent out, a new length from the script is ignored rather than reported
    // as an error: the block stays at 4 until the release below, which takes the same pointer and
    // length that were handed out here.
    ASSERT_TRUE(BinaryDataImpl::coreBinaryAcquire(object, &bytes));
    EXPECT_TRUE(context.check("block.length = 10; check(block.length === 4, 'locked');"));
    BinaryDataImpl::coreBinaryRelease(object, bytes.data, bytes.length);
    EXPECT_TRUE(context.check("block.length = 10; check(block.length === 10, 'unlocked');"));
    SOMRelease(object);
}

TEST_F(JSBinding, FailedConstructionsThrowCatchableExceptions)
{
    Context context;
    // A null handle from `SOMCreateInstance` makes `construct` call `JSBindingThrowError`, which
    // builds an object with `code`, `message` and `toString`. The word after the bracket is the
    // name of the thrown object's JSClass, so it differs between the two failures. Constants sit
    // on the constructor and need no instance, so they are readable even on a class nobody has
    // constructed.
    EXPECT_TRUE(context.check(R"(
        var thrown = null;
        try { new derizedi.svg.SVGElement(); } catch (e) { thrown = e; }
        check(thrown !== null && thrown.code === 10, 'code');
        check(String(thrown).indexOf('[SOMException 10: ') === 0 && String(thrown).slice(-1) === ']', String(thrown));
        thrown = null;
        try { new derizedi.viewer.SVGRenderer(); } catch (e) { thrown = e; }
        check(String(thrown) === '[VistaneException 2: Security violation]', String(thrown));
        check(thrown.code === 2 && thrown.message === 'Security violation', 'fields');
        check(derizedi.viewer.SVGTilingRenderer.BOTTOM_TO_TOP !== undefined, 'constants');
    )"));
    // Uncaught, they end the script as errors with their own text.
    EXPECT_FALSE(context.run("\n\nnew derizedi.svg.SVGElement();"));
    ASSERT_EQ(1u, context.errors.size());
    EXPECT_EQ(3, context.errors[0].line);
    EXPECT_NE(std::string::npos, context.errors[0].message.find("[SOMException 10: "));
}

TEST_F(JSBinding, WrongThisOrDeadHandleEndsTheScriptWithoutCrashing)
{
    Context context;
    // The plain object has no handle behind it, and the number 5 is neither an object nor
    // undefined, so `callMethod` gets a null handle both times and returns false without setting
    // an exception.
    for (const char* script : {"derizedi.viewer.BinaryData.prototype.get.call({}, 0)",
                               "Object.getOwnPropertyDescriptor(derizedi.viewer.BinaryData.prototype, "
                               "'length').get.call(5)"}) {
        // Cleared for each script, so that the count of one below belongs to this script alone.
        context.errors.clear();
        // The catch block swallows any exception except a TypeError. An ordinary catchable error
        // would therefore let the script finish and `run` succeed, which fails the expectation.
        EXPECT_FALSE(context.run(std::string("try { ") + script + "; } catch (e) { if (e instanceof TypeError) throw e; }"))
            << script;
        EXPECT_EQ(1u, context.errors.size()) << script;
    }
    // A constructor called without new is an ordinary, catchable error.
    EXPECT_TRUE(context.check("var failed = false; try { derizedi.viewer.BinaryData(); } catch (e) { failed = true; }"
                              "check(failed, 'without new');"));
}

// Calls method `name` of an interface on a script object imported through
// the binding, as the engine would.
struct Imported {
    // Repeats by hand what `callMethod` does for an object argument. The conversion needs a
    // current realm, hence the `JSAutoRealm` on the context's global. No `imported` flag is
    // requested, so nothing here drops the stub after the call; its lifetime rests on the
    // reference taken at the end.
    Imported(Context& context, const char* global, int classId)
    {
        JSContext* cx = JSRuntimeContext();
        JS::RootedObject scope(cx, JSScriptContextGlobal(context.get()));
        JSAutoRealm realm(cx, scope);
        JS::RootedValue value(cx);
        EXPECT_TRUE(JS_GetProperty(cx, scope, global, &value));
        SOMVariant_s variant{};
        EXPECT_TRUE(JSBindingValueToVariant(cx, value, classId, &variant));
        EXPECT_EQ(classId, variant.type);
        handle = variant.value.handle;
        stub = reinterpret_cast<SOMObject*>(SOMConvertHandle(JSBindingFrameworkRecord()->id, handle, 0));
        // Held as the engine holds listeners.
        SOMAddRef(stub);
    }
    // Matches the one `SOMAddRef` of the constructor. A copied `Imported` would release the same
    // stub twice, so pass these by reference or pointer.
    ~Imported() { SOMRelease(stub); }

    SOMHandle_s handle = nullptr;
    SOMObject* stub = nullptr;
};

TEST_F(JSBinding, ScriptFunctionsAndObjectsImplementInterfaces)
{
    Context context;
    ASSERT_TRUE(context.check(R"(
        var calls = [];
        var listener = function (e) { calls.push('function:' + (e === null)); };
        var object = { handleEvent: function (e) { calls.push('object'); } };
        var box = { messageBox: function () { return {}; } };
        var actions = { performAction: function (a, b) { calls.push(a === null ? 'null' : typeof a, b); } };
    )"));
    {
        // The inner scope releases all the stubs before the recorded calls are checked.
        Imported function(context, "listener", kEventListener);
        Imported object(context, "object", kEventListener);
        dynamic_cast<XPEventListener*>(function.stub)->handleEvent(nullptr);
        dynamic_cast<XPEventListener*>(object.stub)->handleEvent(nullptr);

        // A result of the wrong type fails the engine's call with 4.
        Imported box(context, "box", kMessageBoxSupport);
        try {
            dynamic_cast<MessageBoxSupport*>(box.stub)->messageBox(1, XPString("a"), XPString("b"), XPString("c"));
            ADD_FAILURE() << "an object is no short";
        } catch (const SOMErrorInfo_s& error) {
            EXPECT_EQ(4u, error.code);
        }

        // A null string reaches the script as null, an empty one as "".
        Imported actions(context, "actions", kHostActionSupport);
        dynamic_cast<HostActionSupport*>(actions.stub)->performAction(XPString(), XPString(""));

        // The same script object is imported once.
        Imported again(context, "listener", kEventListener);
        // `objectToVariant` asks `JSBindingImportedHandle` for this object and class id before it
        // imports, so the second conversion finds the first handle. Each `Imported` still holds a
        // reference of its own.
        EXPECT_EQ(function.handle, again.handle);
    }
    // Four entries were pushed: the last is the empty string, which leaves the trailing comma. The
    // message box function records nothing.
    EXPECT_TRUE(context.check(
        "check(calls.join() === 'function:true,object,null,', calls.join());"));
}

TEST_F(JSBinding, ObjectsPassedForStringsGiveTheirToString)
{
    Context context;
    // The third parameter is a string, so `JSBindingValueToVariant` calls the object's `toString`
    // and converts the answer. A plain `{}` yields "[object Object]", which does not parse as a
    // script, and the failure comes back as an exception with code 1.
    EXPECT_TRUE(context.check(R"(
        var engine = new derizedi.viewer.ECMAScriptEngine();
        engine.evalScript(1, true, { toString: function () { return 'var fine = 1;'; } });
        var failed = false;
        try { engine.evalScript(1, true, {}); } catch (e) { failed = e.code === 1; }
        check(failed, '[object Object] is no script');
    )"));
}

TEST_F(JSBinding, AnEngineObjectIsOneWrapper)
{
    Context context;
    SOMObject* object = jstest::makeObject(kBinaryData);
    ASSERT_TRUE(context.name("a", object));
    ASSERT_TRUE(context.name("b", object));
    EXPECT_TRUE(context.check("check(a === b, 'identity'); a.length = 2; check(b.length === 2, 'shared');"));
    SOMRelease(object);
}

// Counts the occupied slots of the framework's handle table, which has 2^`tableLog2` entries, 16
// for a value of 4. Without a record or table the loop never starts and the answer is 0.
size_t handlesInUse()
{
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(JSBindingFrameworkRecord()->id);
    size_t count = 0;
    for (uint32_t i = 0; record && record->table && i < (1u << record->tableLog2); ++i)
        count += record->table[i].handle != 0;
    return count;
}

TEST_F(JSBinding, WrappersAndListenersSurviveMovingCollections)
{
    Context context;
    JSContext* cx = JSRuntimeContext();
    SOMObject* kept = jstest::makeObject(kBinaryData);
    ASSERT_TRUE(context.name("kept", kept));
    ASSERT_TRUE(context.check("var hits = 0; var first = kept; kept.length = 1;"));
    // Pointers, because moving an `Imported` around inside the vector would run its destructor and
    // release the stub.
    std::vector<Imported*> listeners;
    size_t handlesAfterFirstRounds = 0;
    for (int round = 0; round < 1000; ++round) {
        // Wrappers nobody keeps, and a new listener each round.
        ASSERT_TRUE(context.check("for (var i = 0; i < 3; ++i) new derizedi.viewer.BinaryData().length = 4;"
                                  "var listener = function () { ++hits; };"));
        // The script has just put a new function in `listener`, so this import makes a new stub,
        // and the previous function is no longer reachable through that global.
        listeners.push_back(new Imported(context, "listener", kEventListener));
        JSBindingCollectGarbage(cx, true);
        // Moved listeners are still called, moved wrappers still found.
        for (Imported* imported : listeners)
            dynamic_cast<XPEventListener*>(imported->stub)->handleEvent(nullptr);
        // `first` keeps the original wrapper reachable, so naming the object again after a
        // collection must find that wrapper, at whatever address it now has.
        ASSERT_TRUE(context.name("again", kept));
        ASSERT_TRUE(context.check("check(again === first && again.length === 1, 'identity');"));
        // Keep the last few listeners; the others are let go.
        if (listeners.size() > 4) {
            delete listeners.front();
            listeners.erase(listeners.begin());
        }
        // By round 10 the list has long settled at four listeners between rounds, so this is a
        // steady count. A single handle left behind per round would add 989 by the end, far above
        // the margin of 2.
        if (round == 10)
            handlesAfterFirstRounds = handlesInUse();
    }
    // The handles of dead wrappers and released listeners went: the count
    // stays where it was after a few rounds.
    EXPECT_LE(handlesInUse(), handlesAfterFirstRounds + 2);
    // Rounds 0 to 3 call 1, 2, 3 and 4 listeners and the other 996 rounds call 5 each: 10 + 4980 =
    // 4990 hits. Losing listeners to the collector would show here.
    EXPECT_TRUE(context.check("check(hits > 4000, hits);"));
    for (Imported* imported : listeners)
        delete imported;
    SOMRelease(kept);
}

TEST_F(JSBinding, DocumentsDoNotSeeEachOthersPrototypes)
{
    Context one;
    Context two;
    // Prototypes are recorded per realm in `JSRealmData`, so replacing `get` here must leave the
    // other context's `BinaryData.prototype` alone; there, an empty block still answers -1.
    ASSERT_TRUE(one.check(R"(
        Object.prototype.p = 1;
        derizedi.viewer.BinaryData.prototype.get = function () { return 7; };
        check(new derizedi.viewer.BinaryData().get(0) === 7, 'own change');
    )"));
    EXPECT_TRUE(two.check(R"(
        check(({}).p === undefined, 'Object.prototype');
        check(new derizedi.viewer.BinaryData().get(0) === -1, 'BinaryData.prototype');
    )"));
    // An object of one document reaching the other is still the same one.
    SOMObject* object = jstest::makeObject(kBinaryData);
    // Only prototypes and globals are separate. Both names lead to the same engine object, so a
    // length set in one document is read back in the other.
    ASSERT_TRUE(one.name("shared", object));
    ASSERT_TRUE(two.name("shared", object));
    EXPECT_TRUE(two.check("shared.length = 3;"));
    EXPECT_TRUE(one.check("check(shared.length === 3, 'shared');"));
    SOMRelease(object);
}

} // namespace
