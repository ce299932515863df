/*
 * Checks that SOMCreateInstance and SOMImportObject answer a null handle while the class table
 * holds no factories, and that creation explains itself in the error record. The fixture registers
 * a real framework for each test, so the failures come from the class side and not from an unknown
 * framework id. One helper compares the three fields of the record.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include "SOMFrameworks.h"

namespace {

class SOMCreationStandIns : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_framework.size = sizeof m_framework;
        m_framework.name = "creation test";
        m_framework.stringEncoding = kSOMStringUTF8;
        m_id = SOMRegisterFramework(&m_framework);
        ASSERT_GT(m_id, 0);
    }
    void TearDown() override { SOMUnregisterFramework(m_id); }

    SOMFramework_s m_framework = {};
    int m_id = 0;
};

void expectError(const SOMErrorInfo_s& error, uint32_t code, int32_t extra, const char* text)
{
    EXPECT_EQ(code, error.code);
    EXPECT_EQ(extra, error.extra);
    if (text)
        EXPECT_STREQ(text, error.text);
    else
        EXPECT_EQ(nullptr, error.text);
}

TEST_F(SOMCreationStandIns, CreationAndImportFailWithoutFactoriesOrStubs)
{
    // The extra starts at 77, a value no call here expects, so a field left unwritten would show.
    SOMErrorInfo_s error = {0, 77, nullptr};
    EXPECT_EQ(nullptr, SOMCreateInstance(0, m_id, &error, nullptr));
    expectError(error, 10, 0, nullptr);
    EXPECT_EQ(nullptr, SOMCreateInstance(138, m_id, &error, nullptr));
    expectError(error, 10, 138, nullptr);
    EXPECT_EQ(nullptr, SOMCreateInstance(3, m_id, &error, nullptr));
    expectError(error, 10, 3, "Node");
    EXPECT_EQ(nullptr, SOMCreateInstance(137, m_id, &error, nullptr));
    expectError(error, 10, 137, "SVGRenderer");
    // With no record to fill, the null handle is the whole answer.
    EXPECT_EQ(nullptr, SOMCreateInstance(137, m_id, nullptr, nullptr));

    int peer = 0;
    EXPECT_EQ(nullptr, SOMImportObject(111, m_id, &peer));
    EXPECT_EQ(nullptr, SOMImportObject(0, m_id, &peer));
}

} // namespace
