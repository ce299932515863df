// Render-cache items for tests: each counts how often the cache told it of
// its removal and stays alive for the test to look at. Header only: no
// part of the library.
#ifndef CACHE_TEST_SUPPORT_H
#define CACHE_TEST_SUPPORT_H

#include <deque>

#include "SVGCacheItem.h"

namespace rendertest {

class CountingItem : public SVGCacheItem {
public:
    void onRemovalFromCache() override { ++removals; }
    int removals = 0;
};

// Items that outlive whatever cache holds them.
class ItemPool {
public:
    CountingItem* make()
    {
        m_items.emplace_back();
        return &m_items.back();
    }

private:
    std::deque<CountingItem> m_items;
};

} // namespace rendertest

#endif // CACHE_TEST_SUPPORT_H
