// Style sheets, rules, declarations and the script value objects reached by
// method id, as scripts and the plug-in reach them.
#include "StyleBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CSSCascade.h"
#include "CSSParser.h"
#include "CommaLocaleTestSupport.h"
#include "DocumentStyle.h"
#include "SOMFrameworks.h"
#include "SOMInvokeTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "StyleTestSupport.h"
#include "XPDOMBindings.h"
#include "XPStringVariant.h"
#include "XPZString.h"

namespace {

using styletest::str;

// Ids from the table in StyleBindings.cpp, repeated as numbers; a row renumbered there has to be
// changed here too.
enum {
    kSheets = 155,
    kSheetListLength = 146,
    kSheetListItem = 147,
    kRuleListLength = 156,
    kRuleListItem = 157,
    kRuleType = 158,
    kRuleCSSText = 160,
    kStyleRuleStyle = 165,
    kGetPropertyValue = 181,
    kSetProperty = 185,
    kCSSRules = 197,
    kDeleteRule = 199,
    kPointX = 239,
    kPointY = 241,
    kRectWidth = 212,
    kSetA = 243,
    kGetA = 244,
    kGetE = 252,
    kInverse = 256,
    kTranslate = 257,
    kScale = 258
};

// A document's style role, as the SVG document carries it.
class SheetOwner : public DocumentStyle {
public:
    // Both peer methods pass through to m_peers, so a peer set for a framework is the one read
    // back for it.
    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        m_peers.setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return m_peers.getPeer(framework); }
    void* getThis() override { return this; }
    void cleanup() override {}

private:
    SOMPeerHolder m_peers;
};

// Makes calls by handle and method id through the inherited call(), which leaves its outcome in
// result and error. The helpers here build arguments and unpack results.
class StyleBindings : public SOMInvokeTest {
protected:
    void SetUp() override
    {
        // Both installers must refuse nothing. The style bindings were already installed at load,
        // so this also checks that a second run answers 0. A failure here stops the setup, and the
        // test body is then not run.
        ASSERT_EQ(0u, XPInstallDOMBindings());
        ASSERT_EQ(0u, StyleInstallBindings());
        SOMInvokeTest::SetUp();
    }

    static SOMVariant_s number(int32_t value)
    {
        SOMVariant_s variant{};
        variant.type = kSOMTypeLong;
        variant.value.i = value;
        return variant;
    }
    // For methods with an integer result. After a failed call the failure is recorded, but the
    // value returned means nothing.
    int32_t word(SOMHandle_s target, int method)
    {
        EXPECT_TRUE(call(target, method)) << method << " code " << error.code;
        return result.value.i;
    }
    // The caller must give the new handle back with SOMReleaseHandle.
    SOMHandle_s create(int classId)
    {
        SOMErrorInfo_s failure{};
        SOMHandle_s created = SOMCreateInstance(classId, id, &failure, nullptr);
        EXPECT_NE(nullptr, created) << classId << " code " << failure.code;
        return created;
    }
};

// The blocks of the sheets that apply to the element, in cascade order.
std::vector<std::string> cascadedFill(const XPElement* element, const StyleSheetList& sheets)
{
    CSSStyleDeclarationContainerList list;
    // Only the given sheets are a source of declarations here; the other sources are passed as
    // null.
    CSSCascade::appendSelectingDeclarations(list, element, nullptr, nullptr, &sheets, nullptr,
                                            XPString("screen"));
    // One entry for each block that applies, even when it sets no fill. An empty result therefore
    // means that no rule matched.
    std::vector<std::string> fills;
    for (unsigned long i = 0; i < list.getLength(); ++i)
        fills.push_back(str(list.item(i)->getDeclaration()->getPropertyValue(XPString("fill"))));
    return fills;
}

// Edits one sheet through script handles and asks the C++ cascade after each step. The fill goes
// from red to blue to nothing, which proves that the handles work on the live sheet and not on a
// copy.
TEST_F(StyleBindings, AScriptReadsAndChangesAStyleSheetAndTheCascadeFollows)
{
    styletest::SVGTestDocument document;
    XPElement* svg = document.element("svg", &document);
    XPElement* group = document.element("g", svg);
    XPElement* rect = document.element("rect", group);

    XPZString message;
    const char source[] = "g rect { fill : red ; }";
    CSSStyleSheet* sheet = CSSParser::parseString(source, -1, message, nullptr, nullptr, XPString(),
                                                  XPString(), nullptr);
    ASSERT_NE(nullptr, sheet);
    SheetOwner owner;
    owner.getStyleSheetList()->appendStyleSheet(sheet);
    EXPECT_EQ(cascadedFill(rect, *owner.getStyleSheetList()), std::vector<std::string>{"red"});

    // The document's sheets, as a script finds them.
    SOMHandle_s sheets = object(handle(&owner), kSheets);
    EXPECT_EQ(1, word(sheets, kSheetListLength));
    SOMHandle_s sheetHandle = object(sheets, kSheetListItem, {number(0)});
    EXPECT_EQ(44, SOMGetHandleClass(id, sheetHandle));
    // The handle found through the list equals the one asked for directly: an object has one
    // handle, however it is reached.
    EXPECT_EQ(handle(sheet), sheetHandle);

    SOMHandle_s rules = object(sheetHandle, kCSSRules);
    EXPECT_EQ(1, word(rules, kRuleListLength));
    SOMHandle_s rule = object(rules, kRuleListItem, {number(0)});
    // 33 is the class of a style rule, the same id its base offset is stored under.
    EXPECT_EQ(33, SOMGetHandleClass(id, rule));
    // Rows of the base class CSSRule on a style rule.
    EXPECT_EQ("g rect {fill:red}", text(rule, kRuleCSSText));
    // 1 is STYLE_RULE in the DOM's rule types.
    EXPECT_EQ(1, word(rule, kRuleType));

    SOMHandle_s style = object(rule, kStyleRuleStyle);
    EXPECT_EQ("red", text(style, kGetPropertyValue, {string("fill")}));
    // The priority comes from its default.
    ASSERT_TRUE(call(style, kSetProperty, {string("fill"), string("blue")}));
    EXPECT_EQ("blue", text(style, kGetPropertyValue, {string("fill")}));
    EXPECT_EQ(cascadedFill(rect, *owner.getStyleSheetList()), std::vector<std::string>{"blue"});

    ASSERT_TRUE(call(sheetHandle, kDeleteRule, {number(0)}));
    // The rule list was fetched before the deletion and still shows it, since it is the sheet's
    // own list.
    EXPECT_EQ(0, word(rules, kRuleListLength));
    EXPECT_TRUE(cascadedFill(rect, *owner.getStyleSheetList()).empty());
    // The rule and its block are gone, and so are their handles.
    EXPECT_FALSE(call(style, kGetPropertyValue, {string("fill")}));
    EXPECT_EQ(6u, error.code);

    // An index error of the object model's lists is an unexpected exception.
    EXPECT_FALSE(call(sheetHandle, kDeleteRule, {number(0)}));
    // The sheet is empty by now, so index 0 is out of range. The error text names the method that
    // failed.
    EXPECT_EQ(unsigned(kSOMErrorUnexpectedException), error.code);
    EXPECT_STREQ("deleteRule", error.text);
}

// Creates value objects by class id: 63 is the point, 47 the rectangle and 64 the matrix.
TEST_F(StyleBindings, ValueObjectsAreCreatedAndCalledByScripts)
{
    SOMHandle_s point = create(63);
    SOMHandle_s rect = create(47);
    SOMHandle_s matrix = create(64);
    EXPECT_EQ(63, SOMGetHandleClass(id, point));
    EXPECT_EQ(47, SOMGetHandleClass(id, rect));
    EXPECT_EQ(64, SOMGetHandleClass(id, matrix));
    EXPECT_EQ(0.0f, real(point, kPointX));
    EXPECT_EQ(0.0f, real(point, kPointY));
    EXPECT_EQ(0.0f, real(rect, kRectWidth));
    // A new matrix is the identity, so a is 1 and not 0 like the fields of the other two.
    EXPECT_EQ(1.0f, real(matrix, kGetA));

    SOMErrorInfo_s failure{};
    // 99 takes the place of the id that create() passes. The call answers null and fills in the
    // failure, with the refused number in extra and the class name in text.
    EXPECT_EQ(nullptr, SOMCreateInstance(63, 99, &failure, nullptr));
    EXPECT_EQ(5u, failure.code);
    EXPECT_EQ(99, failure.extra);
    EXPECT_STREQ("SVGPoint", failure.text);

    // The scale is applied inside the translated system, so e stays 10 while a becomes 2.
    // Multiplied the other way round, e would be 20.
    SOMHandle_s translated = object(matrix, kTranslate, {real(10), real(20)});
    SOMHandle_s scaled = object(translated, kScale, {real(2)});
    EXPECT_EQ(64, SOMGetHandleClass(id, scaled));
    EXPECT_EQ(10.0f, real(scaled, kGetE));
    EXPECT_EQ(2.0f, real(scaled, kGetA));

    // (1, 2, 2, 4, 0, 0) has no inverse.
    SOMHandle_s singular = create(64);
    // The determinant is 1 * 4 - 2 * 2 = 0. Setters and getters alternate in the ids, so stepping
    // by two from 243 reaches the setters of a to f, ending at 253.
    const float values[] = {1, 2, 2, 4, 0, 0};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(call(singular, kSetA + 2 * i, {real(values[i])}));
    EXPECT_FALSE(call(singular, kInverse));
    EXPECT_EQ(0x80000003u, error.code);
    EXPECT_EQ(2, error.extra);
    EXPECT_STREQ("inverse", error.text);
    SOMVariant_s messageText{};
    // The message is looked up from the error record left by the failed call. The variant holds a
    // string that has to be released once it has been compared.
    ASSERT_TRUE(SOMGetErrorMessage(id, &error, nullptr, nullptr, &messageText));
    EXPECT_EQ("Matrix not invertable", str(XPString(messageText)));
    XPString::releaseStringVariant(&messageText);

    // translated and scaled are results of calls, yet they are new objects and need releasing like
    // the created ones.
    for (SOMHandle_s created : {point, rect, matrix, translated, scaled, singular})
        SOMReleaseHandle(id, created);
}

TEST_F(StyleBindings, ANumberTextArgumentReadsTheSameInACommaDecimalLocale)
{
    // Stays in force until the end of the test. A conversion that followed this locale would stop
    // at the point in 1.5 and give 1.
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    SOMHandle_s matrix = create(64);
    ASSERT_TRUE(call(matrix, kSetA, {string("1.5")}));
    EXPECT_EQ(1.5f, real(matrix, kGetA));
    SOMReleaseHandle(id, matrix);
}

// Walks the package's own class table instead of a list of ids, so a row added to one of these
// classes without a binding fails here and is named in the message.
TEST_F(StyleBindings, EveryRowOfTheDocumentStyleAndValueClassesIsBound)
{
    std::vector<int> classes;
    for (int c = 2; c <= 42; ++c)
        classes.push_back(c);
    for (int c : {44, 47, 63, 64})
        classes.push_back(c);
    for (int c : classes) {
        for (int i = 0; i < s_SOMClassTable[c].methodCount; ++i) {
            // Turns the position within the class into the id that is valid across the package.
            const int method = SOMGetClassMethod(c, i);
            EXPECT_NE(nullptr, SOMGetMethodBinding(method))
                << SOMGetClassName(c) << "." << SOMGetMethodName(method) << " (" << method << ")";
        }
    }
    // The inline style of an element comes with the SVG element base.
    EXPECT_EQ(nullptr, SOMGetMethodBinding(195));
}

} // namespace
