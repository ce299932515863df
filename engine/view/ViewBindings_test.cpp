// The creatable objects of the viewer module and their C interfaces, as the
// plug-in and scripts reach them.
#include "ViewBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "BinaryDataImpl.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SOMVariantConversion.h"
#include "SVGScriptableRenderer.h"
#include "XPStringVariant.h"

namespace {

// Class and method ids written as plain numbers, as a caller from outside passes them. 323 and 327
// are the rows bound to BinaryDataImpl::setLength and get.
enum { kBinaryData = 128, kScriptEngine = 135, kRenderer = 137, kBinarySetLength = 323, kBinaryGet = 327 };

// The message comes back in a variant that the caller has to release, which is done once its text
// is in value. A null text becomes an empty string.
std::string messageOf(int framework, const SOMErrorInfo_s& error)
{
    SOMVariant_s text{};
    EXPECT_TRUE(SOMGetErrorMessage(framework, &error, nullptr, nullptr, &text));
    const XPString value(text);
    XPString::releaseStringVariant(&text);
    return value.isNull() ? std::string() : std::string(value.c_str(), value.length());
}

// Two frameworks stand for the two kinds of caller: the plug-in without flags and a script marked
// as untrusted. The same request can then be made from both sides.
class ViewBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bindings were already installed at load, so this is a repeated installation, and it
        // must refuse nothing.
        ASSERT_EQ(0u, ViewInstallBindings());
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        plugIn = registerFramework(m_plugIn, "C++ Import", 0, 0);
        script = registerFramework(m_script, "JavaScript", kSOMFrameworkUntrustedScript, 30);
    }
    void TearDown() override { SOMUnregisterAllFrameworks(); }

    static int registerFramework(SOMFramework_s& framework, const char* name, uint32_t flags,
                                 uint32_t handleBits)
    {
        // The structure is a fixture member and not a local, so it lives on until TearDown has
        // unregistered the frameworks.
        framework = SOMFramework_s{};
        framework.size = sizeof framework;
        framework.name = name;
        framework.flags = flags;
        framework.stringEncoding = kSOMStringUTF8;
        framework.handleBits = handleBits;
        return SOMRegisterFramework(&framework);
    }

    SOMFramework_s m_plugIn{};
    SOMFramework_s m_script{};
    int plugIn = 0;
    int script = 0;
};

TEST_F(ViewBindings, ByteBlocksScriptEnginesAndViewObjectsAreCreated)
{
    for (int classId : {kBinaryData, kScriptEngine, kRenderer}) {
        SOMErrorInfo_s error{};
        SOMHandle_s handle = SOMCreateInstance(classId, plugIn, &error, nullptr);
        ASSERT_NE(nullptr, handle) << classId << " code " << error.code;
        EXPECT_EQ(classId, SOMGetHandleClass(plugIn, handle));
        // The handle is the only holder: releasing it ends the object.
        SOMReleaseHandle(plugIn, handle);
    }
    // A script may make byte blocks, but no view object.
    SOMErrorInfo_s error{};
    SOMHandle_s block = SOMCreateInstance(kBinaryData, script, &error, nullptr);
    EXPECT_NE(nullptr, block);
    SOMReleaseHandle(script, block);
    // The class that the plug-in created above is refused to the untrusted script: the handle is
    // null and the error names the class. The message is then made from that error for the
    // script's framework.
    EXPECT_EQ(nullptr, SOMCreateInstance(kRenderer, script, &error, nullptr));
    EXPECT_EQ(0x80000004u, error.code);
    EXPECT_EQ(2, error.extra);
    EXPECT_STREQ("SVGRenderer", error.text);
    EXPECT_EQ("Security violation", messageOf(script, error));
}

TEST_F(ViewBindings, CInterfacesAnswerOnlyForTheirNameAndVersion)
{
    // An interface is looked up by class, name and version together. The result is an untyped
    // pointer, so the cast has to match the name that was asked for.
    const auto* binary = static_cast<const SOMCoreBinaryInterface_s*>(
        SOMGetCInterface(kBinaryData, "core.binary", 1));
    ASSERT_NE(nullptr, binary);
    EXPECT_NE(nullptr, binary->acquire);
    EXPECT_NE(nullptr, binary->release);
    const auto* offscreen = static_cast<const SVGSharedOffscreenInterface_s*>(
        SOMGetCInterface(kRenderer, "SharedOffscreen", 2));
    ASSERT_NE(nullptr, offscreen);
    EXPECT_NE(nullptr, offscreen->setSharedOffscreen);
    EXPECT_NE(nullptr, offscreen->setHWND);
    EXPECT_NE(nullptr, offscreen->startDrawThread);
    EXPECT_NE(nullptr, offscreen->endDrawThread);
    EXPECT_NE(nullptr, offscreen->scheduleImmediatePaint);

    // Each lookup spoils one part of a request that works: the version too high or too low, the
    // case of the name, no name, another class's name, and a class without this interface.
    EXPECT_EQ(nullptr, SOMGetCInterface(kBinaryData, "core.binary", 2));
    EXPECT_EQ(nullptr, SOMGetCInterface(kRenderer, "SharedOffscreen", 1));
    EXPECT_EQ(nullptr, SOMGetCInterface(kBinaryData, "core.Binary", 1));
    EXPECT_EQ(nullptr, SOMGetCInterface(kBinaryData, nullptr, 1));
    EXPECT_EQ(nullptr, SOMGetCInterface(kRenderer, "core.binary", 1));
    EXPECT_EQ(nullptr, SOMGetCInterface(3, "core.binary", 1));
}

TEST_F(ViewBindings, AByteBlockLendsItsBytesAndOutlivesItsHandleWhileLent)
{
    SOMHandle_s handle = SOMCreateInstance(kBinaryData, plugIn, nullptr, nullptr);
    ASSERT_NE(nullptr, handle);
    // The raw pointer takes no reference. It serves to read the lock count and is good just as
    // long as the handle or a loan keeps the block.
    auto* block = dynamic_cast<BinaryDataImpl*>(
        reinterpret_cast<SOMObject*>(SOMConvertHandle(plugIn, handle, 0)));
    ASSERT_NE(nullptr, block);

    // A binary argument made from the block: empty, and lent until the
    // hold is given back.
    SOMVariant_s argument{};
    argument.type = kBinaryData;
    argument.value.handle = handle;
    // The result starts with a senseless pointer and length, so the null and 0 below prove that
    // the conversion wrote both fields.
    SOMBinary_s bytes{reinterpret_cast<const void*>(1), 7};
    SOMBinaryHold_s hold{};
    ASSERT_TRUE(SOMVariantToBinary(&argument, plugIn, &bytes, &hold));
    EXPECT_EQ(nullptr, bytes.data);
    EXPECT_EQ(0u, bytes.length);
    EXPECT_EQ(1u, block->getLockCount());

    // The framework lets go while the bytes are lent: the block stays until
    // the loan ends (ASan reports it if it stayed for good or went early).
    SOMReleaseHandle(plugIn, handle);
    // Reading the block here is allowed because the loan still holds it. Giving back the hold ends
    // the block, so block must not be used after the next line.
    EXPECT_EQ(1u, block->getLockCount());
    SOMReleaseBinaryHold(&hold);

    // A release without a loan, or of another object, changes nothing.
    SOMObject* other = reinterpret_cast<SOMObject*>(
        SOMConvertHandle(plugIn, SOMCreateInstance(kScriptEngine, plugIn, nullptr, nullptr), 0));
    // The other object is a script engine, not a byte block. Release has to check the class before
    // it touches a lock count, and acquire answers false.
    BinaryDataImpl::coreBinaryRelease(other, nullptr, 0);
    EXPECT_FALSE(BinaryDataImpl::coreBinaryAcquire(other, &bytes));
}

TEST_F(ViewBindings, ByteBlockMembersAreBoundAndIgnoreBadIndexesAndLengths)
{
    SOMHandle_s block = SOMCreateInstance(kBinaryData, plugIn, nullptr, nullptr);
    auto* impl = dynamic_cast<BinaryDataImpl*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(plugIn, block, 0)));
    ASSERT_NE(nullptr, impl);
    SOMVariant_s argument{};
    argument.type = kSOMTypeLong;
    // The same 2 serves twice: first as the new length, then as an index. With length 2 the valid
    // indexes are 0 and 1, so get(2) is one past the end and answers -1, as does get(-1).
    argument.value.i = 2;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    ASSERT_TRUE(SOMInvoke(plugIn, block, kBinarySetLength, 1, &argument, &result, &error, nullptr));
    EXPECT_EQ(2u, impl->getLength());
    ASSERT_TRUE(SOMInvoke(plugIn, block, kBinaryGet, 1, &argument, &result, &error, nullptr));
    EXPECT_EQ(-1, result.value.i);
    argument.value.i = -1;
    ASSERT_TRUE(SOMInvoke(plugIn, block, kBinaryGet, 1, &argument, &result, &error, nullptr));
    EXPECT_EQ(-1, result.value.i);

    // Past the largest length nothing is allocated and nothing changes.
    impl->setLength(BinaryDataImpl::kMaxLength + 1);
    EXPECT_EQ(2u, impl->getLength());
    // Length 0 empties the block, and the checksum of no bytes is 0. Index 0 is then already past
    // the end, so set() stores nothing and get() answers -1.
    impl->setLength(0);
    EXPECT_EQ(0u, impl->getLength());
    EXPECT_EQ(0u, impl->getCrc32());
    impl->set(0, 1);
    EXPECT_EQ(-1, impl->get(0));
    SOMReleaseHandle(plugIn, block);
}

} // namespace
