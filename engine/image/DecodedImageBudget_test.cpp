// The budget of decoded pixels: what it gives up first, what it refuses,
// and that what it holds never passes its limit.
#include "DecodedImageBudget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pixels : DecodedImageBudget::Holder {
    void dropDecodedPixels() override { ++drops; }
    int drops = 0;
};

TEST(DecodedImageBudget, GivesUpTheLeastRecentlyUsedFirstAndRefusesWhatNeverFits)
{
    DecodedImageBudget budget;
    budget.setLimit(100);
    Pixels a, b, c, d, huge;
    EXPECT_TRUE(budget.hold(&a, 40));
    EXPECT_TRUE(budget.hold(&b, 40));
    // a was drawn last: b goes first.
    budget.touch(&a);
    EXPECT_TRUE(budget.hold(&c, 40));
    EXPECT_EQ(0, a.drops);
    EXPECT_EQ(1, b.drops);
    EXPECT_EQ(80u, budget.held());
    // Holding again replaces what the holder had.
    EXPECT_TRUE(budget.hold(&c, 50));
    EXPECT_EQ(90u, budget.held());
    EXPECT_TRUE(budget.hold(&d, 60));
    EXPECT_EQ(1, a.drops);
    EXPECT_EQ(1, c.drops);
    EXPECT_EQ(60u, budget.held());
    // More than the whole budget is never held, and takes nothing away.
    EXPECT_FALSE(budget.hold(&huge, 101));
    EXPECT_EQ(60u, budget.held());
    EXPECT_EQ(0, d.drops);
    budget.release(&d);
    budget.release(&d);
    EXPECT_EQ(0u, budget.held());
    EXPECT_EQ(90u, budget.peak());
}

TEST(DecodedImageBudget, WhatItHoldsNeverPassesTheLimit)
{
    DecodedImageBudget budget;
    budget.setLimit(1000);
    Pixels holders[50];
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            budget.hold(&holders[i], uint64_t(37 * i % 400 + 1));
            EXPECT_LE(budget.held(), budget.limit());
        }
    }
    EXPECT_LE(budget.peak(), budget.limit());
}

} // namespace
