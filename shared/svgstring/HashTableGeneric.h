// A chained hash table of polymorphic items with a fixed number of buckets.
// It never rehashes. The table owns the items it holds: its destructor
// deletes them; Remove hands an item back to the caller.
#ifndef HASH_TABLE_GENERIC_H
#define HASH_TABLE_GENERIC_H

#include "HashItem.h"

class HashTableGeneric {
public:
    static const unsigned kBucketCount = 1021;

    HashTableGeneric();
    ~HashTableGeneric();

    HashTableGeneric(const HashTableGeneric&) = delete;
    HashTableGeneric& operator=(const HashTableGeneric&) = delete;

    // Pushes the item at the front of its bucket; a null item is ignored.
    void Insert(HashItem* item);
    // The first item of the probe's bucket equal to the probe, or null.
    HashItem* Find(const HashItem& probe) const;
    // Unlinks and returns the item equal to the probe (the caller owns it),
    // or null.
    HashItem* Remove(const HashItem& probe);

private:
    static unsigned bucketOf(const HashItem& item);

    HashItem* m_buckets[kBucketCount];
    // Written by Find so that Remove can unlink without walking again.
    mutable unsigned m_cachedBucket;
    mutable HashItem* m_cachedPrevious;
};

#endif // HASH_TABLE_GENERIC_H
