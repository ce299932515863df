/*
 * Pins the package's static tables and the queries that read them to exact names, ids and counts.
 * The first tests walk the rows themselves and check that they agree with one another; the later
 * ones ask through the query functions, with ids inside and outside the ranges. The tests of
 * default and constant values run on a fixture that registers a framework, because a string value
 * comes back in that framework's encoding. Ids are written as literals throughout, so contents
 * that shift rows must be matched by new numbers here.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SOMFrameworks.h"
#include "SOMPackageTables.h"
#include "XPString.h"

namespace {

// Ids run from 1 to the count, so naming row 0, the first row and the last row of a table reveals
// rows that were dropped, added or shifted.
TEST(SOMPackageTables, EveryTableStartsWithNullAndEndsAtItsCount)
{
    EXPECT_STREQ("Null", s_SOMModuleTable[0].name);
    EXPECT_STREQ("Null", s_SOMExceptionTable[0].name);
    EXPECT_STREQ("Null", s_SOMClassTable[0].name);
    EXPECT_STREQ("Null", s_SOMMethodTable[0].name);
    EXPECT_STREQ("Null", s_SOMConstantTable[0].name);
    EXPECT_EQ(0, s_SOMMethodTable[0].kind);
    EXPECT_EQ(nullptr, s_SOMMethodTable[0].types);

    EXPECT_STREQ("viewer", SOMGetModuleName(7));
    EXPECT_STREQ("VistaneException", SOMGetExceptionName(4));
    EXPECT_STREQ("Object", SOMGetClassName(1));
    EXPECT_STREQ("SVGRenderer", SOMGetClassName(137));
    EXPECT_STREQ("hasFeature", SOMGetMethodName(1));
    EXPECT_STREQ("debugInit", SOMGetMethodName(471));
    EXPECT_STREQ("INDEX_SIZE_ERR", SOMGetConstantName(1));
    EXPECT_STREQ("SAVE_SNAPSHOT", SOMGetConstantName(103));
}

// Tallies each method row by kind and by signature, then compares the totals, so a row given the
// wrong kind shows up even when it is consistent in itself.
TEST(SOMPackageTables, MethodKindsAndSignaturesAddUp)
{
    std::map<int, int> kinds;
    std::map<std::string, int> rowsPerSignature;
    for (int m = 1; m <= kSOMMethodCount; ++m) {
        const SOMMethodInfo_s& row = s_SOMMethodTable[m];
        ++kinds[row.kind];
        ASSERT_NE(nullptr, row.signature) << m;
        // Keyed by the letters, not by the record's address: two records with equal letters would
        // merge here, and the size check after the loop would then fall short of
        // kSOMSignatureCount.
        ++rowsPerSignature[row.signature->letters];
        // Type list and signature agree letter by letter.
        for (int i = 0; i < row.signature->letterCount; ++i) {
            // Both lists put the result at index 0 and the parameters after it, so one index
            // serves for both.
            const int type = row.types[i];
            const int generic = row.signature->typeCodes[i];
            // Generic code 1 covers objects of every class. The method row names the actual class,
            // so the type only has to be a positive id, such as 20 for the listener of
            // addEventListener.
            if (generic == 1) {
                EXPECT_GT(type, 0) << row.name;
            } else if (generic == -7) {
                // Types -7 and -8 share the generic code -7, and -9 and -10 share -9, so only the
                // method row tells the two apart.
                EXPECT_TRUE(type == -7 || type == -8) << row.name;
            } else if (generic == -9) {
                EXPECT_TRUE(type == -9 || type == -10) << row.name;
            } else {
                EXPECT_EQ(generic, type) << row.name;
            }
        }
        // Looking ahead to m + 1 stays inside the table as long as the last row, debugInit, is not
        // a setter.
        if (row.kind == kSOMSetter) {
            // A setter sits directly before the getter of its attribute.
            EXPECT_EQ(kSOMGetter, s_SOMMethodTable[m + 1].kind) << row.name;
            EXPECT_STREQ(row.name, s_SOMMethodTable[m + 1].name);
            // The setter's only parameter, at index 1 after its result, must have the type that
            // the getter returns at index 0.
            EXPECT_EQ(row.types[1], s_SOMMethodTable[m + 1].types[0]);
        }
    }
    // The three kinds add up to all rows: 242 + 52 + 177 = 471. With 52 setters each paired with a
    // getter, 125 getters are left for read-only attributes.
    EXPECT_EQ(242, kinds[kSOMMethod]);
    EXPECT_EQ(52, kinds[kSOMSetter]);
    EXPECT_EQ(177, kinds[kSOMGetter]);
    // Three distinct keys mean that no row has kind 0 or a combination of kind bits.
    EXPECT_EQ(3u, kinds.size());

    EXPECT_EQ(static_cast<size_t>(kSOMSignatureCount), rowsPerSignature.size());
    EXPECT_EQ(61, rowsPerSignature["S"]);
    EXPECT_EQ(2, rowsPerSignature["VSPZ"]);
    EXPECT_EQ(1, rowsPerSignature["VIIIIISYI"]);
    // This table has no "Null" row, so index 0 is already a real signature and the last one sits
    // at the count minus one.
    EXPECT_STREQ("VSZ", s_SOMSignatureTable[0].letters);
    EXPECT_STREQ("VY", s_SOMSignatureTable[kSOMSignatureCount - 1].letters);
}

// Modules, classes, members and constants nest as contiguous id ranges.
TEST(SOMPackageTables, IdRangesNestConsistently)
{
    // Each counter holds the id where the next range must start, so a gap or an overlap fails at
    // the range after it. Classes start at 2 because class 1, "Object", belongs to no module.
    int nextClass = 2, nextConstant = 1, nextException = 1;
    for (int m = 1; m <= kSOMModuleCount; ++m) {
        const SOMModuleInfo_s& module = s_SOMModuleTable[m];
        EXPECT_EQ(nextClass, module.firstClass) << module.name;
        nextClass += module.classCount;
        // A module's own constants come before those of its classes: module 1 has constants 1 to
        // 15, and class 3 starts at 16. The first id is compared only when the count is not zero.
        if (module.constantCount) {
            EXPECT_EQ(nextConstant, module.firstConstant) << module.name;
            nextConstant += module.constantCount;
        }
        if (module.exceptionCount) {
            EXPECT_EQ(nextException, module.firstException);
            EXPECT_EQ(m, s_SOMExceptionTable[module.firstException].module);
            nextException += module.exceptionCount;
        }
        // The sign of the owner tells the two kinds apart: minus the module id here, the plain
        // class id for the constants of a class below.
        for (int i = 0; i < module.constantCount; ++i)
            EXPECT_EQ(-m, s_SOMConstantTable[module.firstConstant + i].owner);
        for (int c = module.firstClass; c < module.firstClass + module.classCount; ++c) {
            const SOMClassInfo_s& row = s_SOMClassTable[c];
            EXPECT_EQ(m, row.module) << row.name;
            if (row.constantCount) {
                EXPECT_EQ(nextConstant, row.firstConstant) << row.name;
                nextConstant += row.constantCount;
            }
            // Method ranges have no running counter; instead each row in the range must point back
            // to the class that claims it.
            for (int i = 0; i < row.methodCount; ++i)
                EXPECT_EQ(c, s_SOMMethodTable[row.firstMethod + i].declaringClass);
            for (int i = 0; i < row.constantCount; ++i)
                EXPECT_EQ(c, s_SOMConstantTable[row.firstConstant + i].owner);
        }
    }
    // One past the last id in each case (138, 104 and 5), which shows that the modules together
    // claim every row.
    EXPECT_EQ(kSOMClassCount + 1, nextClass);
    EXPECT_EQ(kSOMConstantCount + 1, nextConstant);
    EXPECT_EQ(kSOMExceptionCount + 1, nextException);
    EXPECT_EQ(0, s_SOMClassTable[1].module);
    EXPECT_EQ(0, s_SOMClassTable[1].baseCount);
    EXPECT_EQ(0, s_SOMClassTable[1].methodCount);
}

// Ids start at 1 but the index within an owner starts at 0, and an index equal to the owner's
// count answers 0.
TEST(SOMPackageTables, QueriesAnswerFromTheRows)
{
    // Module 7 holds classes 109 to 137, which is 29 classes, so index 28 is the last one and 29
    // is already outside.
    EXPECT_EQ(109, SOMGetModuleClass(7, 0));
    EXPECT_EQ(137, SOMGetModuleClass(7, 28));
    EXPECT_EQ(0, SOMGetModuleClass(7, 29));
    EXPECT_EQ(15, SOMGetModuleConstant(1, 14));
    EXPECT_EQ(0, SOMGetModuleConstant(3, 0));
    EXPECT_EQ(3, SOMGetModuleException(6, 0));
    EXPECT_EQ(6, SOMGetExceptionModule(3));
    EXPECT_EQ(19, SOMGetClassBase(53, 3));
    EXPECT_EQ(46, SOMGetClassBase(53, 0));
    EXPECT_EQ(0, SOMGetClassBase(53, 4));
    EXPECT_EQ(6, SOMGetClassModule(53));
    // Class 137 owns the end of the method table: 401 + 70 = 471, so index 71 must not run on past
    // it.
    EXPECT_EQ(401, SOMGetClassMethod(137, 0));
    EXPECT_EQ(471, SOMGetClassMethod(137, 70));
    EXPECT_EQ(0, SOMGetClassMethod(137, 71));
    EXPECT_EQ(103, SOMGetClassConstant(137, 33));
    EXPECT_EQ(16, SOMGetClassConstant(3, 0));
    // These classes declare no methods of their own, so even index 0 has to answer 0.
    for (int noMembers : {10, 11, 15, 17, 54, 135})
        EXPECT_EQ(0, SOMGetClassMethod(noMembers, 0)) << noMembers;

    // nodeValue: setter 5, then getter 6.
    EXPECT_EQ(kSOMSetter, SOMGetMethodKind(5));
    EXPECT_EQ(kSOMGetter, SOMGetMethodKind(6));
    EXPECT_STREQ("nodeValue", SOMGetMethodName(5));
    EXPECT_EQ(-1, SOMGetMethodReturnType(5));
    EXPECT_EQ(1, SOMGetMethodParameterCount(5));
    // Parameter indexes leave out the result, so parameter 0 is the second entry of the row's type
    // list.
    EXPECT_EQ(-6, SOMGetMethodParameterType(5, 0));

    // createDocument(string, string, DocumentType): Document
    EXPECT_EQ(18, SOMGetMethodReturnType(3));
    EXPECT_EQ(3, SOMGetMethodParameterCount(3));
    EXPECT_EQ(-6, SOMGetMethodParameterType(3, 1));
    EXPECT_EQ(12, SOMGetMethodParameterType(3, 2));
    EXPECT_EQ(0, SOMGetMethodParameterType(3, 3));
    // Index -1 must not slip back to the result type, which would give 18.
    EXPECT_EQ(0, SOMGetMethodParameterType(3, -1));
    // A known method without parameters answers 0 and an unknown id -1, so this line also fails if
    // the lookup by name finds nothing.
    EXPECT_EQ(0, SOMGetMethodParameterCount(SOMFindMethod(137, "documentOpen", kSOMMethod)));

    const int addEventListener = SOMFindMethod(19, "addEventListener", kSOMMethod);
    EXPECT_STREQ("VSPZ", s_SOMMethodTable[addEventListener].signature->letters);
    EXPECT_EQ(20, SOMGetMethodParameterType(addEventListener, 1));
    EXPECT_EQ(-10, SOMGetMethodReturnType(SOMFindMethod(137, "processMouseEvent", kSOMMethod)));

    // Only the direct owner is reported: class 137 lies in module 7, yet its constant 103 answers
    // module 0.
    EXPECT_EQ(137, SOMGetConstantClass(103));
    EXPECT_EQ(0, SOMGetConstantModule(103));
    EXPECT_EQ(0, SOMGetConstantClass(1));
    EXPECT_EQ(1, SOMGetConstantModule(1));
    EXPECT_EQ(7, SOMGetConstantModule(46));
}

// The neutral answer depends on the query: null for names, 0 for ids and types, -1 for a parameter
// count and false for values.
TEST(SOMPackageTables, IdsOutOfRangeGiveTheNeutralAnswers)
{
    // The last value is the smallest int. In the unsigned range check 0 wraps to 4294967295 and
    // the smallest int becomes 2147483647, both far above the table counts.
    for (int bad : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(nullptr, SOMGetModuleName(bad));
        EXPECT_EQ(nullptr, SOMGetExceptionName(bad));
        EXPECT_EQ(nullptr, SOMGetClassName(bad));
        EXPECT_EQ(nullptr, SOMGetMethodName(bad));
        EXPECT_EQ(nullptr, SOMGetConstantName(bad));
        // The kind of a bad id looks like that of an ordinary method, so callers can't use it to
        // test an id; the parameter count of -1 does tell.
        EXPECT_EQ(kSOMMethod, SOMGetMethodKind(bad));
        EXPECT_EQ(-1, SOMGetMethodParameterCount(bad));
    }
    // From here on the ids are one past the last row, where an off-by-one in a range check would
    // show.
    EXPECT_EQ(nullptr, SOMGetModuleName(8));
    EXPECT_EQ(nullptr, SOMGetExceptionName(5));
    EXPECT_EQ(nullptr, SOMGetClassName(138));
    EXPECT_EQ(nullptr, SOMGetMethodName(472));
    EXPECT_EQ(nullptr, SOMGetConstantName(104));
    EXPECT_EQ(kSOMMethod, SOMGetMethodKind(472));
    EXPECT_EQ(-1, SOMGetMethodParameterCount(472));
    EXPECT_EQ(0, SOMGetMethodReturnType(472));
    EXPECT_EQ(0, SOMGetMethodParameterType(472, 0));
    EXPECT_EQ(0, SOMGetMethodDefaultCount(472));
    EXPECT_EQ(0, SOMGetModuleClass(8, 0));
    EXPECT_EQ(0, SOMGetModuleClass(1, -1));
    EXPECT_EQ(0, SOMGetExceptionModule(5));
    EXPECT_EQ(0, SOMGetClassModule(138));
    EXPECT_EQ(0, SOMGetClassBase(138, 0));
    EXPECT_EQ(0, SOMGetClassFlags(0));
    EXPECT_EQ(nullptr, SOMGetCInterface(138, "core.binary", 1));
    EXPECT_EQ(0, SOMGetConstantClass(104));
    EXPECT_EQ(0, SOMGetConstantModule(104));
    EXPECT_EQ(0, SOMGetConstantModule(104));
    SOMVariant_s v = {};
    EXPECT_FALSE(SOMGetConstantValue(0, 104, &v));
    EXPECT_FALSE(SOMGetMethodDefaultValue(0, 472, 0, &v));
}

TEST(SOMPackageTables, AttributeListsAndClassRoles)
{
    EXPECT_STREQ("function", SOMGetClassAttribute(20, "wrap"));
    EXPECT_STREQ("function", SOMGetClassAttribute(131, "wrap"));
    EXPECT_EQ(nullptr, SOMGetClassAttribute(19, "wrap"));
    // Keys match whole, so a mere prefix finds nothing.
    EXPECT_EQ(nullptr, SOMGetClassAttribute(20, "wra"));
    EXPECT_EQ(nullptr, SOMGetClassAttribute(20, nullptr));
    EXPECT_NE(nullptr, SOMGetClassAttribute(137, "classId"));
    EXPECT_EQ(nullptr, SOMGetModuleAttribute(1, "wrap"));
    EXPECT_EQ(nullptr, SOMGetMethodAttribute(1, "wrap"));
    EXPECT_EQ(nullptr, SOMGetConstantAttribute(1, "wrap"));
    EXPECT_EQ(nullptr, SOMGetExceptionAttribute(1, "wrap"));

    // The counts may overlap, since one class can have several roles; class 128 is both a factory
    // and a C interface.
    int factories = 0, hosts = 0, cInterfaces = 0;
    for (int c = 1; c <= kSOMClassCount; ++c) {
        const int roles = s_SOMClassRoles[c];
        factories += (roles & kSOMRoleFactory) ? 1 : 0;
        hosts += (roles & kSOMRoleHostInterface) ? 1 : 0;
        cInterfaces += (roles & kSOMRoleCInterface) ? 1 : 0;
        // Roles, stub names and "progId" attributes are kept separately, so each must be present
        // exactly when the matching role is.
        EXPECT_EQ((roles & kSOMRoleHostInterface) != 0, s_SOMClassStubNames[c] != nullptr) << c;
        EXPECT_EQ((roles & kSOMRoleFactory) != 0, SOMGetClassAttribute(c, "progId") != nullptr) << c;
    }
    EXPECT_EQ(6, factories);
    EXPECT_EQ(21, hosts);
    EXPECT_EQ(2, cInterfaces);
    EXPECT_STREQ("XPEventListener_StubImpl", s_SOMClassStubNames[20]);
    EXPECT_STREQ("KBDFocusSupport_StubImpl", s_SOMClassStubNames[118]);
    EXPECT_STREQ("TileSink_StubImpl", s_SOMClassStubNames[127]);
    EXPECT_EQ(kSOMRoleFactory | kSOMRoleCInterface, s_SOMClassRoles[128]);

    // No factory, stub or C interface is wired in yet, and the flags and
    // C-interface lookup say so rather than promise one.
    EXPECT_EQ(0, SOMGetClassFlags(137));
    EXPECT_EQ(0, SOMGetClassFlags(20));
    EXPECT_EQ(nullptr, SOMGetCInterface(128, "core.binary", 1));
}

// Registers a UTF-16 framework around each test. The record is a member so that it outlives its
// registration.
class SOMPackageValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the record leaves the wanted id at 0, which asks for any free id.
        m_script = SOMFramework_s{};
        m_script.size = sizeof(SOMFramework_s);
        m_script.name = "values test";
        m_script.stringEncoding = kSOMStringUTF16;
        m_scriptId = SOMRegisterFramework(&m_script);
        ASSERT_GT(m_scriptId, 0);
    }
    // GoogleTest also calls this after a failed ASSERT in the test body, so the registration
    // doesn't leak into the next test.
    void TearDown() override { SOMUnregisterFramework(m_scriptId); }

    SOMFramework_s m_script;
    int m_scriptId = 0;
};

TEST_F(SOMPackageValues, DefaultsOfTrailingParameters)
{
    const int postURL = SOMFindMethod(134, "postURL", kSOMMethod);
    ASSERT_NE(0, postURL);
    // Defaults belong to the last parameters. With five parameters and three defaults, parameter 5
    // - 3 = 2 is the first to have one, so 0 and 1 answer false, as does 5.
    EXPECT_EQ(3, SOMGetMethodDefaultCount(postURL));

    SOMVariant_s v = {};
    // A leftover type shows that a failed query clears the variant instead of leaving it as it
    // was.
    v.type = 99;
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, postURL, 0, &v));
    EXPECT_EQ(0, v.type);
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, postURL, 1, &v));
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, postURL, 5, &v));
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, postURL, -1, &v));
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, postURL, 0, nullptr));

    ASSERT_TRUE(SOMGetMethodDefaultValue(m_scriptId, postURL, 2, &v));  // cb: the null object
    // A null object has type 0, the same as after a failed query, so only the returned bool tells
    // the two apart.
    EXPECT_EQ(0, v.type);

    ASSERT_TRUE(SOMGetMethodDefaultValue(m_scriptId, postURL, 3, &v));  // mimeType
    EXPECT_EQ(kSOMTypeString, v.type);
    EXPECT_EQ(static_cast<uint32_t>(kSOMStringUTF16), v.encoding);
    EXPECT_EQ(nullptr, v.value.str);
    // The caller releases string results, and does so before the next query overwrites v.
    XPString::releaseStringVariant(&v);

    // An unknown framework gets UTF-8.
    ASSERT_TRUE(SOMGetMethodDefaultValue(99, postURL, 4, &v));
    EXPECT_EQ(static_cast<uint32_t>(kSOMStringUTF8), v.encoding);
    EXPECT_EQ(nullptr, v.value.str);
    XPString::releaseStringVariant(&v);

    const int documentClose = SOMFindMethod(137, "documentClose", kSOMMethod);
    ASSERT_TRUE(SOMGetMethodDefaultValue(m_scriptId, documentClose, 0, &v));
    EXPECT_EQ(kSOMTypeBoolean, v.type);
    EXPECT_EQ(0, v.value.b);

    const int setProperty = SOMFindMethod(40, "setProperty", kSOMMethod);
    EXPECT_EQ(1, SOMGetMethodDefaultCount(setProperty));
    EXPECT_STREQ("priority", s_SOMMethodTable[setProperty].defaults[0].name);
    // Three parameters with one default: only index 2, "priority", has a value.
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, setProperty, 1, &v));
    ASSERT_TRUE(SOMGetMethodDefaultValue(m_scriptId, setProperty, 2, &v));
    EXPECT_EQ(kSOMTypeString, v.type);
    XPString::releaseStringVariant(&v);

    const int parseXML = SOMFindMethod(134, "parseXML", kSOMMethod);
    ASSERT_TRUE(SOMGetMethodDefaultValue(m_scriptId, parseXML, 1, &v));
    EXPECT_EQ(0, v.type);

    // Methods without defaults.
    EXPECT_FALSE(SOMGetMethodDefaultValue(m_scriptId, 1, 1, &v));
}

TEST_F(SOMPackageValues, ConstantValuesKeepTheirTypes)
{
    struct Case {
        int id;
        const char* name;
        int type;
        int32_t value;
    };
    // The cases mix module and class constants, three types, the value 0, and values wider than 16
    // bits: 65537 cut to 16 bits would come back as 1.
    const Case cases[] = {
        {1, "INDEX_SIZE_ERR", kSOMTypeUnsignedShort, 1},
        {28, "UNSPECIFIED_EVENT_TYPE_ERR", kSOMTypeUnsignedShort, 0},
        {51, "MESSAGE_BOX_TYPE_MASK", kSOMTypeLong, 255},
        {59, "MESSAGE_BOX_MODAL", kSOMTypeLong, 65536},
        {48, "MENU_ITEM_DISABLED", kSOMTypeUnsignedLong, 1},
        {76, "KEY_DOWN", kSOMTypeLong, 65537},
        {103, "SAVE_SNAPSHOT", kSOMTypeLong, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.name, SOMGetConstantName(c.id));
        SOMVariant_s v = {};
        ASSERT_TRUE(SOMGetConstantValue(m_scriptId, c.id, &v));
        EXPECT_EQ(c.type, v.type);
        EXPECT_EQ(c.value, v.value.i);
    }
    EXPECT_FALSE(SOMGetConstantValue(m_scriptId, 1, nullptr));
}

} // namespace
