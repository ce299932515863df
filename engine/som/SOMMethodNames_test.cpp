/*
 * Exercises name lookup, enumeration of a class's methods, and the hash tables that lookup builds
 * when first asked. Class and method ids are written as plain numbers, so the expectations follow
 * the row order of the static tables and must move with it. Where a literal would say little, the
 * expected id comes from a second lookup on the base class or from a walk over s_SOMClassTable.
 * The name tables hang off the shared class rows and outlive a single test, which is why the test
 * of their sizes frees them first.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SOMPackageTables.h"

namespace {

// Turns each byte into one 16-bit unit, so "ab" becomes 0x61, 0x62, 0. The text must not be null,
// because the loop reads it at once.
std::vector<unsigned short> wide(const char* text)
{
    std::vector<unsigned short> units;
    // The cast keeps a byte of 0x80 or more from being sign-extended into a unit like 0xFF80.
    for (; *text; ++text)
        units.push_back(static_cast<unsigned char>(*text));
    // Even an empty text yields one element, so data() points at a readable terminator.
    units.push_back(0);
    return units;
}

TEST(SOMMethodNames, FindMethodByNameAndKindMask)
{
    struct Case {
        int classId;
        const char* name;
        int mask;
        int expected;
    };
    // The setter of nodeValue is row 5 and its getter row 6. A setter request finds the getter by
    // attribute name and answers the row before it, as with 402 and 401 for documentURL.
    const Case cases[] = {
        {3, "nodeValue", kSOMGetter, 6},
        {3, "nodeValue", kSOMSetter, 5},
        {3, "nodeValue", kSOMMethod, 6},
        {3, "getNodeValue", kSOMMethod, 6},
        {3, "setNodeValue", kSOMMethod, 5},
        {3, "setNodeValue", kSOMSetter, 0},    // the row before the setter is a getter
        {3, "nodeName", kSOMSetter, 0},        // read-only attribute
        {3, "nodeName", kSOMGetter, 4},
        {3, "nodeValue", 0, 0},
        {3, "nodeValue", 8, 0},
        {3, "NodeValue", kSOMGetter, 0},
        {3, "", kSOMMethod, 0},
        {3, "nodeValu", kSOMGetter, 0},
        {2, "hasFeature", kSOMMethod, 1},
        {0, "hasFeature", kSOMMethod, 0},
        {138, "hasFeature", kSOMMethod, 0},
        {-3, "nodeValue", kSOMGetter, 0},
        {1, "nodeValue", kSOMGetter, 0},       // Object has nothing
        {109, "anything", kSOMMethod, 0},      // Cursor has nothing
        {137, "documentURL", kSOMSetter, 401},
        {137, "documentURL", kSOMGetter, 402},
        {137, "debugInit", kSOMMethod, 471},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.classId << " " << c.name << " " << c.mask);
        EXPECT_EQ(c.expected, SOMFindMethod(c.classId, c.name, c.mask));
        // The temporary vector lives until the full expression ends, so the pointer from data()
        // holds for the whole call.
        EXPECT_EQ(c.expected, SOMFindMethodW(c.classId, wide(c.name).data(), c.mask));
    }
    // Null names stay out of the case table because both wide() and the trace message would read
    // them.
    EXPECT_EQ(0, SOMFindMethod(3, nullptr, kSOMMethod));
    EXPECT_EQ(0, SOMFindMethodW(3, nullptr, kSOMMethod));
}

TEST(SOMMethodNames, LookupReachesMembersOfEveryBase)
{
    const int appendChild = SOMFindMethod(3, "appendChild", kSOMMethod);
    const int getAttribute = SOMFindMethod(8, "getAttribute", kSOMMethod);
    // Both ids must be non-zero, or the comparisons below could succeed as 0 against 0.
    ASSERT_NE(0, appendChild);
    ASSERT_NE(0, getAttribute);
    // SVGSVGElement: SVGElement (Element, Node), SVGStylable, SVGLocatable, EventTarget.
    EXPECT_EQ(appendChild, SOMFindMethod(53, "appendChild", kSOMMethod));
    EXPECT_EQ(getAttribute, SOMFindMethod(53, "getAttribute", kSOMMethod));
    EXPECT_EQ(SOMFindMethod(48, "style", kSOMGetter), SOMFindMethod(53, "getStyle", kSOMMethod));
    EXPECT_EQ(SOMFindMethod(49, "getBBox", kSOMMethod), SOMFindMethod(53, "getBBox", kSOMMethod));
    EXPECT_EQ(SOMFindMethod(19, "dispatchEvent", kSOMMethod), SOMFindMethod(53, "dispatchEvent", kSOMMethod));
    // An inherited member keeps the id of its row in the base: 5 is the same setter that class 3
    // answers.
    EXPECT_EQ(5, SOMFindMethod(53, "nodeValue", kSOMSetter));
    // CDATASection has no members of its own: Text, CharacterData, Node.
    EXPECT_EQ(SOMFindMethod(9, "splitText", kSOMMethod), SOMFindMethod(11, "splitText", kSOMMethod));
    EXPECT_EQ(SOMFindMethod(6, "data", kSOMSetter), SOMFindMethod(11, "setData", kSOMMethod));
    // SVGTextElement reaches SVGLocatable only through its second base.
    EXPECT_EQ(SOMFindMethod(49, "getCTM", kSOMMethod), SOMFindMethod(74, "getCTM", kSOMMethod));
}

// Feeds each answer back as the previous id, starting from 0, until 0 comes back. The multiset
// keeps an id that is given twice visible, and the guard ends a sequence that would run in
// circles.
std::multiset<int> enumerate(int classId)
{
    std::multiset<int> ids;
    int id = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        id = SOMNextClassMethod(classId, id);
        if (!id)
            break;
        ids.insert(id);
    }
    return ids;
}

// Methods and getters of a class and its bases, as enumeration should give.
void collectExpected(int classId, std::set<int>& out)
{
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    for (int i = 0; i < row.baseCount; ++i)
        collectExpected(row.bases[i], out);
    // A class's rows lie side by side from firstMethod on. For class 3 this skips the setter in
    // row 5 and keeps the getter in row 6.
    for (int k = 0; k < row.methodCount; ++k) {
        if (s_SOMMethodTable[row.firstMethod + k].kind != kSOMSetter)
            out.insert(row.firstMethod + k);
    }
}

TEST(SOMMethodNames, EnumerationYieldsEachMethodAndGetterOnce)
{
    EXPECT_EQ((std::multiset<int>{1, 2, 3}), enumerate(2));
    for (int classId : {3, 11, 53, 134, 137}) {
        SCOPED_TRACE(classId);
        std::set<int> expected;
        collectExpected(classId, expected);
        const std::multiset<int> got = enumerate(classId);
        // Built from a set, the expected multiset holds each id once, so a repeated id in the
        // answer fails the comparison.
        EXPECT_EQ(std::multiset<int>(expected.begin(), expected.end()), got);
    }
    EXPECT_TRUE(enumerate(1).empty());
    EXPECT_TRUE(enumerate(109).empty());
    EXPECT_EQ(0, SOMNextClassMethod(0, 0));
    EXPECT_EQ(0, SOMNextClassMethod(138, 0));
    // An id with no plain entry in the class (a setter, a method of another
    // class, an id beyond the table) ends the enumeration; a client that
    // goes on from the answer therefore always stops.
    EXPECT_EQ(0, SOMNextClassMethod(3, 5));
    EXPECT_EQ(0, SOMNextClassMethod(3, 401));
    EXPECT_EQ(0, SOMNextClassMethod(3, 9999));
    // A negative previous id starts the enumeration just as 0 does.
    EXPECT_EQ(SOMNextClassMethod(3, 0), SOMNextClassMethod(3, -7));
}

TEST(SOMMethodNames, TablesAreSizedByPrimesAndRebuiltAfterBeingFreed)
{
    SOMFreeMethodNameTables();
    EXPECT_EQ(nullptr, s_SOMClassTable[20].nameTable);
    // A lookup that finds nothing still builds the table, as the next line checks.
    EXPECT_EQ(0, SOMFindMethod(20, "nothing", kSOMMethod));
    ASSERT_NE(nullptr, s_SOMClassTable[20].nameTable);
    EXPECT_EQ(5u, s_SOMClassTable[20].nameTable->size);  // one method: 2n + 1 = 3 is refused
    // The answer is dropped; the call is made to get the table built.
    SOMFindMethod(3, "nodeName", kSOMGetter);
    EXPECT_EQ(53u, s_SOMClassTable[3].nameTable->size);  // 25 rows: 51 is not prime
    SOMFindMethod(2, "hasFeature", kSOMMethod);
    // Three methods give 2 * 3 + 1 = 7, which is prime already and is taken as it stands.
    EXPECT_EQ(7u, s_SOMClassTable[2].nameTable->size);

    SOMFreeMethodNameTables();
    EXPECT_EQ(nullptr, s_SOMClassTable[3].nameTable);
    EXPECT_EQ(6, SOMFindMethod(3, "nodeValue", kSOMGetter));
}

} // namespace
