// Invoke, call thunks and the variant conversions, on stand-in engine
// classes bound to real method rows of the package.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "CommaLocaleTestSupport.h"
#include "SOMAutoFrame.h"
#include "SOMCallThunks.h"
#include "SOMFrameworkTestSupport.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "SOMVariantConversion.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

// Method rows used below (ids from the package contents).
enum {
    kNodeName = 4,
    kSetNodeValue = 5,
    kNodeType = 7,
    kAppendChild = 19,
    kHasChildNodes = 20,
    kCloneNode = 21,
    kListItem = 29,
    kListLength = 30,
    kGetAttribute = 53,
    kSetProperty = 185,
    kSetRectX = 207,
    // Has no entry in g_bindings, so a call to it passes the other checks and then finds no thunk.
    kHasFeature = 1
};

// An exception type that translateTyped below recognises; its code ends up in the record's extra
// field.
struct TypedFailure {
    int code;
};

// Answers class id 3, so the node rows above accept it. The tests keep these objects on the stack
// or in the fixture, which is why cleanup must not delete them.
class FakeNode : public SOMObjectImpl {
public:
    int getClass() const override { return 3; }
    void cleanup() override {}

    XPString getNodeName() const { return XPString("fake"); }
    // The top bit of the 16 is set, so the value shows how a short is widened: as a signed word it
    // is -2.
    uint16_t getNodeType() const { return 0xFFFE; }
    FakeNode* appendChild(FakeNode* child)
    {
        lastChild = child;
        return child;
    }
    // Always null, to show what a null object looks like as a result.
    FakeNode* cloneNode(bool) { return nullptr; }
    // The text picks the failure: "som" throws an error record, "typed" a type the translator
    // knows, "other" a standard exception. Other text is stored.
    void setNodeValue(const XPString& value)
    {
        if (value.compare("som") == 0)
            throw SOMErrorInfo_s{13, 0, nullptr};
        if (value.compare("typed") == 0)
            throw TypedFailure{8};
        if (value.compare("other") == 0)
            throw std::runtime_error("other");
        lastValue = value;
    }
    // Calls itself again through the package until `remaining` is used up.
    bool hasChildNodes()
    {
        depths.push_back(SOMStackGet()->depth);
        // The count is tested before it drops, so remaining = 25 gives 26 runs: 25 that call again
        // and one that ends the chain.
        if (remaining-- <= 0)
            return true;
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        const bool ok = SOMInvoke(framework, handle, kHasChildNodes, 0, nullptr, &result, &error,
                                  nullptr);
        // Tells whether the nested call went through, not what it answered. When the innermost
        // call is refused, its caller stores the record and answers false, but that answer is
        // itself a successful call, so the outer levels store nothing.
        if (!ok)
            nestedError = error;
        return ok;
    }

    FakeNode* lastChild = nullptr;
    XPString lastValue;
    int remaining = 0;
    int framework = 0;
    // Must be a handle of the framework named in `framework`; the test sets both before the first
    // call.
    SOMHandle_s handle = nullptr;
    std::vector<int> depths;
    SOMErrorInfo_s nestedError{};
};

// Answers class id 4 and keeps the index it was called with, after conversion from the script's
// argument.
class FakeList : public SOMObjectImpl {
public:
    int getClass() const override { return 4; }
    void cleanup() override {}
    FakeNode* item(uint32_t index)
    {
        lastIndex = index;
        return nullptr;
    }
    // All 32 bits set: read as a signed long, the same word is -1.
    uint32_t getLength() { return 0xFFFFFFFFu; }
    // Starts at a value that none of the index cases expects.
    uint32_t lastIndex = 7;
};

// Answers class id 40 and logs each call as name=value|priority. A null priority is logged as
// "|null", while an empty one would end in a bare "|", so a default of null can be told from an
// empty string.
class FakeStyle : public SOMObjectImpl {
public:
    int getClass() const override { return 40; }
    void cleanup() override {}
    void setProperty(const XPString& name, const XPString& value, const XPString& priority)
    {
        calls.push_back(std::string(name.c_str()) + "=" + value.c_str()
                        + (priority.isNull() ? "|null" : "|" + std::string(priority.c_str())));
    }
    std::vector<std::string> calls;
};

// Answers class id 47; its setter takes a float, the narrowing case for numbers that arrive as
// doubles.
class FakeRect : public SOMObjectImpl {
public:
    int getClass() const override { return 47; }
    void cleanup() override {}
    void setX(float x) { this->x = x; }
    float x = 0;
};

// Rethrows the exception in flight to learn its type, so it may run only while one is being
// handled; a bare throw elsewhere terminates the program. False means the type is not known here,
// and the record is left as it was.
bool translateTyped(SOMErrorInfo_s* error)
{
    try {
        throw;
    } catch (const TypedFailure& failure) {
        error->code = static_cast<uint32_t>(kSOMErrorTypedException) + 1;
        error->extra = failure.code;
        return true;
    } catch (...) {
        return false;
    }
}

const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&FakeNode::getNodeName>(kNodeName),
    SOMBind<&FakeNode::setNodeValue>(kSetNodeValue),
    SOMBind<&FakeNode::getNodeType>(kNodeType),
    SOMBind<&FakeNode::appendChild>(kAppendChild),
    SOMBind<&FakeNode::hasChildNodes>(kHasChildNodes),
    SOMBind<&FakeNode::cloneNode>(kCloneNode),
    SOMBind<&FakeList::item>(kListItem),
    SOMBind<&FakeList::getLength>(kListLength),
    SOMBind<&FakeStyle::setProperty>(kSetProperty),
    SOMBind<&FakeRect::setX>(kSetRectX),
};

// Reads the text without releasing the variant, which remains the test's task. A null string shows
// as "<null>", so it differs from an empty one.
std::string text(const SOMVariant_s& variant)
{
    const XPString value(variant);
    return value.isNull() ? "<null>" : std::string(value.c_str(), value.length());
}

// Also serves for booleans, unsigned longs and other types kept in the same 32-bit word; the
// second parameter changes the label, not the bits.
SOMVariant_s longVariant(int32_t value, int32_t type = kSOMTypeLong)
{
    SOMVariant_s variant{};
    variant.type = type;
    variant.value.i = value;
    return variant;
}

SOMVariant_s doubleVariant(double value)
{
    SOMVariant_s variant{};
    variant.type = kSOMTypeDouble;
    variant.value.d = value;
    return variant;
}

// The length -1 stands for text that ends at its zero byte. The test that asks for the variant
// must release it.
SOMVariant_s stringVariant(const char* value)
{
    SOMVariant_s variant{};
    SOMMakeStringVariantUTF8(&variant, value, -1);
    return variant;
}

class Invoke : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The call returns how many bindings were refused, so 0 means that each of them fits its
        // row.
        ASSERT_EQ(0u, SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]));
        SOMRegisterExceptionTranslator(&translateTyped);
        id = SOMRegisterFramework(&framework("test"));
        // The handle is made after registration because it belongs to the framework's id.
        nodeHandle = SOMGetObjectHandle(id, &node);
    }

    // Labels the variant with the object's real class, so passing a list where a node is declared
    // gives a type mismatch and not a disguised node.
    SOMVariant_s objectVariant(SOMObject* object)
    {
        SOMVariant_s variant{};
        variant.type = object->getClass();
        variant.value.handle = SOMGetObjectHandle(id, object);
        return variant;
    }

    // The vector holds shallow copies, so strings among the arguments still belong to the test.
    // The previous result is overwritten without being released: a test that got a string must
    // release it before the next call.
    bool call(SOMObject* object, int method, std::vector<SOMVariant_s> args = {})
    {
        result = SOMVariant_s{};
        error = SOMErrorInfo_s{};
        return SOMInvoke(id, SOMGetObjectHandle(id, object), method, static_cast<int>(args.size()),
                         args.data(), &result, &error, nullptr);
    }

    // The text the package makes from the current error record. The variant is released here,
    // after its text has been copied.
    std::string message()
    {
        SOMVariant_s out{};
        EXPECT_TRUE(SOMGetErrorMessage(id, &error, nullptr, nullptr, &out));
        std::string value = text(out);
        XPString::releaseStringVariant(&out);
        return value;
    }

    int id = 0;
    FakeNode node;
    SOMHandle_s nodeHandle = nullptr;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
};

TEST_F(Invoke, ChecksFailInOrderWithTheirRecords)
{
    TestObject text(9);
    FakeNode stale;
    SOMHandle_s staleHandle = SOMGetObjectHandle(id, &stale);
    // Once released, the handle no longer names an object, although `stale` itself is still alive.
    SOMReleaseHandle(id, staleHandle);

    // The rows follow the order of the checks in SOMInvoke: each passes the checks before its own
    // and fails there. Extra then holds what the check was about: the framework id, the handle's
    // value, the method id, the object's class 9, or the expected count 1.
    struct Case {
        int framework;
        SOMHandle_s handle;
        int method;
        int argc;
        uint32_t code;
        int32_t extra;
        const char* text;
    } const cases[] = {
        {99, nodeHandle, kNodeName, 0, 5, 99, nullptr},
        {id, nullptr, kNodeName, 0, 8, 0, nullptr},
        {id, staleHandle, kNodeName, 0, 6, static_cast<int32_t>(valueOf(staleHandle)), nullptr},
        {id, nodeHandle, 0, 0, 9, 0, nullptr},
        {id, nodeHandle, 472, 0, 9, 472, nullptr},
        {id, SOMGetObjectHandle(id, &text), kGetAttribute, 1, 7, 9, "getAttribute"},
        {id, nodeHandle, kAppendChild, 0, 2, 1, "appendChild"},
        {id, nodeHandle, kAppendChild, 2, 2, 1, "appendChild"},
    };
    // These strings would not convert to a node, but no case gets as far as conversion.
    SOMVariant_s args[2] = {stringVariant("a"), stringVariant("b")};
    for (const Case& c : cases) {
        SOMErrorInfo_s record{};
        EXPECT_FALSE(SOMInvoke(c.framework, c.handle, c.method, c.argc, args, &result, &record, nullptr));
        expectError(record, c.code, c.extra, c.text);
    }
    XPString::releaseStringVariant(&args[0]);
    XPString::releaseStringVariant(&args[1]);

    // A row whose member is not bound is not run: the method is not found.
    TestObject domImplementation(2);
    // Object, class and argument count are all in order here, so the missing thunk is the one
    // thing left to fail.
    EXPECT_FALSE(call(&domImplementation, kHasFeature, {longVariant(1), longVariant(2)}));
    expectError(error, 12, 0, "hasFeature");
}

TEST_F(Invoke, ThunksConvertArgumentsAndResults)
{
    ASSERT_TRUE(call(&node, kNodeName));
    EXPECT_EQ(kSOMTypeString, result.type);
    EXPECT_EQ(unsigned(kSOMStringUTF8), result.encoding);
    EXPECT_EQ("fake", text(result));
    XPString::releaseStringVariant(&result);

    ASSERT_TRUE(call(&node, kNodeType));
    EXPECT_EQ(kSOMTypeShort, result.type);
    EXPECT_EQ(-2, result.value.i) << "shorts are sign-extended";

    FakeNode child;
    ASSERT_TRUE(call(&node, kAppendChild, {objectVariant(&child)}));
    EXPECT_EQ(&child, node.lastChild);
    // The result is labelled with the object's class, and its handle is the one the framework
    // already has for the child.
    EXPECT_EQ(3, result.type);
    EXPECT_EQ(SOMGetObjectHandle(id, &child), result.value.handle);

    ASSERT_TRUE(call(&node, kCloneNode, {longVariant(1, kSOMTypeBoolean)}));
    EXPECT_EQ(1, result.type) << "a null object comes back as {1, 0, 0}";
    EXPECT_EQ(nullptr, result.value.handle);

    SOMVariant_s notANode = stringVariant("x");
    EXPECT_FALSE(call(&node, kAppendChild, {notANode}));
    // Extra counts arguments from 0, while the message counts from 1; hence 0 here and 1 in the
    // text below.
    expectError(error, 3, 0, "appendChild");
    EXPECT_EQ("Parameter type mismatch: 1", message());
    XPString::releaseStringVariant(&notANode);
    // An object of the wrong class is a mismatch too.
    FakeList list;
    EXPECT_FALSE(call(&node, kAppendChild, {objectVariant(&list)}));
    expectError(error, 3, 0, "appendChild");

    ASSERT_TRUE(call(&list, kListLength));
    EXPECT_EQ(kSOMTypeLong, result.type);
    EXPECT_EQ(-1, result.value.i) << "unsigned results keep their 32 bits";

    FakeRect rect;
    ASSERT_TRUE(call(&rect, kSetRectX, {doubleVariant(2.5)}));
    EXPECT_EQ(2.5f, rect.x);
    EXPECT_EQ(kSOMTypeVoid, result.type);
    // 1e300 is beyond the range of float; the call still succeeds, with infinity, where an integer
    // parameter would saturate.
    ASSERT_TRUE(call(&rect, kSetRectX, {doubleVariant(1e300)}));
    EXPECT_TRUE(std::isinf(rect.x));
}

TEST_F(Invoke, ScriptNumbersBecomeIndexesWithoutOverflow)
{
    FakeList list;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each argument goes through the conversion to an unsigned 32-bit index. Too large a number
    // stops at the unsigned maximum, but too small a one stops at the signed minimum, whose bits
    // are 0x80000000; NaN gives 0.
    struct {
        SOMVariant_s argument;
        uint32_t index;
    } const cases[] = {
        {longVariant(5), 5},
        {longVariant(-1), 0xFFFFFFFFu},          // names no item, as the 32-bit word did
        {doubleVariant(3.9), 3},                 // truncated toward zero
        {doubleVariant(-0.9), 0},
        {doubleVariant(nan), 0},
        {doubleVariant(1e300), 0xFFFFFFFFu},     // saturates
        {doubleVariant(-1e300), 0x80000000u},
        {doubleVariant(4294967295.0), 0xFFFFFFFFu},
        {longVariant(1, kSOMTypeBoolean), 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(call(&list, kListItem, {c.argument}));
        EXPECT_EQ(c.index, list.lastIndex);
    }
    // Leading blanks are skipped and reading stops at the first character that is no digit,
    // leaving -12, whose bits become the index.
    SOMVariant_s digits = stringVariant("  -12abc");
    ASSERT_TRUE(call(&list, kListItem, {digits}));
    EXPECT_EQ(static_cast<uint32_t>(-12), list.lastIndex);
    XPString::releaseStringVariant(&digits);
    // More digits than 64 bits can hold: the value saturates and does not wrap.
    SOMVariant_s huge = stringVariant("99999999999999999999999");
    ASSERT_TRUE(call(&list, kListItem, {huge}));
    EXPECT_EQ(0xFFFFFFFFu, list.lastIndex);
    XPString::releaseStringVariant(&huge);

    // Signed parameters saturate at their own range.
    EXPECT_EQ(INT32_MAX, SOMNarrowInteger<int32_t>(SOMSaturateNumber(1e300)));
    // Asked for as long, the result is still limited to 32 bits, even where long is 64 bits wide.
    EXPECT_EQ(INT32_MIN, SOMNarrowInteger<long>(SOMSaturateNumber(-1e300)));
    EXPECT_EQ(0, SOMNarrowInteger<int32_t>(SOMSaturateNumber(nan)));
}

TEST(VariantConversion, TextsNumbersAndBooleans)
{
    XPString out;
    struct {
        SOMVariant_s variant;
        const char* text;
    } const texts[] = {
        {longVariant(-3), "-3"},
        {longVariant(-1, kSOMTypeUnsignedLong), "4294967295"},
        {doubleVariant(0.5), "0.5"},
        {longVariant(1, kSOMTypeBoolean), "true"},
    };
    for (const auto& t : texts) {
        ASSERT_TRUE(SOMVariantToXPString(&t.variant, &out));
        EXPECT_STREQ(t.text, out.c_str());
    }
    // A zeroed variant converts successfully to a null string; it is not an error.
    SOMVariant_s none{};
    ASSERT_TRUE(SOMVariantToXPString(&none, &out));
    EXPECT_TRUE(out.isNull());

    // Empty text, "0", "false" and "FALSE" are false. The comparison is not case-blind, so "False"
    // counts as true, like other text.
    struct {
        const char* text;
        bool value;
    } const booleans[] = {{"", false}, {"0", false}, {"false", false}, {"FALSE", false},
                          {"False", true}, {"no", true}};
    for (const auto& b : booleans) {
        SOMVariant_s variant = stringVariant(b.text);
        // Starts as the opposite of the expected value, so a conversion that writes nothing is
        // noticed.
        bool value = !b.value;
        ASSERT_TRUE(SOMVariantToBoolean(&variant, &value));
        EXPECT_EQ(b.value, value) << b.text;
        XPString::releaseStringVariant(&variant);
    }

    float number = 0;
    SOMVariant_s good = stringVariant("1.5");
    SOMVariant_s bad = stringVariant("abc");
    EXPECT_TRUE(SOMVariantToFloat(&good, &number));
    EXPECT_EQ(1.5f, number);
    // Text that is no number is refused for a float, whereas the integer conversion to 64 bits
    // below turns "x" into 0.
    EXPECT_FALSE(SOMVariantToFloat(&bad, &number));
    {
        // Scripts write numbers with a '.', whatever the host's locale.
        CommaLocale locale;
        ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
        // Reset because the earlier conversion already left 1.5 here, which would hide a failure.
        number = 0;
        EXPECT_TRUE(SOMVariantToFloat(&good, &number));
        EXPECT_EQ(1.5f, number);
        // Numbers turned into text for a string parameter keep their '.'.
        SOMVariant_s fraction{};
        fraction.type = kSOMTypeFloat;
        // -2.5 and 0.125 are exact in binary, so the expected text does not depend on rounding.
        fraction.value.f = -2.5f;
        XPString text;
        EXPECT_TRUE(SOMVariantToXPString(&fraction, &text));
        EXPECT_STREQ("-2.5", text.c_str());
        fraction.type = kSOMTypeDouble;
        fraction.value.d = 0.125;
        EXPECT_TRUE(SOMVariantToXPString(&fraction, &text));
        EXPECT_STREQ("0.125", text.c_str());
    }
    XPString::releaseStringVariant(&good);
    XPString::releaseStringVariant(&bad);

    long value = 0;
    SOMVariant_s nullText{};
    nullText.type = kSOMTypeString;
    nullText.encoding = kSOMStringUTF8;
    // A null string is no number: unlike text without digits, it is refused.
    EXPECT_FALSE(SOMVariantToLong(&nullText, &value));
    SOMVariant_s binary{};
    binary.type = kSOMTypeBinary;
    EXPECT_FALSE(SOMVariantToLong(&binary, &value));
    short low = 0;
    // Longs are cut to their low 16 bits, not saturated: 0x12345 keeps 0x2345.
    SOMVariant_s wide = longVariant(0x12345);
    EXPECT_TRUE(SOMVariantToShort(&wide, &low));
    EXPECT_EQ(0x2345, low);
}

TEST(VariantConversion, UnsignedShortByteSixtyFourBitAndDouble)
{
    unsigned short unsignedShort = 0;
    // All bits set, so the low 16 read as unsigned are 0xFFFF.
    SOMVariant_s negative = longVariant(-1);
    ASSERT_TRUE(SOMVariantToUnsignedShort(&negative, &unsignedShort));
    EXPECT_EQ(0xFFFFu, unsignedShort);
    SOMVariant_s wide = longVariant(0x12345);
    ASSERT_TRUE(SOMVariantToUnsignedShort(&wide, &unsignedShort));
    EXPECT_EQ(0x2345u, unsignedShort);

    int8_t byte = 0;
    // The low byte of 0x1FF is 0xFF, which is -1 as a signed byte.
    SOMVariant_s low = longVariant(0x1FF);
    ASSERT_TRUE(SOMVariantToInt8(&low, &byte));
    EXPECT_EQ(-1, byte);
    // The text reads as 130, or 0x82, and that byte is -126 when signed: text is cut down like a
    // long.
    SOMVariant_s text = stringVariant(" 130x");
    ASSERT_TRUE(SOMVariantToInt8(&text, &byte));
    EXPECT_EQ(-126, byte);
    XPString::releaseStringVariant(&text);

    int64_t big = 0;
    SOMVariant_s int64{};
    int64.type = kSOMTypeInt64;
    // Too large for 32 bits, so a detour through a long would change it.
    int64.value.i64 = INT64_C(-5000000000);
    ASSERT_TRUE(SOMVariantToInt64(&int64, &big));
    EXPECT_EQ(INT64_C(-5000000000), big);
    // The word holds -1, but its type says unsigned, so widening must give 4294967295.
    SOMVariant_s unsignedWord = longVariant(-1, kSOMTypeUnsignedLong);
    ASSERT_TRUE(SOMVariantToInt64(&unsignedWord, &big));
    EXPECT_EQ(INT64_C(4294967295), big);
    const SOMVariant_s hugeNegative = doubleVariant(-1e300);
    ASSERT_TRUE(SOMVariantToInt64(&hugeNegative, &big));
    EXPECT_EQ(INT64_MIN, big);
    // The first value needs more than 32 bits. The others cover saturation at both ends, the exact
    // minimum, which must not be taken for an overflow, and text without digits, which gives 0 and
    // still succeeds.
    struct {
        const char* text;
        int64_t value;
    } const decimals[] = {{"12345678901", INT64_C(12345678901)},
                          {"99999999999999999999", INT64_MAX},
                          {"-9223372036854775808", INT64_MIN},
                          {"-99999999999999999999", INT64_MIN},
                          {"x", 0}};
    for (const auto& d : decimals) {
        SOMVariant_s variant = stringVariant(d.text);
        ASSERT_TRUE(SOMVariantToInt64(&variant, &big));
        EXPECT_EQ(d.value, big) << d.text;
        XPString::releaseStringVariant(&variant);
    }

    double number = 0;
    SOMVariant_s unsigned64{};
    unsigned64.type = kSOMTypeUnsignedInt64;
    // The bits of -1 read as unsigned are 2^64 - 1. A double cannot hold that exactly, so both the
    // result and the literal below round to 2^64.
    unsigned64.value.i64 = -1;
    ASSERT_TRUE(SOMVariantToDouble(&unsigned64, &number));
    EXPECT_EQ(18446744073709551615.0, number);
    ASSERT_TRUE(SOMVariantToDouble(&negative, &number));
    EXPECT_EQ(-1.0, number);
    SOMVariant_s precise = stringVariant("0.1");
    ASSERT_TRUE(SOMVariantToDouble(&precise, &number));
    EXPECT_EQ(0.1, number);  // read as a double, not through a float
    XPString::releaseStringVariant(&precise);
    SOMVariant_s notANumber = stringVariant("abc");
    EXPECT_FALSE(SOMVariantToDouble(&notANumber, &number));
    XPString::releaseStringVariant(&notANumber);
    SOMVariant_s binary{};
    binary.type = kSOMTypeBinary;
    EXPECT_FALSE(SOMVariantToDouble(&binary, &number));
    EXPECT_FALSE(SOMVariantToInt64(&binary, &big));
}

TEST_F(Invoke, ObjectsComeOnlyFromHandlesOfARegisteredFramework)
{
    // Framework id 0 would read the handle as an object's address: no
    // converter takes a handle on behalf of a framework that is not there.
    SOMVariant_s address{};
    address.type = node.getClass();
    // Cast to SOMObject first: the address of the base part is what a framework without a table
    // would use, and it may differ from the address of the FakeNode.
    address.value.handle = reinterpret_cast<SOMHandle_s>(static_cast<SOMObject*>(&node));
    SOMObject* object = nullptr;
    EXPECT_FALSE(SOMVariantToObject(&address, 0, 3, &object));
    EXPECT_FALSE(SOMVariantToObject(&address, 99, 3, &object));
    // A refused conversion leaves the output untouched.
    EXPECT_EQ(nullptr, object);
    SOMBinary_s bytes{nullptr, 0};
    SOMBinaryHold_s hold{};
    EXPECT_FALSE(SOMVariantToBinary(&address, 0, &bytes, &hold));

    SOMVariant_s handle = objectVariant(&node);
    EXPECT_TRUE(SOMVariantToObject(&handle, id, 3, &object));
    EXPECT_EQ(&node, object);
}

TEST_F(Invoke, ExceptionsBecomeErrorRecords)
{
    // One case for each way out of setNodeValue: a thrown record keeps its code, the translator
    // supplies code and extra for its type, and an exception that nobody knows gets the general
    // code.
    struct {
        const char* value;
        uint32_t code;
        int32_t extra;
    } const cases[] = {
        {"som", 13, 0},
        {"typed", static_cast<uint32_t>(kSOMErrorTypedException) + 1, 8},
        {"other", kSOMErrorUnexpectedException, 0},
    };
    for (const auto& c : cases) {
        SOMVariant_s argument = stringVariant(c.value);
        EXPECT_FALSE(call(&node, kSetNodeValue, {argument}));
        // The member throws a record without a text or no record at all, so the name in the result
        // was added on the way out.
        expectError(error, c.code, c.extra, "nodeValue");
        // A record that already held a text gets the method's name too.
        SOMErrorInfo_s used{99, 99, "earlier"};
        EXPECT_FALSE(SOMInvoke(id, nodeHandle, kSetNodeValue, 1, &argument, &result, &used, nullptr));
        expectError(used, c.code, c.extra, "nodeValue");
        XPString::releaseStringVariant(&argument);
    }
    // A frame left behind would count against the depth limit of later calls.
    EXPECT_EQ(nullptr, SOMStackGet()) << "frames are popped when a member throws";
}

TEST_F(Invoke, MissingTrailingArgumentsComeFromDefaults)
{
    FakeStyle style;
    SOMVariant_s name = stringVariant("fill");
    SOMVariant_s value = stringVariant("red");
    ASSERT_TRUE(call(&style, kSetProperty, {name, value}));
    ASSERT_EQ(1u, style.calls.size());
    // The missing third argument arrived as a null priority, the declared default.
    EXPECT_EQ("fill=red|null", style.calls[0]);

    EXPECT_FALSE(call(&style, kSetProperty, {name}));
    expectError(error, 2, 3, "setProperty");
    EXPECT_EQ("Wrong number of parameters, 3 expected", message());

    SOMErrorInfo_s record{};
    // The same two arguments are refused here, because the variable-argument form does not fill in
    // defaults.
    EXPECT_FALSE(SOMInvokeV(id, SOMGetObjectHandle(id, &style), kSetProperty, 2, nullptr, &record,
                            nullptr, &name, &value));
    EXPECT_EQ(2u, record.code);
    XPString::releaseStringVariant(&name);
    XPString::releaseStringVariant(&value);
}

TEST_F(Invoke, VariableArgumentFormsReadAndWriteByDeclaredType)
{
    FakeNode child;
    // Despite its type this receives a handle, not an object address, so it is cast back before it
    // is compared.
    FakeNode* returned = nullptr;
    SOMErrorInfo_s record{};
    SOMHandle_s childHandle = SOMGetObjectHandle(id, &child);
    ASSERT_TRUE(SOMInvokeV(id, nodeHandle, kAppendChild, 1, &returned, &record, nullptr, childHandle));
    EXPECT_EQ(&child, node.lastChild);
    EXPECT_EQ(childHandle, reinterpret_cast<SOMHandle_s>(returned));

    // Must be 16 bits wide, the size written for a short. The sign-extended -2 is cut back to
    // 0xFFFE.
    uint16_t type = 0;
    ASSERT_TRUE(SOMInvokeV(id, nodeHandle, kNodeType, 0, &type, &record, nullptr));
    EXPECT_EQ(0xFFFE, type);

    SOMVariant_s name{};
    ASSERT_TRUE(SOMInvokeV(id, nodeHandle, kNodeName, 0, &name, &record, nullptr));
    EXPECT_EQ("fake", text(name));
    XPString::releaseStringVariant(&name);
    // Without a place for it the string result is released here.
    ASSERT_TRUE(SOMInvokeV(id, nodeHandle, kNodeName, 0, nullptr, &record, nullptr));

    FakeRect rect;
    // 4.25 travels as a double and is exact as a float, so equality can be tested.
    ASSERT_TRUE(SOMInvokeV(id, SOMGetObjectHandle(id, &rect), kSetRectX, 1, nullptr, &record, nullptr, 4.25));
    EXPECT_EQ(4.25f, rect.x);
}

TEST_F(Invoke, TheTwentySeventhNestedCallOverflows)
{
    node.framework = id;
    node.handle = nodeHandle;
    // One outer call and 25 nested ones make 26 frames. Depth counts from 0, so the innermost one
    // reports 25.
    node.remaining = 25;
    int data = 0;
    ASSERT_TRUE(SOMInvoke(id, nodeHandle, kHasChildNodes, 0, nullptr, &result, &error, &data));
    EXPECT_EQ(26u, node.depths.size());
    EXPECT_EQ(25, node.depths.back());
    EXPECT_EQ(nullptr, SOMStackGet());

    node.depths.clear();
    // One more level: the 26th run still starts and logs its depth, but its own nested call is
    // refused, so the log again has 26 entries.
    node.remaining = 26;
    // The call the 26th frame makes is refused; the calls below it return
    // normally.
    ASSERT_TRUE(SOMInvoke(id, nodeHandle, kHasChildNodes, 0, nullptr, &result, &error, &data));
    EXPECT_EQ(26u, node.depths.size());
    expectError(node.nestedError, 18, 0, "hasChildNodes");
    // message() reads the fixture's record, so the one the node kept is copied there first.
    error = node.nestedError;
    EXPECT_EQ("Stack overflow", message());
    EXPECT_EQ(nullptr, SOMStackGet());
}

TEST(CallThunks, EverySignatureHasItsThunk)
{
    // Goes through the whole signature table; a gap would make SOMInvoke answer "method not found"
    // for the methods that use that signature.
    for (int i = 0; i < kSOMSignatureCount; ++i)
        EXPECT_NE(nullptr, s_SOMSignatureTable[i].thunk) << s_SOMSignatureTable[i].letters;
    // A binding whose member does not fit its row is refused.
    const SOMMethodBinding_s wrong[] = {SOMBind<&FakeNode::getNodeName>(kAppendChild),
                                        SOMBind<&FakeNode::getNodeName>(0)};
    // The first member takes no argument and returns a string, unlike appendChild; the second
    // names id 0, which is no method. Both are counted as refused.
    EXPECT_EQ(2u, SOMRegisterMethodBindings(wrong, 2));
}

} // namespace
