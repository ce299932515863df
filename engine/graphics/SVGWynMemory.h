// The memory the font engine allocates through the engine: every block is
// counted against a budget, and a request that would pass it first asks
// the font engine to purge its caches.
//
// Blocks carry a 16-byte header holding the requested size, so that what
// the font engine gets stays aligned for any type. The account counts
// requested sizes, not headers.
#ifndef SVG_WYN_MEMORY_H
#define SVG_WYN_MEMORY_H

#include "MakerInterfaces.h"

struct SVGWynMemoryAccount {
    static constexpr uint32_t kInitialBudget = 0x200000;
    // Headroom given when one request alone passes the budget, and the
    // amount a purge aims to free below where it started.
    static constexpr uint32_t kPurgeMargin = 102400;
    static constexpr uint32_t kHeaderSize = 16;

    uint32_t inUse = 0;
    uint32_t budget = kInitialBudget;

    // The font engine's allocation and release procedures; clientData is
    // the account. Null when the block cannot be had, or when the account
    // would pass 4 GiB.
    static void* allocate(uint32_t size, void* clientData);
    static void release(void* block, void* clientData);
};

// The account of the font engine that the libraries' start hands over.
extern SVGWynMemoryAccount gWynMemoryAccount;
// Passed to WynInitialize: the two procedures over gWynMemoryAccount.
extern WynMemObj wynMemObj;

#endif // SVG_WYN_MEMORY_H
