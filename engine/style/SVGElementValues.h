// The header of every element value block, and the class-wide lists of
// trait containers. A block is this header (three words of inherit bits)
// followed by the element's values at their slot offsets (see CTraitList).
// The per-element-type value classes derive from it and keep their
// attribute list in a static of their own.
#ifndef SVG_ELEMENT_VALUES_H
#define SVG_ELEMENT_VALUES_H

#include <cstdint>

class CTraitContainer;

class SVGElementValues {
public:
    static const unsigned int kInheritWordCount = 3;

    // Both start from the default inherit bits; a copy does not take the
    // other block's bits (a block's values are copied by their containers,
    // and its bits with them).
    SVGElementValues();
    SVGElementValues(const SVGElementValues& other);
    SVGElementValues& operator=(const SVGElementValues& other);
    ~SVGElementValues();

    // Trait bit n lives in word n / 32 as mask 1 << (n % 32).
    uint32_t m_inheritFlags[kInheritWordCount];

    // The inherit bits every new block starts with: those of the traits
    // that are inherited unless given a value.
    static uint32_t m_uDefaultInheritValueFlags[kInheritWordCount];
    static void addInheritByDefaultBit(unsigned int word, uint32_t mask);

    // All CSS property containers, in ascending atom order.
    static CTraitContainer* m_CSSPropertiesTraitContainerList;
    // The attributes every element accepts.
    static CTraitContainer* m_pGlobalAttributeTraitContainerList;

    // Build the property containers (handing out inherit bits 0 to 62 in
    // the tables' order) and the global attribute (bit 63), and answer
    // their sorted lists. Each builds once per load of the tables (see
    // SVGElementTraitTables); a second call builds nothing and answers an
    // empty list.
    static CTraitContainer* BuildCSSPropertyTraitContainers();
    static CTraitContainer* BuildGlobalAttributeTraitContainerList();

    // Counts the changes that may move where a walk up the tree for an
    // inherited value ends: inherit bits written, blocks made or freed,
    // elements given another parent or destroyed. Walks remember their
    // ends only while it stands still. (The engine's documents are used
    // on one thread at a time, as its memory is.)
    static uint64_t m_uInheritanceChanges;
    static void noteInheritanceChanged() { ++m_uInheritanceChanges; }
};

static_assert(sizeof(SVGElementValues) == 12, "a value block header is three 32-bit words");

#endif // SVG_ELEMENT_VALUES_H
