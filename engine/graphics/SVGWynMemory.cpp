#include "SVGWynMemory.h"

#include "SVGZygPortStatics.h"
#include "XPMemory.h"

#include <cstring>

SVGWynMemoryAccount gWynMemoryAccount;
WynMemObj wynMemObj = {&SVGWynMemoryAccount::allocate, &SVGWynMemoryAccount::release, &gWynMemoryAccount};

namespace {

// Asks the font engine to give blocks back until the account is a margin
// below where it started, or the engine has nothing more to purge. The
// engine releases the blocks through the release procedure while it does.
void purge(SVGWynMemoryAccount& account)
{
    const uint32_t start = account.inUse;
    SVGZygPortStatics::WynBeginModalPurge();
    if (start >= SVGWynMemoryAccount::kPurgeMargin) {
        while (account.inUse > start - SVGWynMemoryAccount::kPurgeMargin) {
            if (!SVGZygPortStatics::WynPurgeNextBlock(0))
                break;
        }
    }
    SVGZygPortStatics::WynEndModalPurge();
}

} // namespace

void* SVGWynMemoryAccount::allocate(uint32_t size, void* clientData)
{
    auto& account = *static_cast<SVGWynMemoryAccount*>(clientData);
    const uint64_t wanted = size;
    if (account.inUse + wanted > UINT32_MAX)
        return nullptr;
    if (account.budget < size) {
        if (wanted + kPurgeMargin > UINT32_MAX)
            return nullptr;
        account.budget = size + kPurgeMargin;
    }
    if (account.inUse + wanted > account.budget)
        purge(account);
    // Allocated whether or not the purge got under the budget: the budget
    // steers purging, it does not refuse memory.
    auto* block = static_cast<unsigned char*>(svg_malloc(static_cast<size_t>(wanted) + kHeaderSize));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    account.inUse += size;
    return block + kHeaderSize;
}

void SVGWynMemoryAccount::release(void* block, void* clientData)
{
    if (!block)
        return;
    auto& account = *static_cast<SVGWynMemoryAccount*>(clientData);
    unsigned char* start = static_cast<unsigned char*>(block) - kHeaderSize;
    uint32_t size = 0;
    std::memcpy(&size, start, sizeof size);
    account.inUse = size <= account.inUse ? account.inUse - size : 0;
    svg_free(start);
}
