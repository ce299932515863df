/*
 * Captures standard error around one call and compares the exact bytes.
 */
#include "XPDebug.h"

#include <gtest/gtest.h>

namespace {

TEST(XPDebugTest, SaysItWasCalled)
{
    ::testing::internal::CaptureStderr();
    Debug();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Debug() called\r\n");
}

} // namespace
