// Shared work: every index runs once, the first on the calling thread.
#include "WorkOnThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(WorkOnThreads, EveryIndexRunsOnceAndTheFirstHere)
{
    // Counts 0 and 1 need no extra thread; 7 asks for six.
    for (int count : {0, 1, 2, 7}) {
        // Atomics cannot be moved, so the vector gets its full size at once.
        std::vector<std::atomic<int>> runs(size_t(count > 0 ? count : 1));
        std::thread::id firstOn;
        workOnThreads(count, [&](int i) {
            // Index 0 runs on the calling thread, so firstOn needs no lock.
            if (i == 0)
                firstOn = std::this_thread::get_id();
            ++runs[size_t(i)];
        });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(1, runs[size_t(i)].load()) << "index " << i << " of " << count;
        }
        if (count > 0) {
            EXPECT_EQ(std::this_thread::get_id(), firstOn);
        }
    }
}

} // namespace
