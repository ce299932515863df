/*
 * Items are chained through their own m_next, so inserting allocates nothing and an item can sit
 * in only one table at a time. Lookup and removal share one walk: Find leaves the bucket and the
 * predecessor of its match in the two cached fields, and Remove unlinks from them at once. Even a
 * const Find writes those fields.
 */
#include "HashTableGeneric.h"

HashTableGeneric::HashTableGeneric() : m_cachedBucket(0), m_cachedPrevious(nullptr)
{
    for (unsigned i = 0; i < kBucketCount; ++i)
        m_buckets[i] = nullptr;
}

HashTableGeneric::~HashTableGeneric()
{
    for (unsigned i = 0; i < kBucketCount; ++i) {
        HashItem* item = m_buckets[i];
        while (item != nullptr) {
            // Read before the delete, which takes the link with it.
            HashItem* next = item->m_next;
            delete item;
            item = next;
        }
        m_buckets[i] = nullptr;
    }
}

unsigned HashTableGeneric::bucketOf(const HashItem& item)
{
    // An item class that answers out of range must not index past the array.
    return item.Hash(kBucketCount) % kBucketCount;
}

void HashTableGeneric::Insert(HashItem* item)
{
    if (item == nullptr)
        return;
    const unsigned bucket = bucketOf(*item);
    item->m_next = m_buckets[bucket];
    m_buckets[bucket] = item;
}

HashItem* HashTableGeneric::Find(const HashItem& probe) const
{
    m_cachedBucket = bucketOf(probe);
    m_cachedPrevious = nullptr;
    for (HashItem* item = m_buckets[m_cachedBucket]; item != nullptr; item = item->m_next) {
        if (*item == probe)
            return item;
        // Still null when the head matches, which tells Remove to move the bucket's start.
        m_cachedPrevious = item;
    }
    return nullptr;
}

HashItem* HashTableGeneric::Remove(const HashItem& probe)
{
    HashItem* item = Find(probe);
    if (item == nullptr)
        return nullptr;
    if (m_cachedPrevious != nullptr)
        m_cachedPrevious->m_next = item->m_next;
    else
        m_buckets[m_cachedBucket] = item->m_next;
    item->m_next = nullptr;
    return item;
}
