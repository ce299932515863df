// The render cache: keys, locks, the least-recently-used purge and string
// keys.
#include "SVGCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "CacheTestSupport.h"
#include "SVGCacheItem.h"
#include "XPString.h"

using rendertest::CountingItem;

namespace {

// Each test starts with an empty cache with a maximum of 100 and an after-purge size of 80: a
// total of 101 starts a purge, which stops at 80 or less or when no unlocked item is left.
class Cache : public ::testing::Test {
protected:
    // Added and released at once, so that it can be purged.
    SVGCacheKey addUnlocked(CountingItem* item, int32_t size)
    {
        // The item still has its first lock while AddCacheItem purges, so it cannot be a victim of
        // its own arrival. Unlocking does not purge.
        const SVGCacheKey key = cache->AddCacheItem(item, size);
        cache->UnLockCacheItem(key);
        return key;
    }

    // Members are destroyed in reverse order, so the cache, whose destructor still calls its
    // items, goes before the pool that made them.
    rendertest::ItemPool items;
    std::unique_ptr<SVGCache> cache = std::make_unique<SVGCache>(100, 80);
};

TEST_F(Cache, KeysStartAtOneAndAreNeverHandedOutTwice)
{
    CountingItem* first = items.make();
    EXPECT_EQ(SVGCacheKey{1}, cache->AddCacheItem(first, 1));
    EXPECT_EQ(SVGCacheKey{1}, first->getCacheKey());
    EXPECT_EQ(cache.get(), first->getCache());
    EXPECT_EQ(1, first->getLockCount());
    EXPECT_EQ(SVGCacheKey{2}, cache->AddCacheItem(items.make(), 1));

    // Leaves two keys to give: the first two rounds get UINT64_MAX - 1 and UINT64_MAX, the other
    // two get kNone.
    cache->setLastKeyForTesting(SVGCacheKey{UINT64_MAX - 2});
    std::set<SVGCacheKey> keys{SVGCacheKey{1}, SVGCacheKey{2}};
    for (int i = 0; i < 4; ++i) {
        CountingItem* item = items.make();
        const SVGCacheKey key = cache->AddCacheItem(item, 1);
        if (key == SVGCacheKey::kNone) {
            // The caller keeps an item the cache did not take.
            EXPECT_EQ(SVGCacheKey::kNone, item->getCacheKey());
            EXPECT_EQ(nullptr, item->getCache());
            EXPECT_EQ(0, item->getLockCount());
            continue;
        }
        // The set refuses a key it already has, so second is false for a repeated key.
        EXPECT_TRUE(keys.insert(key).second);
    }
    // Keys 1 and 2 from above and the last two before the limit.
    EXPECT_EQ(4u, keys.size());
    EXPECT_EQ(1u, keys.count(SVGCacheKey{UINT64_MAX}));
    EXPECT_EQ(4, cache->getEntryCount());
}

TEST_F(Cache, AnItemAboveTheMaximumPurgesEveryUnlockedItem)
{
    CountingItem* a = items.make();
    CountingItem* b = items.make();
    CountingItem* held = items.make();
    CountingItem* big = items.make();
    addUnlocked(a, 30);
    addUnlocked(b, 30);
    cache->AddCacheItem(held, 30);
    // Not over 100, so nothing has been purged so far.
    EXPECT_EQ(90, cache->getTotalSize());

    // The total rises to 290. Taking out a and b brings it to 230, still over 80, but the list is
    // then empty and the purge gives up: held and big both have the lock from being added.
    const SVGCacheKey bigKey = cache->AddCacheItem(big, 200);
    EXPECT_EQ(1, a->removals);
    EXPECT_EQ(1, b->removals);
    EXPECT_EQ(nullptr, a->getCache());
    EXPECT_EQ(0, held->removals);
    EXPECT_EQ(0, big->removals);
    EXPECT_EQ(1, big->getLockCount());
    EXPECT_EQ(big, cache->LockCacheItem(bigKey));
    EXPECT_EQ(230, cache->getTotalSize());
    EXPECT_EQ(2, cache->getEntryCount());
    EXPECT_EQ(0, cache->getLRULength());
}

TEST_F(Cache, ThePurgeTakesTheItemsReleasedLongestAgoDownToTheAfterPurgeSize)
{
    CountingItem* first = items.make();
    CountingItem* second = items.make();
    CountingItem* third = items.make();
    const SVGCacheKey firstKey = cache->AddCacheItem(first, 30);
    const SVGCacheKey secondKey = cache->AddCacheItem(second, 30);
    const SVGCacheKey thirdKey = cache->AddCacheItem(third, 30);
    // The order of release differs from the order of adding, so a purge that went by key or age
    // would fail here.
    cache->UnLockCacheItem(secondKey);
    cache->UnLockCacheItem(firstKey);
    cache->UnLockCacheItem(thirdKey);
    // In use again, so out of the list; released again, so the newest.
    ASSERT_EQ(second, cache->LockCacheItem(secondKey));
    cache->UnLockCacheItem(secondKey);
    EXPECT_EQ(3, cache->getLRULength());

    // 120 is over 100: the two released longest ago go, leaving 60.
    cache->chgCacheItemSize(thirdKey, 60);
    // The list runs first, third, second from the oldest. Without first the total is 90, still
    // over 80, so third goes as well with its new size of 60, and second's 30 remain.
    EXPECT_EQ(1, first->removals);
    EXPECT_EQ(1, third->removals);
    EXPECT_EQ(0, second->removals);
    EXPECT_EQ(30, cache->getTotalSize());
    EXPECT_EQ(0, cache->getCacheItemSize(thirdKey));
    EXPECT_EQ(30, cache->getCacheItemSize(secondKey));
}

TEST_F(Cache, LookUpsAndHits)
{
    const SVGCacheKey key = cache->AddCacheItem(items.make(), 1);
    // Returns before the counter is raised, unlike the unknown key below, which counts as a
    // look-up without a hit.
    EXPECT_EQ(nullptr, cache->LockCacheItem(SVGCacheKey::kNone));
    EXPECT_EQ(0, cache->getLookupCount());
    EXPECT_EQ(nullptr, cache->LockCacheItem(SVGCacheKey{99}));
    EXPECT_EQ(1, cache->getLookupCount());
    EXPECT_EQ(0, cache->getHitCount());
    SVGCacheItem* item = cache->LockCacheItem(key);
    ASSERT_NE(nullptr, item);
    // One lock from adding the item and one from the look-up.
    EXPECT_EQ(2, item->getLockCount());
    EXPECT_EQ(2, cache->getLookupCount());
    EXPECT_EQ(1, cache->getHitCount());
}

TEST_F(Cache, AStringNamesTheNewestItemAddedUnderIt)
{
    const XPString url("http://example.com/a.png");
    CountingItem* first = items.make();
    CountingItem* second = items.make();
    const SVGCacheKey firstKey = cache->AddCacheItem(first, url, 1);
    // Overwrites the key stored under the string; the first item stays in the cache and can still
    // be found by its own key.
    cache->AddCacheItem(second, url, 1);
    EXPECT_EQ(second, cache->LockCacheItem(url));
    EXPECT_EQ(first, cache->LockCacheItem(firstKey));

    // Taking the first out by its key leaves the string naming the second.
    cache->RemoveCacheItem(firstKey);
    // Removal clears a string only while it still maps to the removed key, and here it already
    // maps to the second item's.
    EXPECT_EQ(second, cache->LockCacheItem(url));

    // The item goes although it has three locks, one from being added and two from the look-ups by
    // string.
    cache->RemoveCacheItem(url);
    EXPECT_EQ(1, second->removals);
    EXPECT_EQ(nullptr, cache->LockCacheItem(url));
    EXPECT_EQ(0, cache->getEntryCount());
    EXPECT_EQ(0, cache->getTotalSize());
    // A string never given, and the empty one, name nothing.
    EXPECT_EQ(nullptr, cache->LockCacheItem(XPString("other")));
    EXPECT_EQ(nullptr, cache->LockCacheItem(XPString()));
}

TEST_F(Cache, ASizeChangeOfAnUnknownKeyStillPurges)
{
    // Both locked when added, so the purges after adding find nothing to
    // take; released afterwards, so the next purge can.
    CountingItem* a = items.make();
    CountingItem* b = items.make();
    const SVGCacheKey aKey = cache->AddCacheItem(a, 60);
    const SVGCacheKey bKey = cache->AddCacheItem(b, 60);
    cache->UnLockCacheItem(aKey);
    cache->UnLockCacheItem(bKey);
    // Releasing a lock never purges, so the total stays over the maximum until something else asks
    // for a purge.
    EXPECT_EQ(120, cache->getTotalSize());

    // The size 5 is ignored because no entry has this key, but the purge runs anyway: a, released
    // first, goes, and the total of 60 is low enough to stop.
    cache->chgCacheItemSize(SVGCacheKey{12345}, 5);
    EXPECT_EQ(1, a->removals);
    EXPECT_EQ(0, b->removals);
    EXPECT_EQ(60, cache->getTotalSize());
}

TEST_F(Cache, FlushingTakesOnlyUnlockedItems)
{
    const SVGCacheKey first = cache->AddCacheItem(items.make(), 1);
    cache->AddCacheItem(items.make(), 1);
    // Both items still have the lock from being added, so the list is empty.
    EXPECT_EQ(0, cache->CacheFlushAll());
    EXPECT_FALSE(cache->CacheFlushLRUItem());
    cache->UnLockCacheItem(first);
    EXPECT_EQ(1, cache->CacheFlushAll());
    EXPECT_EQ(1, cache->getEntryCount());
}

TEST_F(Cache, ALockedItemTakenOutHearsOnce)
{
    CountingItem* item = items.make();
    const SVGCacheKey key = cache->AddCacheItem(item, 10);
    // Removal leaves the lock count alone, so the user's lock outlives the item's stay in the
    // cache.
    cache->RemoveCacheItem(key);
    EXPECT_EQ(1, item->removals);
    EXPECT_EQ(nullptr, item->getCache());
    EXPECT_EQ(0, cache->getLRULength());
    // Nothing more happens for the key.
    cache->RemoveCacheItem(key);
    cache->UnLockCacheItem(key);
    EXPECT_EQ(1, item->getLockCount());
    // Its user releases the last lock and learns to free it.
    EXPECT_TRUE(item->releaseLock());
    // The count is already 0, so the answer is false and nobody is told a second time to free the
    // item.
    EXPECT_FALSE(item->releaseLock());
    // The destructor walks the entries that are left, and this item's is gone, so it is not told
    // again.
    cache.reset();
    EXPECT_EQ(1, item->removals);
}

TEST_F(Cache, ReleasingInPlaceAndTwice)
{
    CountingItem* item = items.make();
    const SVGCacheKey key = cache->AddCacheItem(item, 10);
    // False although this was the last lock: the item still has an owner, which takes it into its
    // list, so the caller must not free it.
    EXPECT_FALSE(item->releaseLock());
    EXPECT_EQ(1, cache->getLRULength());
    // A second release of an unlocked item, and adding it to the list
    // again, leave the list as it is.
    cache->UnLockCacheItem(key);
    EXPECT_FALSE(item->releaseLock());
    cache->AddToLRU(item);
    EXPECT_EQ(0, item->getLockCount());
    EXPECT_EQ(1, cache->getLRULength());
    ASSERT_EQ(item, cache->LockCacheItem(key));
    EXPECT_EQ(0, cache->getLRULength());
    // The look-up has already unlinked the item; a second removal must not take the length below
    // 0.
    cache->RemoveFromLRU(item);
    EXPECT_EQ(0, cache->getLRULength());
    EXPECT_EQ(0, cache->CacheFlushAll());

    // An item of no cache, or of another, stays out of the list.
    CountingItem* stranger = items.make();
    cache->AddToLRU(stranger);
    SVGCache other(100, 80);
    CountingItem* others = items.make();
    other.UnLockCacheItem(other.AddCacheItem(others, 1));
    // Alone in the other cache's list, the item has no neighbours, so its links look like those of
    // an unlisted item. The comparison of owners is what keeps it out.
    cache->AddToLRU(others);
    EXPECT_EQ(0, cache->getLRULength());
    EXPECT_EQ(0, cache->CacheFlushAll());
    EXPECT_EQ(0, others->removals);
}

TEST_F(Cache, TheTotalCountsPastThirtyTwoBits)
{
    // The second item already passes the maximum, but all three stay locked, so the purges find
    // nothing to take.
    SVGCache large(INT32_MAX, INT32_MAX);
    for (int i = 0; i < 3; ++i)
        large.AddCacheItem(items.make(), INT32_MAX);
    // Widened before multiplying, since the product, 6442450941, does not fit in an int.
    EXPECT_EQ(3 * int64_t(INT32_MAX), large.getTotalSize());
    EXPECT_EQ(3, large.getEntryCount());
}

TEST_F(Cache, WithoutMemoryTheCallerKeepsTheItem)
{
    CountingItem* item = items.make();
    const XPString name("name");
    // The tree's node, then the record.
    for (unsigned long failing = 1; failing <= 2; ++failing) {
        svgFailNthAllocation(failing);
        // In the first round the insertion gives no node. In the second the node exists and is
        // erased again, and the item has not been written to yet.
        EXPECT_EQ(SVGCacheKey::kNone, cache->AddCacheItem(item, name, 10));
        svgFailNthAllocation(0);
        EXPECT_EQ(nullptr, item->getCache());
        EXPECT_EQ(0, item->getLockCount());
        // Count and total are raised only once the record exists, so a failed add has nothing to
        // take back from them.
        EXPECT_EQ(0, cache->getEntryCount());
        EXPECT_EQ(0, cache->getTotalSize());
    }
    // The keys not given stay free for the next items.
    EXPECT_EQ(SVGCacheKey{1}, cache->AddCacheItem(item, name, 10));
    EXPECT_EQ(item, cache->LockCacheItem(name));
}

TEST_F(Cache, DestroyingTheCacheTellsEveryItemOnce)
{
    CountingItem* locked = items.make();
    CountingItem* unlocked = items.make();
    cache->AddCacheItem(locked, 1);
    addUnlocked(unlocked, 1);
    // The destructor empties the tree rather than the least-recently-used list, so it reaches the
    // locked item too.
    cache.reset();
    EXPECT_EQ(1, locked->removals);
    EXPECT_EQ(1, unlocked->removals);
    EXPECT_EQ(nullptr, locked->getCache());
    EXPECT_EQ(nullptr, unlocked->getCache());
}

} // namespace
