// Loads the built engine library the way the plug-in does: by path, then
// the one entry point by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "SOMRecords.h"

namespace {

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);

TEST(LibTamberLoad, ResolvesTheEntryPointAndNothingElse)
{
    void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();

    const GetEntryPointsProc getEntryPoints =
        reinterpret_cast<GetEntryPointsProc>(dlsym(library, "SOMPackageGetEntryPoints"));
    ASSERT_NE(nullptr, getEntryPoints);
    EXPECT_EQ(nullptr, dlsym(library, "SOMFindMethod"));
    EXPECT_EQ(nullptr, dlsym(library, "svg_malloc"));

    const SOMEntryPoints_s* descriptor = getEntryPoints(1);
    ASSERT_NE(nullptr, descriptor);
    EXPECT_EQ(descriptor, getEntryPoints(1));
    EXPECT_EQ(nullptr, getEntryPoints(0));
    EXPECT_EQ(nullptr, getEntryPoints(2));
    EXPECT_STREQ("Kelvo", descriptor->maker);
    EXPECT_STREQ("Vistane", descriptor->product);
    EXPECT_STREQ("derizedi", descriptor->package);
    EXPECT_STREQ("3.01z88", descriptor->version);
    EXPECT_EQ(3, descriptor->majorVersion);
    EXPECT_EQ(0, descriptor->minorVersion);
    EXPECT_EQ(136, descriptor->build);

    typedef const char* (*GetClassNameProc)(int classId);
    const GetClassNameProc getClassName = reinterpret_cast<GetClassNameProc>(descriptor->functions[15]);
    EXPECT_STREQ("SVGRenderer", getClassName(137));
    EXPECT_EQ(nullptr, getClassName(138));
}

} // namespace
