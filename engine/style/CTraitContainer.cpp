/*
 * Registers traits, hands out their inherit bits and holds the shared rules for reading and
 * writing their values in an element's blocks. Construction assigns the bit, enters the container
 * in the atom table and links it into its list, in that order, as the later steps read what the
 * earlier ones set. Writers keep a value and its inherit bit in step, and readers climb from
 * element to element while the bit is set. A flipped bit is also noted in SVGElementValues, whose
 * change counter decides whether the remembered ends of deep walks still hold.
 */
#include "CTraitContainer.h"

#include <cstring>

#include "CParentLink.h"
#include "CTraitAnimator.h"
#include "CTraitList.h"
#include "SVGElementValues.h"
#include "SVGTraitElement.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

// Constant-initialised, so the table is already empty before the constructors of static containers
// in any source file write to it.
CTraitContainer* CTraitContainer::m_pGlobalTraitContainers[SVGAtom::kAtomCount] = {};
unsigned int CTraitContainer::m_uNextInheritedBitIndex = 0;

namespace {

// Where walks up the tree for inherited values ended. In a document nested
// hundreds deep every element asks for dozens of inherited values, and
// each walk would climb to the top: remembering where a walk from an
// element a few plain steps up ended lets the walks of its descendants
// stop there, which keeps deep trees linear. Shallow walks never look
// here. An end is only taken while nothing that could move it has changed
// since (SVGElementValues::m_uInheritanceChanges).
class RememberedWalkEnds {
public:
    // Steps a walk takes before it looks here.
    static constexpr int kStepsBeforeLooking = 8;

    // Different keys can share a slot, so the whole key is compared. A hit can hand back a null
    // end, the answer of a walk that ran past the top, which is why success is reported apart from
    // it.
    bool find(const SVGTraitElement* from, const CTraitContainer* trait, ValuesBlockSelector block,
              const SVGTraitElement*& end) const
    {
        const Entry& entry = m_entries[indexOf(from, trait, block)];
        if (entry.from != from || entry.trait != trait || entry.block != block
            || entry.changes != SVGElementValues::m_uInheritanceChanges)
            return false;
        end = entry.end;
        return true;
    }

    void remember(const SVGTraitElement* from, const CTraitContainer* trait, ValuesBlockSelector block,
                  const SVGTraitElement* end)
    {
        m_entries[indexOf(from, trait, block)] = {from, trait, end, SVGElementValues::m_uInheritanceChanges,
                                                  block};
    }

private:
    struct Entry {
        const SVGTraitElement* from = nullptr;
        const CTraitContainer* trait = nullptr;
        const SVGTraitElement* end = nullptr;
        // The counter's value when the end was stored; once the counter moves on, every older
        // entry is outdated without clearing the table.
        uint64_t changes = 0;
        ValuesBlockSelector block = kBaseValues;
    };
    static constexpr unsigned kIndexBits = 10;

    static size_t indexOf(const SVGTraitElement* from, const CTraitContainer* trait, ValuesBlockSelector block)
    {
        const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(from))
                             ^ (uint64_t(reinterpret_cast<uintptr_t>(trait)) << 7) ^ uint64_t(block);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits));
    }

    Entry m_entries[size_t(1) << kIndexBits];
};

RememberedWalkEnds s_walkEnds;

bool isAtomIndex(int atom)
{
    return atom >= 0 && atom < SVGAtom::kAtomCount;
}

const unsigned int kInheritBitCount = SVGElementValues::kInheritWordCount * 32;
// ListInheritSummary has arrays of three words and its add loops to a literal 3, so a larger word
// count must change them too.
static_assert(SVGElementValues::kInheritWordCount == 3, "a list summary holds three words");

} // namespace

CTraitContainer::CTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                 unsigned int flags, long namespaceType,
                                 PAFlag presentationAttributeMask, unsigned int valueByteSize,
                                 unsigned int valueAlignment)
    : m_traitAtom(atom)
    , m_defaultAttributeAtom(defaultAttributeAtom)
    , m_valueByteSize(valueByteSize)
    , m_defaultValue(nullptr)
    , m_flags(flags)
    , m_inheritMask(0)
    , m_inheritWordIndex(0)
    , m_namespaceType(static_cast<ENamespaceType>(namespaceType))
    , m_presentationAttributeMask(presentationAttributeMask)
    , m_next(nullptr)
    , m_valueAlignment(valueAlignment ? valueAlignment : 1)
{
    // Bits are numbered in construction order; a block has room for 96.
    if ((flags & kInheritable) && m_uNextInheritedBitIndex < kInheritBitCount) {
        // Bit 37, for example, lands in word 1 with mask 1 << 5. Once the 96 bits are used up the
        // mask stays 0, and such a trait counts as not inheritable whatever its flags say.
        const unsigned int bit = m_uNextInheritedBitIndex++;
        m_inheritWordIndex = bit / 32;
        m_inheritMask = uint32_t(1) << (bit % 32);
    }
    if ((flags & (kCSSProperty | kInheritable)) && isAtomIndex(atom)) {
        m_pGlobalTraitContainers[atom] = this;
        if (flags & kInheritedByDefault)
            SVGElementValues::addInheritByDefaultBit(m_inheritWordIndex, m_inheritMask);
    }
    // Must come last, because the list summary takes in the inherit word and mask set above.
    addToSortedList(list);
}

CTraitContainer::~CTraitContainer()
{
    // A later container of the same atom may have taken the entry, and that one has to stay.
    if (isAtomIndex(m_traitAtom) && m_pGlobalTraitContainers[m_traitAtom] == this)
        m_pGlobalTraitContainers[m_traitAtom] = nullptr;
}

void CTraitContainer::ListInheritSummary::add(const ListInheritSummary& other)
{
    for (unsigned int word = 0; word < 3; ++word) {
        cleared[word] |= other.cleared[word];
        set[word] |= other.set[word];
    }
    properties = properties || other.properties;
    others = others || other.others;
}

// Updates the summaries on the way to the insertion point. With atoms 5 and 9 in the list, adding
// 7 puts its bits into the summary of 5; then 7 starts from its own bits and takes in the summary
// of 9, which already covers the rest.
void CTraitContainer::addToSortedList(CTraitContainer*& list)
{
    if (m_traitAtom == kNoAtom)
        return;
    ListInheritSummary own;
    own.cleared[m_inheritWordIndex] = m_inheritMask;
    if (m_flags & kInheritedByDefault)
        own.set[m_inheritWordIndex] = m_inheritMask;
    own.properties = traitIsCSSProperty();
    own.others = !own.properties;
    // Every container before this one now has it after itself.
    CTraitContainer** link = &list;
    while (*link && (*link)->m_traitAtom < m_traitAtom) {
        (*link)->m_listSummary.add(own);
        link = &(*link)->m_next;
    }
    m_next = *link;
    *link = this;
    m_listSummary = own;
    if (m_next)
        m_listSummary.add(m_next->m_listSummary);
}

bool CTraitContainer::setTraitValueString(SVGTraitElement*, void*, const XPString&) const
{
    return false;
}

bool CTraitContainer::setTraitValueCSS(SVGTraitElement*, ValuesBlockSelector, const CSSValue*) const
{
    return false;
}

void CTraitContainer::initialize(void* value) const
{
    std::memset(value, 0, getTraitValueByteSize());
}

void CTraitContainer::destroyTraitValue(void*) const
{
}

bool CTraitContainer::copyValueOpaque(SVGTraitElement* element, void* destination,
                                      const void* source) const
{
    return setValueOpaque(element, destination, source);
}

void CTraitContainer::getValueOpaque(void*, const void*) const
{
}

float CTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*, const XPString& a,
                                   const XPString& b) const
{
    return a == b ? 0.0f : 1.0f;
}

CTraitAnimator* CTraitContainer::getTraitAnimator(SVGTraitElement*, unsigned int) const
{
    return nullptr;
}

void CTraitContainer::setChangedTime(void*, long) const
{
}

CTraitContainer* CTraitContainer::getLinkedTraitContainer() const
{
    return nullptr;
}

unsigned int CTraitContainer::getTraitValueByteSize() const
{
    return m_valueByteSize;
}

const XPString& CTraitContainer::getReferencedElementId(const void*) const
{
    return XPAtom::atom(0);
}

CSSShorthandExpansionList* CTraitContainer::expandShorthand(CSSPropertyDeclaration*) const
{
    return nullptr;
}

bool CTraitContainer::affectsPropertyCascade(int atom) const
{
    return atom == m_traitAtom;
}

bool CTraitContainer::setAllToDefault(SVGTraitElement* element, ValuesBlockSelector block) const
{
    return setDefault(element, block);
}

bool CTraitContainer::testValidCSSValue(const CSSValue&) const
{
    return false;
}

// Climbs at most eight steps here. If the element reached then still inherits, the rest is left to
// valueAfterDeepWalk; otherwise valueOn reads the value where the walk stopped. An element without
// the block does not count as inheriting, so it ends the walk too.
const void* CTraitContainer::getComputedTraitValue(const SVGTraitElement* element,
                                                   ValuesBlockSelector block, bool isCSS, bool,
                                                   const CParentLink* link,
                                                   const SVGTraitElement** foundOn,
                                                   const CParentLink** remainingLink) const
{
    // A loop, not a call per level: documents may nest very deeply. Most
    // walks end within a few steps; the rest go on where ends are
    // remembered.
    const SVGTraitElement* current = element;
    for (int steps = 0; current && isInherited(current->getTraitList().getValuesBlock(block)); ++steps) {
        if (steps == RememberedWalkEnds::kStepsBeforeLooking)
            return valueAfterDeepWalk(current, block, isCSS, link, foundOn, remainingLink);
        // The link names the parent in place of the element's own; once the links run out the
        // climb goes on through the tree from the last linked parent.
        if (link) {
            current = link->parent;
            link = link->next;
        } else {
            current = current->getParentTraitElement();
        }
    }
    return valueOn(current, block, isCSS, link, foundOn, remainingLink);
}

const void* CTraitContainer::valueOn(const SVGTraitElement* end, ValuesBlockSelector block, bool isCSS,
                                     const CParentLink* link, const SVGTraitElement** foundOn,
                                     const CParentLink** remainingLink) const
{
    if (foundOn)
        *foundOn = end;
    if (remainingLink)
        *remainingLink = link;
    if (!end)
        return m_defaultValue;
    const void* value = end->getTraitList().getTraitValuePtr(block, m_traitAtom, isCSS);
    return value ? value : m_defaultValue;
}

// Takes over from an element known to inherit, so the first step up needs no test. If all elements
// inherit, a walk from depth 100 arrives at depth 92, finds nothing at 91 and remembers its end
// there; a walk from depth 101 arrives at 93, misses at 92 and stops at 91.
const void* CTraitContainer::valueAfterDeepWalk(const SVGTraitElement* current, ValuesBlockSelector block,
                                                bool isCSS, const CParentLink* link,
                                                const SVGTraitElement** foundOn,
                                                const CParentLink** remainingLink) const
{
    // From an element that inherits: along the links while they lead away
    // from the tree, then along the parents, taking the end a walk through
    // the same element left, or leaving this one's end at the first element
    // looked at.
    const SVGTraitElement* rememberFrom = nullptr;
    do {
        if (link) {
            current = link->parent;
            // A link that follows the tree is dropped, since the tree parents lead the same way
            // and only they use remembered ends.
            link = link->followsTree ? nullptr : link->next;
            // In a do-while this jumps to the condition, so the linked parent is still tested. It
            // is neither looked up nor remembered, as an entry knows only the element and not the
            // links that would follow it.
            continue;
        }
        current = current->getParentTraitElement();
        if (!current)
            break;
        const SVGTraitElement* end = nullptr;
        if (s_walkEnds.find(current, this, block, end)) {
            current = end;
            break;
        }
        if (!rememberFrom)
            rememberFrom = current;
    } while (current && isInherited(current->getTraitList().getValuesBlock(block)));
    // Also runs after a hit further up, which gives the nearer element the same end. A null end is
    // stored too.
    if (rememberFrom)
        s_walkEnds.remember(rememberFrom, this, block, current);
    return valueOn(current, block, isCSS, link, foundOn, remainingLink);
}

// Storing a value of its own makes the element stop inheriting the trait. A changed inherit bit
// counts as a change even if the stored value was equal already.
bool CTraitContainer::setValueOpaque(SVGTraitElement* element, ValuesBlockSelector block,
                                     const void* value) const
{
    if (!value)
        return setDefault(element, block);
    CTraitList& list = element->getTraitList();
    void* location = list.getOrAddTraitValuePtr(element, block, m_traitAtom, traitIsCSSProperty());
    if (!location)
        return false;
    bool changed = setValueOpaque(element, location, value);
    // The block is fetched only now, because adding the slot may have created or moved it.
    if (setInheritBit(list.getValuesBlock(block), false))
        changed = true;
    return changed;
}

bool CTraitContainer::setDefault(SVGTraitElement* element, ValuesBlockSelector block) const
{
    return setDefaultAt(element, block,
                        element->getTraitList().getTraitValuePtr(block, m_traitAtom,
                                                                 traitIsCSSProperty()));
}

bool CTraitContainer::setDefaultAt(SVGTraitElement* element, ValuesBlockSelector block,
                                   void* location) const
{
    bool changed = false;
    // No slot is added for the default: where the element has no value, a reader gets the default
    // from valueOn anyway.
    if (location && m_defaultValue)
        changed = setValueOpaque(element, location, m_defaultValue);
    // Asked for afresh: writing the value may have moved the block.
    if (resetInheritBit(element->getTraitList().getValuesBlock(block)))
        changed = true;
    return changed;
}

// Takes the inherit bit along with the value, so an element that inherits in the base block also
// inherits in the animated one. Nothing is copied if either value has no place.
bool CTraitContainer::copyBaseValue(SVGTraitElement* element) const
{
    CTraitList& list = element->getTraitList();
    const bool isCSS = traitIsCSSProperty();
    void* base = list.getOrAddTraitValuePtr(element, kBaseValues, m_traitAtom, isCSS);
    void* animated = list.getTraitValuePtr(kAnimatedValues, m_traitAtom, isCSS);
    if (!base || !animated)
        return false;
    bool changed = copyValueOpaque(element, animated, base);
    if (setInheritBit(list.getValuesBlock(kAnimatedValues),
                      isInherited(list.getValuesBlock(kBaseValues))))
        changed = true;
    return changed;
}

bool CTraitContainer::animateValueOpaque(SVGTraitElement* element, unsigned int valueOffset,
                                         const void* value, bool inheritWhenNull) const
{
    CTraitList& list = element->getTraitList();
    SVGElementValues* animated = list.getValuesBlock(kAnimatedValues);
    if (!animated || !list.isValueOffset(valueOffset, getTraitValueByteSize()))
        return false;
    bool changed;
    if (value) {
        changed = setValueOpaque(element, reinterpret_cast<char*>(animated) + valueOffset, value);
        // With the bit left set, getComputedTraitValue would climb past the value just written.
        if (setInheritBit(animated, false))
            changed = true;
    } else if (inheritWhenNull && traitIsInheritable()) {
        changed = setInheritBit(animated, true);
    } else {
        // Reached also for an inherit request on a trait that has no inherit bit.
        changed = setDefault(element, kAnimatedValues);
    }
    if (changed)
        element->setElementChanged(true, true);
    return changed;
}

bool CTraitContainer::animateValueString(SVGTraitElement* element, unsigned int valueOffset,
                                         const XPString& text) const
{
    CTraitList& list = element->getTraitList();
    SVGElementValues* animated = list.getValuesBlock(kAnimatedValues);
    if (!animated || !list.isValueOffset(valueOffset, getTraitValueByteSize()))
        return false;
    const bool changed =
        setTraitValueString(element, reinterpret_cast<char*>(animated) + valueOffset, text);
    // Only the parser's result decides whether the element is marked; the base setTraitValueString
    // writes nothing and returns false.
    if (changed)
        element->setElementChanged(true, true);
    return changed;
}

bool CTraitContainer::parseEnumValue(const XPString& text, unsigned int count,
                                     const EnumValue* table, bool caseSensitive,
                                     ProxyEnum& result)
{
    XPString keyword = text;
    XPStringUtils::stripBlanks(keyword, true, true);
    if (keyword.empty())
        return false;
    // " Auto " has become "auto" by the lookup, so table keywords with capitals can match only in
    // a case-sensitive search.
    if (!caseSensitive)
        XPStringUtils::tolower(keyword);
    // Keywords are compared as atom numbers, so a word outside the atom table fails before the
    // keyword table is searched.
    const int16_t atom = XPAtom::stringID(keyword);
    if (atom == XPAtom::kNotAnAtom)
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        if (table[i].atom == atom) {
            result = table[i].value;
            return true;
        }
    }
    return false;
}

// The caller owns the result and can drive it like any other animator, whereas the base
// getTraitAnimator gives null.
CTraitAnimator* CTraitContainer::getDummyAnimator()
{
    return new CDummyTraitAnimator();
}
