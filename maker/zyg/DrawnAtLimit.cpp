/*
 * Keeps one flag shared by all threads; notes made before a take merge into one.
 */
#include "DrawnAtLimit.h"

#include <atomic>

namespace zyg {

namespace {

std::atomic<bool> gDrawnAtLimit{false};

} // namespace

void noteDrawnAtLimit()
{
    gDrawnAtLimit.store(true, std::memory_order_relaxed);
}

bool takeDrawnAtLimit()
{
    // Reads and clears in one step, so no note between the two is lost.
    return gDrawnAtLimit.exchange(false, std::memory_order_relaxed);
}

} // namespace zyg
