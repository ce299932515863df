#include "SOMPackage.h"

#include <gtest/gtest.h>

namespace {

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

    EXPECT_EQ(402, rendererMethods[0].id);
    EXPECT_EQ(401, rendererMethods[1].id);
    EXPECT_EQ(401, rendererMethods[2].id);
    EXPECT_EQ(0, rendererMethods[3].id);
    EXPECT_EQ(0, rendererMethods[4].id);
    EXPECT_EQ(0, rendererMethods[5].id);
    EXPECT_EQ(SOMFindMethod(137, "hitTest", kSOMMethod), further[0].id);
}

TEST(SOMImportNames, UnknownModulesAndNullListsChangeNothingElse)
{
    SOMImportClass_s classes[] = {{"SVGRenderer", -1, nullptr}, {nullptr, 0, nullptr}};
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
    loop[0].more = loop;
    SOMImportClass_s classes[] = {{"Window", -1, loop}, {nullptr, 0, nullptr}};
    SOMImportModule_s modules[] = {{"viewer", -1, classes}, {nullptr, 0, nullptr}};
    SOMResolvePackageNames(modules);
    EXPECT_EQ(134, classes[0].id);
}

} // namespace
