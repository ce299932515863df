// The document model's string-keyed pointer table (see StringHashtable for
// the algorithm and ownership rules).
#ifndef XP_HASHTABLE_H
#define XP_HASHTABLE_H

#include "StringHashtable.h"

class XPHashtable : public StringHashtable {
public:
    XPHashtable(unsigned long initialCapacity, bool ownsKeys)
        : StringHashtable(initialCapacity, ownsKeys) {}
    ~XPHashtable() override;

    // Returns the slot's value and empties the slot (freeing an owned key).
    // The keys after it are not re-probed, so this only serves to empty a
    // table slot by slot before destroying it: do not look keys up after it.
    void* remove(unsigned long slot) { return removeSlot(slot); }
};

#endif // XP_HASHTABLE_H
