/*
 * Checks what a client receives from SOMPackageGetEntryPoints: the one-time installation of the
 * peer invalidator, the identifying fields and tables, and the numbering of the function slots.
 * The invalidator is state of the whole process and its installation happens once, so the first
 * test depends on running first and restores the default when it is done. The other tests only
 * read the descriptor and can run in any order after it.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "SOMFrameworks.h"
#include "SOMObject.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

// Must run before anything else in this program asks for the descriptor.
TEST(SOMEntryPoints, FirstCallInstallsTheDefaultPeerInvalidator)
{
    // Fails if something in this program has already asked for version 1, in which case the checks
    // below would prove nothing.
    EXPECT_EQ(nullptr, SOMPeerHolder::getPeerInvalidator(3));
    EXPECT_EQ(nullptr, SOMPackageGetEntryPoints(2));
    EXPECT_EQ(nullptr, SOMPeerHolder::getPeerInvalidator(3)) << "only version 1 installs it";
    ASSERT_NE(nullptr, SOMPackageGetEntryPoints(1));
    EXPECT_EQ(&SOMInvalidatePeer, SOMPeerHolder::getPeerInvalidator(3));
    // One installation under -1 answers for an ordinary framework key such as 3 and for the
    // reference count's key alike.
    EXPECT_EQ(&SOMInvalidatePeer, SOMPeerHolder::getPeerInvalidator(kSOMPeerKeyRefCount));

    // Later calls leave whatever is installed alone.
    SOMPeerHolder::setPeerInvalidator(nullptr, -1);
    // The installing static is already initialised, so this call returns the descriptor and leaves
    // the null default in place.
    SOMPackageGetEntryPoints(1);
    EXPECT_EQ(nullptr, SOMPeerHolder::getPeerInvalidator(3));
    // Put back by hand, since no later call in this process would do it.
    SOMPeerHolder::setPeerInvalidator(&SOMInvalidatePeer, -1);
}

TEST(SOMEntryPoints, DescriptorNamesThePackage)
{
    const SOMEntryPoints_s* d = SOMPackageGetEntryPoints(1);
    ASSERT_NE(nullptr, d);
    // Same address again: the descriptor is built once and not per call.
    EXPECT_EQ(d, SOMPackageGetEntryPoints(1));
    for (int version : {0, 2, -1, 1 << 30})
        EXPECT_EQ(nullptr, SOMPackageGetEntryPoints(version)) << version;

    EXPECT_EQ(1, d->format);
    EXPECT_STREQ("Kelvo", d->maker);
    EXPECT_STREQ("Vistane", d->product);
    EXPECT_STREQ("derizedi", d->package);
    EXPECT_STREQ("3.01z88", d->version);
    EXPECT_EQ(3, d->majorVersion);
    EXPECT_EQ(0, d->minorVersion);
    EXPECT_EQ(136, d->build);
    // Row 0 of the module table is a filler named "Null"; the first real module is number 1. The
    // other tables are likewise read from row 1.
    EXPECT_STREQ("Null", d->modules[0].name);
    EXPECT_STREQ("dom", d->modules[1].name);
    EXPECT_STREQ("DOMException", d->exceptions[1].name);
    EXPECT_STREQ("Object", d->classes[1].name);
    EXPECT_STREQ("hasFeature", d->methods[1].name);
    EXPECT_STREQ("INDEX_SIZE_ERR", d->constants[1].name);
}

TEST(SOMEntryPoints, FunctionSlotsFollowTheApiNumbers)
{
    const SOMEntryPoints_s* d = SOMPackageGetEntryPoints(1);
    // An entry missing from the end of the initialiser would leave a null slot, which this loop
    // finds. A swapped pair would pass here, so the spot checks below compare addresses.
    for (int k = 0; k < kSOMPackageFunctionCount; ++k)
        EXPECT_NE(nullptr, d->functions[k]) << "API " << k;

    auto slot = [d](int k) { return reinterpret_cast<void*>(d->functions[k]); };
    EXPECT_EQ(reinterpret_cast<void*>(&SOMResolvePackageNames), slot(2));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMRegisterFramework), slot(3));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetModuleName), slot(6));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetExceptionModule), slot(13));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetErrorMessage), slot(14));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetClassFlags), slot(21));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMFindMethod), slot(23));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMNextClassMethod), slot(25));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetMethodName), slot(28));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetConstantValue), slot(40));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMReleaseHandle), slot(41));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMGetHandleData), slot(48));
    EXPECT_EQ(reinterpret_cast<void*>(&XPString::releaseStringVariant), slot(49));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMMakeStringVariantUTF16), slot(53));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMStackGet), slot(54));
    EXPECT_EQ(reinterpret_cast<void*>(&SOMInvokeVA), slot(57));

    // A client calls through the slot with the function's own prototype.
    typedef int (*FindMethodProc)(int, const char*, int);
    // Class 3 is Node, and the lookup answers 6 for its nodeValue. Getting that through slot 23
    // shows the cast back gives a callable function.
    EXPECT_EQ(6, reinterpret_cast<FindMethodProc>(d->functions[23])(3, "nodeValue", 4));
}

} // namespace
