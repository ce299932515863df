// The engine's string-keyed pointer table (see StringHashtable for the
// algorithm and ownership rules). It cannot remove keys.
#ifndef SVG_HASHTABLE_H
#define SVG_HASHTABLE_H

#include "StringHashtable.h"

class SVGHashtable : public StringHashtable {
public:
    SVGHashtable(unsigned long initialCapacity, bool ownsKeys)
        : StringHashtable(initialCapacity, ownsKeys) {}
    ~SVGHashtable() override;
};

#endif // SVG_HASHTABLE_H
