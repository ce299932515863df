/*
 * Checks that name lists of modules, classes and methods, nested by pointer and closed by a null
 * name, get their ids written in place. The lists start with -1 as module and class id, so an
 * entry that was reached (an id or 0) can be told from one that was never visited. Method entries
 * start with a kind mask instead, which the resolver replaces. The expected ids come partly from
 * fixed numbers and partly from the package tables themselves.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SOMPackageTables.h"

namespace {

// Linear search over the class ids, which start at 1; 0 means no class has that name. It gives the
// tests an answer that does not come from the resolver.
int classNamed(const char* name)
{
    for (int c = 1; c <= kSOMClassCount; ++c) {
        if (std::string(SOMGetClassName(c)) == name)
            return c;
    }
    return 0;
}

TEST(SOMImportNames, ResolvesModulesClassesAndMethodsInPlace)
{
    SOMImportMethod_s further[] = {{"hitTest", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
    SOMImportMethod_s rendererMethods[] = {
        {"documentURL", kSOMGetter, nullptr},
        {"documentURL", kSOMSetter, nullptr},
        {"documentURL", 0, further},            // any kind: the first match
        {"domain", kSOMSetter, nullptr},        // read-only
        {"noSuchMethod", kSOMMethod, nullptr},
        {"getSVGDocument", kSOMMethod, nullptr}, // a base's member is not resolved
        {nullptr, 0, nullptr},
    };
    SOMImportMethod_s cursorMethods[] = {{nullptr, 0, nullptr}};
    SOMImportMethod_s nodeMethods[] = {{"nodeName", kSOMGetter, nullptr}, {nullptr, 0, nullptr}};
    SOMImportClass_s classes[] = {
        {"Cursor", -1, cursorMethods},
        {"SVGRenderer", -1, rendererMethods},
        {"Node", -1, nodeMethods},  // another module's class
        {"svgrenderer", -1, nullptr},
        {"TileSink", -1, nullptr},
        {nullptr, 0, nullptr},
    };
    SOMImportModule_s modules[] = {{"viewer", -1, classes}, {nullptr, 0, nullptr}};

    SOMResolvePackageNames(modules);
    EXPECT_EQ(7, modules[0].id);
    EXPECT_EQ(109, classes[0].id);
    EXPECT_EQ(137, classes[1].id);
    EXPECT_EQ(0, classes[2].id);
    EXPECT_EQ(kSOMGetter, nodeMethods[0].id) << "an unmatched class's methods stay untouched";
    EXPECT_EQ(0, classes[3].id);
    EXPECT_EQ(127, classes[4].id);

    // The getter and setter of documentURL are separate rows with one name. Mask 0 takes whichever
    // comes first in the table, so it yields the setter's 401 and not 402.
    EXPECT_EQ(402, rendererMethods[0].id);
    EXPECT_EQ(401, rendererMethods[1].id);
    EXPECT_EQ(401, rendererMethods[2].id);
    EXPECT_EQ(0, rendererMethods[3].id);
    EXPECT_EQ(0, rendererMethods[4].id);
    EXPECT_EQ(0, rendererMethods[5].id);
    // The further list hangs off the third documentURL entry, yet its names are looked up in
    // SVGRenderer, the class of the outer list.
    EXPECT_EQ(SOMFindMethod(137, "hitTest", kSOMMethod), further[0].id);
}

// The plug-in's list: the viewer module's 20 host interfaces, DataSink,
// SVGTilingRenderer and SVGRenderer, each with its own members: methods
// asked with mask 1, read-write attributes twice (setter mask 2, getter
// mask 4), read-only attributes once with mask 4.
TEST(SOMImportNames, ThePlugInsImportListResolvesFully)
{
    const char* const classNames[] = {
        "Cursor", "ActionQueueSupport", "MenuSupport", "CaptionSupport", "HostActionSupport",
        "MessageBoxSupport", "CommonDialogSupport", "SVGDialogSupport", "CursorSupport",
        "KeyboardFocusSupport", "NavigationSupport", "ScriptEngine", "ScriptEngineLoader",
        "AnimationStatusListener", "ViewListener", "URLLoader", "HostProperties",
        "OffscreenManager", "TileSink", "AsyncStatusCallback", "DataSink", "SVGTilingRenderer",
        "SVGRenderer"};
    std::vector<std::vector<SOMImportMethod_s>> methods;
    std::vector<std::vector<int>> expected;
    for (const char* name : classNames) {
        const int classId = classNamed(name);
        ASSERT_NE(0, classId) << name;
        methods.emplace_back();
        expected.emplace_back();
        const SOMClassInfo_s& row = s_SOMClassTable[classId];
        // A class without members may have firstMethod 0, which is no method id, so the loop ends
        // at once for it.
        for (int m = row.firstMethod; m && m < row.firstMethod + row.methodCount; ++m) {
            methods.back().push_back({s_SOMMethodTable[m].name, s_SOMMethodTable[m].kind, nullptr});
            expected.back().push_back(m);
        }
        // The terminator is not mirrored in expected, which is why the checks below run over
        // expected's size.
        methods.back().push_back({nullptr, 0, nullptr});
    }
    std::vector<SOMImportClass_s> classes;
    // The data pointers are taken in a second loop, once no inner vector grows any more; an
    // earlier pointer could be left dangling by a push_back.
    for (size_t i = 0; i < methods.size(); ++i)
        classes.push_back({classNames[i], -1, methods[i].data()});
    classes.push_back({nullptr, 0, nullptr});
    SOMImportModule_s modules[] = {{"viewer", -1, classes.data()}, {nullptr, 0, nullptr}};

    SOMResolvePackageNames(modules);
    EXPECT_EQ(7, modules[0].id);
    // The 23 names above plus the terminator.
    ASSERT_EQ(24u, classes.size());
    for (size_t i = 0; i + 1 < classes.size(); ++i) {
        EXPECT_EQ(classNamed(classNames[i]), classes[i].id) << classNames[i];
        for (size_t m = 0; m < expected[i].size(); ++m)
            EXPECT_EQ(expected[i][m], methods[i][m].id) << classNames[i] << "." << methods[i][m].name;
    }
    EXPECT_EQ(0u, methods[0].size() - 1) << "Cursor has no members";
    EXPECT_EQ(402, SOMFindMethod(137, "documentURL", kSOMGetter));
}

TEST(SOMImportNames, UnknownModulesAndNullListsChangeNothingElse)
{
    SOMImportClass_s classes[] = {{"SVGRenderer", -1, nullptr}, {nullptr, 0, nullptr}};
    // Matching is case-sensitive: "Viewer" is not "viewer", so its id becomes 0 and its class list
    // keeps the -1. The "dom" entry resolves to 1 although it has no class list.
    SOMImportModule_s modules[] = {
        {"Viewer", -1, classes},
        {"dom", -1, nullptr},
        {nullptr, 0, nullptr},
    };
    SOMResolvePackageNames(modules);
    EXPECT_EQ(0, modules[0].id);
    EXPECT_EQ(-1, classes[0].id);
    EXPECT_EQ(1, modules[1].id);
    SOMResolvePackageNames(nullptr);
}

TEST(SOMImportNames, AFurtherListThatLoopsStillReturns)
{
    SOMImportMethod_s loop[] = {{"reload", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
    // The list is its own further list, so without a depth limit the recursion would never end.
    loop[0].more = loop;
    SOMImportClass_s classes[] = {{"Window", -1, loop}, {nullptr, 0, nullptr}};
    SOMImportModule_s modules[] = {{"viewer", -1, classes}, {nullptr, 0, nullptr}};
    SOMResolvePackageNames(modules);
    EXPECT_EQ(134, classes[0].id);
}

} // namespace
