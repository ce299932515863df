// Test doubles shared by the framework and handle tests: a framework
// record with recording procedures and an engine object that counts its
// clean-ups.
#ifndef SOM_FRAMEWORK_TEST_SUPPORT_H
#define SOM_FRAMEWORK_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "SOMFrameworks.h"

struct DeleteCall {
    const SOMFramework_s* framework;
    void* peer;
    void* data;
};

inline std::vector<DeleteCall>& deleteCalls()
{
    static std::vector<DeleteCall> calls;
    return calls;
}

inline void recordDelete(const SOMFramework_s* framework, void* peer, void* data)
{
    deleteCalls().push_back({framework, peer, data});
}

inline SOMFramework_s makeFramework(const char* name, int wantedId = 0, uint32_t flags = 0,
                                    uint32_t handleBits = 0)
{
    SOMFramework_s framework = {};
    framework.size = sizeof(SOMFramework_s);
    framework.name = name;
    framework.id = wantedId;
    framework.flags = flags;
    framework.stringEncoding = kSOMStringUTF8;
    framework.handleBits = handleBits;
    framework.deleteProc = recordDelete;
    return framework;
}

class TestObject : public SOMObjectImpl {
public:
    explicit TestObject(int classId = 1)
        : m_class(classId)
    {
    }
    int getClass() const override { return m_class; }
    void cleanup() override { ++m_cleanups; }
    int cleanups() const { return m_cleanups; }

private:
    int m_class;
    int m_cleanups = 0;
};

// Installs the package's invalidator, as the entry point does, and leaves
// an empty registry behind every test.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        deleteCalls().clear();
    }
    void TearDown() override { SOMUnregisterAllFrameworks(); }

    // A framework record that outlives the test body, as a binding's does.
    SOMFramework_s& framework(const char* name, int wantedId = 0, uint32_t flags = 0, uint32_t handleBits = 0)
    {
        m_frameworks.push_back(makeFramework(name, wantedId, flags, handleBits));
        return m_frameworks.back();
    }

private:
    std::list<SOMFramework_s> m_frameworks;
};

// The record of a failed call: code, extra information and text (null
// when `text` is).
inline void expectError(const SOMErrorInfo_s& error, uint32_t code, int32_t extra, const char* text)
{
    EXPECT_EQ(code, error.code);
    EXPECT_EQ(extra, error.extra);
    if (text)
        EXPECT_STREQ(text, error.text);
    else
        EXPECT_EQ(nullptr, error.text);
}

inline uintptr_t valueOf(SOMHandle_s handle)
{
    return SOMHandleValue(handle);
}

#endif // SOM_FRAMEWORK_TEST_SUPPORT_H
