// Interned, counted strings. One text has one atom while any reference to
// it lives, so callers may compare atoms, and their texts, by pointer.
#ifndef BRIX_ATOM_TABLE_H
#define BRIX_ATOM_TABLE_H

#include "BrixInterfaces.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct BrixStringAtom {
    int32_t refCount;
    uint32_t length;
    char text[1];  // allocated to length + 1
};

namespace brix {

class AtomTable {
public:
    AtomTable() = default;
    AtomTable(const AtomTable&) = delete;
    AtomTable& operator=(const AtomTable&) = delete;
    ~AtomTable();

    // The atom of text with one more reference, or null (null text, no memory).
    BrixStringAtom* intern(const char* text);
    BrixStringAtom* intern(std::string_view text);
    bool isLive(const BrixStringAtom* atom) const;
    bool addRef(BrixStringAtom* atom);
    void release(BrixStringAtom* atom);

private:
    std::unordered_map<std::string_view, BrixStringAtom*> m_atoms;
    std::unordered_set<const BrixStringAtom*> m_live;
};

}  // namespace brix

#endif
