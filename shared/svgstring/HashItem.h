// An item of a HashTableGeneric: the table chains items through m_next and
// asks each item for its bucket and for equality with a probe.
#ifndef HASH_ITEM_H
#define HASH_ITEM_H

class HashItem {
public:
    HashItem() : m_next(nullptr) {}
    // A copy is not linked into any table.
    HashItem(const HashItem&) : m_next(nullptr) {}
    HashItem& operator=(const HashItem&) { return *this; }
    virtual ~HashItem() {}

    // The bucket index, below bucketCount.
    virtual unsigned Hash(unsigned bucketCount) const = 0;
    virtual bool operator==(const HashItem& other) const = 0;

private:
    friend class HashTableGeneric;
    HashItem* m_next;
};

#endif // HASH_ITEM_H
