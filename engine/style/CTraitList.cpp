#include "CTraitList.h"

#include <cstring>
#include <new>
#include <vector>

#include "CTraitContainer.h"
#include "CTransformTraitAnimators.h"
#include "SVGAttributeWalk.h"
#include "SVGElementValues.h"
#include "SVGScopedFlag.h"
#include "SVGTraitElement.h"
#include "XPAtom.h"
#include "XPMemory.h"
#include "XPNamedNodeMap.h"

namespace {

const uint32_t kHeaderSize = sizeof(SVGElementValues);
// Offsets are 16-bit.
const uint32_t kLargestOffset = 0xFFFF;
const int16_t kAtomXmlns = 709;
// The atom a whole-element change is reported with.
const int kAllTraits = -2;

uint32_t roundedUp(uint32_t value, uint32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

char* valueIn(SVGElementValues* block, uint32_t offset)
{
    return reinterpret_cast<char*>(block) + offset;
}

// Grows a block from the allocator to `size` bytes, keeping its bytes; with
// `useRoom` a block with that much room already stays where it is.
template <typename T>
bool growToHold(T*& block, size_t size, bool useRoom)
{
    if (useRoom && block && mallocBlockSize(block) >= size)
        return true;
    auto* grown = static_cast<T*>(svg_realloc(block, size));
    if (!grown)
        return false;
    block = grown;
    return true;
}

// Where a new value of the container goes in a block of `blockSize` bytes,
// and the block's size with it; false when the offset would pass 16 bits.
bool placeValue(const CTraitContainer* container, uint32_t blockSize, uint32_t& offset,
                uint32_t& newSize)
{
    // Each value starts at a multiple of 4, or of its type's alignment.
    uint32_t alignment = container->getTraitValueAlignment();
    if (alignment < 4)
        alignment = 4;
    const uint32_t size = container->getTraitValueByteSize();
    offset = roundedUp(blockSize, alignment);
    if (offset > kLargestOffset || size > kLargestOffset)
        return false;
    newSize = roundedUp(offset + size, 4);
    return true;
}

// The atom an attribute is matched by for a container of the given
// namespace type; -1 when attributes of that type are never traits.
int16_t attributeAtom(const XPNameValuePair& attribute, ENamespaceType type)
{
    switch (type) {
    case kNamespaceTypeAnonymous:
    case kNamespaceTypeXML:
    case kNamespaceTypeXLink:
    case kNamespaceTypeXMLNS:
        return attribute.m_atomID;
    case kNamespaceTypeKelvo: {
        const XPString::size_type colon = attribute.m_name.rfind(':');
        return XPAtom::kelvoNSStringID(
            colon == XPString::npos ? attribute.m_name : attribute.m_name.substr(colon + 1));
    }
    default:
        return XPAtom::kNotAnAtom;
    }
}

} // namespace

SVGElementValues* CTraitList::newBlock() const
{
    void* memory = svg_malloc(m_blockByteSize);
    return memory ? new (memory) SVGElementValues() : nullptr;
}

CTraitList::CTraitList(const CTraitContainer* classTraitList)
    : m_classTraitList(classTraitList)
    , m_baseValues(nullptr)
    , m_animatedValues(nullptr)
    , m_slots(nullptr)
    , m_cssSlotCount(0)
    , m_slotCount(0)
    , m_blockByteSize(kHeaderSize)
    , m_blockChanges(0)
    , m_slotRoom(nullptr)
{
    m_baseValues = m_animatedValues = newBlock();
    if (!m_baseValues)
        throw std::bad_alloc();
}

CTraitList::CTraitList(const CTraitList& other, SVGTraitElement* element)
    : CTraitList(other.m_classTraitList)
{
    // Without memory for the copy's slots or block it stays empty.
    auto* slots = static_cast<CTraitSlot*>(svg_malloc(sizeof(CTraitSlot) * other.m_slotCount));
    void* block = svg_malloc(other.m_blockByteSize);
    if ((!slots && other.m_slotCount) || !block) {
        svg_free(slots);
        svg_free(block);
        return;
    }
    freeValuesBlock(kBaseValues);
    if (other.m_slotCount)
        std::memcpy(slots, other.m_slots, sizeof(CTraitSlot) * other.m_slotCount);
    m_slots = slots;
    m_cssSlotCount = other.m_cssSlotCount;
    m_slotCount = other.m_slotCount;
    m_blockByteSize = other.m_blockByteSize;
    m_baseValues = m_animatedValues = new (block) SVGElementValues();
    std::memcpy(m_baseValues->m_inheritFlags, other.m_baseValues->m_inheritFlags,
                sizeof m_baseValues->m_inheritFlags);
    SVGElementValues::noteInheritanceChanged();
    const CTraitContainer* from = m_classTraitList;
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        char* value = valueIn(m_baseValues, m_slots[i].offset);
        if (const CTraitContainer* container = slotContainer(i, from)) {
            container->initialize(value);
            const char* source = valueIn(other.m_baseValues, m_slots[i].offset);
            container->setValueOpaque(element, value, source);
        }
    }
}

CTraitList::~CTraitList()
{
    if (isAnimated())
        freeValuesBlock(kAnimatedValues);
    freeValuesBlock(kBaseValues);
    svg_free(m_slots);
}

const CTraitContainer* CTraitList::getTraitContainer(int atom, bool isCSS) const
{
    const CTraitContainer* from = m_classTraitList;
    return findContainer(atom, isCSS, from);
}

const CTraitContainer* CTraitList::findContainer(int atom, bool isCSS,
                                                 const CTraitContainer*& from) const
{
    if (!isCSS) {
        // The list is sorted and `from` was the first of its atom, so no
        // container before it has a larger atom than it.
        const CTraitContainer* c =
            from && from->getTraitAtomID() <= atom ? from : m_classTraitList;
        for (; c && c->getTraitAtomID() <= atom; c = c->getNext()) {
            if (c->getTraitAtomID() == atom) {
                from = c;
                return c;
            }
        }
    }
    if (atom >= 0 && atom < SVGAtom::kAtomCount) {
        const CTraitContainer* global = CTraitContainer::m_pGlobalTraitContainers[atom];
        if (global && global->traitIsCSSProperty() == isCSS)
            return global;
    }
    return nullptr;
}

const CTraitContainer* CTraitList::slotContainer(unsigned int index,
                                                 const CTraitContainer*& from) const
{
    return findContainer(m_slots[index].atom, index < m_cssSlotCount, from);
}

const CTraitSlot* CTraitList::findSlot(int atom, bool isCSS) const
{
    const uint32_t first = isCSS ? 0 : m_cssSlotCount;
    const uint32_t end = isCSS ? m_cssSlotCount : m_slotCount;
    for (uint32_t i = first; i < end; ++i) {
        if (m_slots[i].atom == atom)
            return &m_slots[i];
    }
    return nullptr;
}

unsigned int CTraitList::getTraitValueOffset(int atom, bool isCSS) const
{
    const CTraitSlot* slot = findSlot(atom, isCSS);
    return slot ? slot->offset : 0;
}

unsigned int CTraitList::getOrAddTraitValueOffset(SVGTraitElement* element, int atom, bool isCSS)
{
    const unsigned int offset = getTraitValueOffset(atom, isCSS);
    return offset ? offset : addTraitValueSlot(element, atom, isCSS);
}

void* CTraitList::getTraitValuePtr(ValuesBlockSelector block, int atom, bool isCSS)
{
    const CTraitSlot* slot = findSlot(atom, isCSS);
    SVGElementValues* values = getValuesBlock(block);
    return slot && values ? valueIn(values, slot->offset) : nullptr;
}

const void* CTraitList::getTraitValuePtr(ValuesBlockSelector block, int atom, bool isCSS) const
{
    return const_cast<CTraitList*>(this)->getTraitValuePtr(block, atom, isCSS);
}

void* CTraitList::getOrAddTraitValuePtr(SVGTraitElement* element, ValuesBlockSelector block,
                                        int atom, bool isCSS)
{
    const unsigned int offset = getOrAddTraitValueOffset(element, atom, isCSS);
    SVGElementValues* values = getValuesBlock(block);
    return offset && values ? valueIn(values, offset) : nullptr;
}

const void* CTraitList::getTraitValueOrDefault(ValuesBlockSelector block, int atom,
                                               bool isCSS) const
{
    if (const void* value = getTraitValuePtr(block, atom, isCSS))
        return value;
    const CTraitContainer* container = getTraitContainer(atom, isCSS);
    return container ? container->getDefaultValue() : nullptr;
}

bool CTraitList::isValueOffset(unsigned int offset, unsigned int size) const
{
    return offset >= kHeaderSize && offset <= m_blockByteSize && size <= m_blockByteSize - offset;
}

unsigned int CTraitList::addTraitValueSlot(SVGTraitElement* element, int atom, bool isCSS)
{
    const CTraitContainer* container = getTraitContainer(atom, isCSS);
    // The new value is reset through the element, so it must be this
    // list's own.
    if (!container || !element || &element->getTraitList() != this)
        return 0;
    return appendSlot(element, container, atom, isCSS, m_slotRoom);
}

CTraitList::SlotRoom::SlotRoom(CTraitList& list, const CTraitContainer* const* containers,
                               size_t count)
    : m_list(list)
    , m_room{list.m_blockByteSize, list.m_slotCount, 0}
    , m_outer(list.m_slotRoom)
    , m_installed(false)
{
    for (size_t i = 0; i < count; ++i) {
        const CTraitContainer* c = containers[i];
        // Shorthands hold no value. (A container counted twice only makes
        // room that stays unused.)
        if (c && !c->traitIsShorthand()
            && !list.findSlot(c->getTraitAtomID(), c->traitIsCSSProperty()))
            countRoomFor(c, m_room);
    }
    if (!list.makeRoom(m_room))
        return;
    list.m_slotRoom = &m_room;
    m_installed = true;
}

void CTraitList::countRoomFor(const CTraitContainer* container, ReservedRoom& room)
{
    uint32_t offset = 0;
    if (placeValue(container, room.blockSize, offset, room.blockSize))
        ++room.slotCount;
}

bool CTraitList::makeRoom(ReservedRoom& room)
{
    if (room.slotCount == m_slotCount || !reserveRoom(room.blockSize, room.slotCount, true))
        return false;
    // The room stays trusted only while nothing moves the blocks again.
    room.blockChanges = m_blockChanges;
    return true;
}

CTraitList::SlotRoom::~SlotRoom()
{
    if (m_installed)
        m_list.m_slotRoom = m_outer;
}

unsigned int CTraitList::appendSlot(SVGTraitElement* element, const CTraitContainer* container,
                                    int atom, bool isCSS, const ReservedRoom* room)
{
    uint32_t offset = 0;
    uint32_t newSize = 0;
    if (!placeValue(container, m_blockByteSize, offset, newSize))
        return 0;

    // Each step either succeeds or leaves the list as it was; a block that
    // grew before a later step failed only has unused room at its end.
    // Within room already made, growing would find it and change nothing.
    const bool withinRoom = room && room->blockChanges == m_blockChanges
                            && newSize <= room->blockSize && m_slotCount + 1 <= room->slotCount;
    if (!withinRoom && !reserveRoom(newSize, m_slotCount + 1, room != nullptr))
        return 0;
    const bool animated = isAnimated();

    // CSS properties come first, attributes after them.
    uint32_t index = m_slotCount;
    if (isCSS) {
        index = m_cssSlotCount++;
        std::memmove(m_slots + index + 1, m_slots + index,
                     sizeof(CTraitSlot) * (m_slotCount - index));
    }
    m_slots[index] = {static_cast<int16_t>(atom), static_cast<uint16_t>(offset)};
    ++m_slotCount;
    m_blockByteSize = newSize;

    container->initialize(valueIn(m_baseValues, offset));
    container->setDefaultAt(element, kBaseValues, valueIn(m_baseValues, offset));
    if (animated) {
        container->initialize(valueIn(m_animatedValues, offset));
        container->setDefaultAt(element, kAnimatedValues, valueIn(m_animatedValues, offset));
    }
    return offset;
}

bool CTraitList::reserveRoom(uint32_t blockSize, uint32_t slotCount, bool useRoom)
{
    ++m_blockChanges;
    const bool animated = isAnimated();
    if (!growToHold(m_baseValues, blockSize, useRoom))
        return false;
    if (!animated)
        m_animatedValues = m_baseValues;
    else if (!growToHold(m_animatedValues, blockSize, useRoom))
        return false;
    return growToHold(m_slots, sizeof(CTraitSlot) * slotCount, useRoom);
}

bool CTraitList::setTraitValue(SVGTraitElement* element, int atom, bool isCSS, const XPString& text)
{
    const CTraitContainer* container = getTraitContainer(atom, isCSS);
    if (!container)
        return false;
    void* value = getOrAddTraitValuePtr(element, kBaseValues, atom, isCSS);
    if (!value || !parseIntoBase(element, container, value, text))
        return false;
    if (isAnimated())
        element->setFlagBaseValueChanged();
    return true;
}

bool CTraitList::parseIntoBase(SVGTraitElement* element, const CTraitContainer* container,
                               void* location, const XPString& text)
{
    bool changed = container->setTraitValueString(element, location, text);
    // An inheritable attribute given on the element is its own value, not
    // its parent's (xml:space starts inherited in every new block).
    if (!container->traitIsCSSProperty() && container->isInherited(m_baseValues)) {
        container->setNotInherited(m_baseValues);
        changed = true;
    }
    return changed;
}

void CTraitList::installDefaultAttribute(SVGTraitElement* element, const CTraitContainer* container)
{
    XPString text = XPAtom::atom(container->getDefaultAttributeAtomID());
    // The xmlns attribute defaults to the element's own namespace.
    if (container->getTraitAtomID() == kAtomXmlns
        && container->getNamespaceType() == kNamespaceTypeXMLNS) {
        if (const XPNamespace* ns = element->getNamespace()) {
            if (!ns->getURI().empty())
                text = ns->getURI();
        }
    }
    SVGScopedFlag writing(element->m_writingDefaultAttribute);
    element->setDefaultAttributeNS(container->getNamespaceType(),
                                   static_cast<int16_t>(container->getTraitAtomID()), text);
}

bool CTraitList::traitRemoved(SVGTraitElement* element, int atom, bool isCSS)
{
    const CTraitContainer* container = getTraitContainer(atom, isCSS);
    if (!container)
        return false;
    if (!container->traitIsCSSProperty()
        && container->getDefaultAttributeAtomID() != CTraitContainer::kNoAtom)
        installDefaultAttribute(element, container);
    container->setDefault(element, kBaseValues);
    return true;
}

namespace {

// One bit per atom (folded to 64): a clear bit rules the atom out at once.
uint64_t atomBit(int atom)
{
    return uint64_t(1) << (static_cast<unsigned>(atom) & 63);
}

// The element's attributes, in the map's order, each with the atom its own
// namespace type matches it by; read once for all the lists. Elements
// carry a handful, which stay on the stack.
class TraitAttributes {
public:
    TraitAttributes() = default;
    TraitAttributes(const TraitAttributes&) = delete;
    TraitAttributes& operator=(const TraitAttributes&) = delete;
    ~TraitAttributes()
    {
        for (size_t i = 0; i < m_count && i < kInline; ++i)
            inlineSlot(i)->~TraitAttribute();
    }
    const TraitAttribute* data() const
    {
        return m_count <= kInline ? std::launder(reinterpret_cast<const TraitAttribute*>(m_inline))
                                  : m_more.data();
    }
    size_t size() const { return m_count; }

    // (Not in the constructor: should the heap run out on the way, the
    // destructor still releases the records made so far.)
    void read(const SVGTraitElement* element)
    {
        SVGVisitAttributes(*element, [this](ENamespaceType type, const XPNameValuePair& entry) {
            const ENamespaceVersion version =
                entry.m_namespace ? entry.m_namespace->getVersion() : 0;
            add(type, attributeAtom(entry, type), version, entry.m_value);
        });
    }

    // The attribute a container of this namespace type and atom parses:
    // the first match in no namespace; otherwise the match written in the
    // newest form of its namespace. Null when the element has none.
    const TraitAttribute* find(ENamespaceType type, int atom) const
    {
        // Most containers find nothing: one bit per atom says so at once.
        if (!(m_atomBits & atomBit(atom)))
            return nullptr;
        const TraitAttribute* found = nullptr;
        for (const TraitAttribute* attribute = data(); attribute != data() + m_count; ++attribute) {
            if (attribute->type != type || attribute->atom != atom)
                continue;
            if (found && attribute->version <= found->version)
                continue;
            found = attribute;
            if (type == kNamespaceTypeAnonymous)
                break;
        }
        return found;
    }

private:
    static constexpr size_t kInline = 12;

    TraitAttribute* inlineSlot(size_t index)
    {
        return std::launder(reinterpret_cast<TraitAttribute*>(m_inline)) + index;
    }

    void add(ENamespaceType type, int16_t atom, int32_t version, const XPString& value)
    {
        m_atomBits |= atomBit(atom);
        if (m_count < kInline) {
            // Built in place: the inline room holds only the attributes
            // there are, not a dozen empty ones made and destroyed each time.
            new (m_inline + m_count * sizeof(TraitAttribute)) TraitAttribute{type, atom, version, value};
            ++m_count;
            return;
        }
        if (m_count == kInline)
            m_more.assign(data(), data() + kInline);
        m_more.push_back(TraitAttribute{type, atom, version, value});
        ++m_count;
    }

    alignas(TraitAttribute) unsigned char m_inline[kInline * sizeof(TraitAttribute)];
    std::vector<TraitAttribute> m_more;
    size_t m_count = 0;
    uint64_t m_atomBits = 0;
};

struct TraitMatch {
    const CTraitContainer* container;
    const TraitAttribute* attribute;
    // The container whose value the attribute's slot holds (the one the
    // list answers for its atom; null when that is none).
    const CTraitContainer* slotOwner;
};

// The containers of an element's lists with their attributes: a few dozen
// at most, on the stack.
class TraitMatches {
public:
    void add(const TraitMatch& match)
    {
        if (m_count < kInline) {
            m_inline[m_count++] = match;
            return;
        }
        if (m_count == kInline)
            m_more.assign(m_inline, m_inline + kInline);
        m_more.push_back(match);
        ++m_count;
    }
    const TraitMatch* begin() const { return m_count <= kInline ? m_inline : m_more.data(); }
    const TraitMatch* end() const { return begin() + m_count; }

private:
    static constexpr size_t kInline = 48;
    TraitMatch m_inline[kInline];
    std::vector<TraitMatch> m_more;
    size_t m_count = 0;
};

} // namespace

// Which atoms may have a slot in the list. A list that starts empty has
// slots only for the atoms given one since (one bit each); once slots come
// from elsewhere too (a value that writes another trait), or when the list
// had slots to begin with, any atom may.
class CTraitList::SlotAtoms {
public:
    explicit SlotAtoms(uint32_t slotCount)
        : m_bits(slotCount ? ~uint64_t(0) : 0)
        , m_slotCount(slotCount)
    {
    }
    bool mayHave(int atom, uint32_t slotCount)
    {
        if (slotCount != m_slotCount)
            m_bits = ~uint64_t(0);
        return m_bits & atomBit(atom);
    }
    void added(int atom)
    {
        m_bits |= atomBit(atom);
        ++m_slotCount;
    }

private:
    uint64_t m_bits;
    uint32_t m_slotCount;
};

void CTraitList::parseAllTraits(SVGTraitElement* element)
{
    TraitAttributes attributes;
    attributes.read(element);
    // Every container of the lists, in order, with the attribute it parses
    // (null when it has none), and room at once for the slots to come.
    TraitMatches matches;
    ReservedRoom room = {m_blockByteSize, m_slotCount, 0};
    SlotAtoms slotAtoms(m_slotCount);
    const CTraitContainer* const global = SVGElementValues::m_pGlobalAttributeTraitContainerList;
    // The global list is parsed once when it is the class list.
    const CTraitContainer* lists[] = {m_classTraitList, global != m_classTraitList ? global : nullptr};
    for (const CTraitContainer* list : lists) {
        // In the class list the first container of each atom is the one the
        // list answers for that atom (equal atoms stand together).
        const CTraitContainer* firstOfAtom = nullptr;
        for (const CTraitContainer* c = list; c; c = c->getNext()) {
            const int atom = c->getTraitAtomID();
            if (!firstOfAtom || firstOfAtom->getTraitAtomID() != atom)
                firstOfAtom = c;
            const TraitAttribute* found = (c->getFlags() & CTraitContainer::kAttribute)
                ? attributes.find(c->getNamespaceType(), atom)
                : nullptr;
            if (!found) {
                matches.add({c, nullptr, nullptr});
                continue;
            }
            const bool isCSS = c->traitIsCSSProperty();
            matches.add({c, found,
                         list == m_classTraitList && !isCSS ? firstOfAtom
                                                            : getTraitContainer(atom, isCSS)});
            // (The slot may end up another container's of the same atom:
            // the room is only a guess, and a wrong one costs a step.)
            if (!(slotAtoms.mayHave(atom, m_slotCount) && findSlot(atom, isCSS)))
                countRoomFor(c, room);
        }
    }
    // Without the room the slots are added one by one.
    const bool roomReserved = makeRoom(room);
    // A slot's value is reset through the element, so only the element
    // that owns the list gets new slots.
    const bool ownList = element && &element->getTraitList() == this;

    for (const TraitMatch& match : matches) {
        const CTraitContainer* container = match.container;
        const unsigned int flags = container->getFlags();
        if (flags & CTraitContainer::kAttribute) {
            const bool isCSS = container->traitIsCSSProperty();
            const int atom = container->getTraitAtomID();
            if (match.attribute) {
                void* location = slotAtoms.mayHave(atom, m_slotCount)
                    ? getTraitValuePtr(kBaseValues, atom, isCSS)
                    : nullptr;
                if (!location && match.slotOwner && ownList) {
                    if (const unsigned int offset = appendSlot(
                            element, match.slotOwner, atom, isCSS, roomReserved ? &room : nullptr)) {
                        location = valueIn(m_baseValues, offset);
                        slotAtoms.added(atom);
                    }
                }
                if (location)
                    parseIntoBase(element, container, location, match.attribute->value);
            } else {
                if (container->getDefaultAttributeAtomID() != CTraitContainer::kNoAtom)
                    installDefaultAttribute(element, container);
                // Without a value, all a reset does is put back the bit.
                if (void* location = valueOf(container, kBaseValues, &slotAtoms))
                    container->setDefaultAt(element, kBaseValues, location);
                else
                    container->resetInheritBit(element->getTraitList().getValuesBlock(kBaseValues));
            }
        }
        if ((flags & CTraitContainer::kCSSProperty) && !(flags & CTraitContainer::kAttribute))
            container->setInherited(m_baseValues);
    }
    element->traitValueChanged(kBaseValues, kAllTraits);
    if (isAnimated())
        element->setFlagBaseValueChanged();
}

void CTraitList::setAllDefaults(SVGTraitElement* element, ValuesBlockSelector block)
{
    const CTraitContainer* lists[] = {m_classTraitList,
                                      SVGElementValues::m_pGlobalAttributeTraitContainerList,
                                      SVGElementValues::m_CSSPropertiesTraitContainerList};
    for (const CTraitContainer* list : lists)
        resetAll(element, block, list);
}

void CTraitList::setAllPropertyDefaults(SVGTraitElement* element)
{
    resetAll(element, kBaseValues, SVGElementValues::m_CSSPropertiesTraitContainerList);
}

bool CTraitList::resetInheritBitsAtOnce(ValuesBlockSelector block,
                                        const CTraitContainer* list) const
{
    if (!list)
        return true;
    const CTraitContainer::ListInheritSummary& summary = list->getListInheritSummary();
    if ((summary.properties && m_cssSlotCount != 0)
        || (summary.others && m_slotCount != m_cssSlotCount))
        return false;
    if (SVGElementValues* values = getValuesBlock(block)) {
        for (unsigned int word = 0; word < SVGElementValues::kInheritWordCount; ++word) {
            uint32_t& bits = values->m_inheritFlags[word];
            bits = (bits & ~summary.cleared[word]) | summary.set[word];
        }
        SVGElementValues::noteInheritanceChanged();
    }
    return true;
}

void CTraitList::resetAll(SVGTraitElement* element, ValuesBlockSelector block,
                          const CTraitContainer* list)
{
    if (resetInheritBitsAtOnce(block, list))
        return;
    // Most of the dozens of containers have no value here: for them only
    // the inherit bit goes back, without asking the element for its block
    // each time.
    SVGElementValues* values = getValuesBlock(block);
    for (const CTraitContainer* c = list; c; c = c->getNext()) {
        if (void* location = valueOf(c, block)) {
            c->setDefaultAt(element, block, location);
            values = getValuesBlock(block);  // writing a value may move the block
        } else {
            c->resetInheritBit(values);
        }
    }
}

void* CTraitList::valueOf(const CTraitContainer* container, ValuesBlockSelector block,
                          SlotAtoms* slotAtoms)
{
    // Most elements hold few values: a part of the slot table that is
    // empty needs no search for each of the dozens of traits.
    const bool isCSS = container->traitIsCSSProperty();
    if (isCSS ? m_cssSlotCount == 0 : m_slotCount == m_cssSlotCount)
        return nullptr;
    const int atom = container->getTraitAtomID();
    if (slotAtoms && !slotAtoms->mayHave(atom, m_slotCount))
        return nullptr;
    return getTraitValuePtr(block, atom, isCSS);
}

SVGElementValues* CTraitList::prepareForAnimation(SVGTraitElement* element)
{
    if (isAnimated())
        return m_animatedValues;
    SVGElementValues* animated = newBlock();
    if (!animated)
        return m_baseValues;
    std::memcpy(animated->m_inheritFlags, m_baseValues->m_inheritFlags,
                sizeof animated->m_inheritFlags);
    SVGElementValues::noteInheritanceChanged();
    const CTraitContainer* from = m_classTraitList;
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        char* value = valueIn(animated, m_slots[i].offset);
        if (const CTraitContainer* container = slotContainer(i, from)) {
            container->initialize(value);
            container->copyValueOpaque(element, value, valueIn(m_baseValues, m_slots[i].offset));
        }
    }
    m_animatedValues = animated;
    ++m_blockChanges;
    element->valuesChanged(kAnimatedValues);
    return animated;
}

void CTraitList::endAnimation(SVGTraitElement* element)
{
    if (!isAnimated())
        return;
    setAllDefaults(element, kAnimatedValues);
    freeValuesBlock(kAnimatedValues);
    m_animatedValues = m_baseValues;
}

void CTraitList::copyAllBaseValues(SVGTraitElement* element)
{
    if (!isAnimated())
        return;
    const CTraitContainer* lists[] = {SVGElementValues::m_CSSPropertiesTraitContainerList,
                                      SVGElementValues::m_pGlobalAttributeTraitContainerList,
                                      m_classTraitList};
    for (const CTraitContainer* list : lists) {
        for (const CTraitContainer* c = list; c; c = c->getNext())
            c->copyBaseValue(element);
    }
}

void CTraitList::freeValuesBlock(ValuesBlockSelector block)
{
    // The animated block of an unanimated element is the base block.
    if (block == kAnimatedValues && !isAnimated())
        return;
    SVGElementValues*& values = block == kAnimatedValues ? m_animatedValues : m_baseValues;
    if (!values)
        return;
    ++m_blockChanges;
    const CTraitContainer* from = m_classTraitList;
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        if (const CTraitContainer* container = slotContainer(i, from))
            container->destroyTraitValue(valueIn(values, m_slots[i].offset));
    }
    const bool shared = !isAnimated();
    values->~SVGElementValues();
    svg_free(values);
    values = nullptr;
    if (shared)
        m_animatedValues = m_baseValues = nullptr;
}

void CTraitList::removeAnimators(SVGTraitElement* element)
{
    element->removeDocumentAnimators();
}

CTraitAnimator* CTraitList::getTraitAnimator(int atom, SVGAttributeType& type, unsigned int mask,
                                             SVGTraitElement* element, SVGElementValues*)
{
    if (atom < 1 || atom >= SVGAtom::kAtomCount || !element)
        return nullptr;
    const CTraitContainer* chosen = nullptr;
    const CTraitContainer* global = CTraitContainer::m_pGlobalTraitContainers[atom];
    if (global && !(global->getFlags() & CTraitContainer::kNotAnimatable)
        && (global->getFlags() & mask)) {
        if (global->traitIsCSSProperty()) {
            // A presentation attribute animated as XML animates the property.
            const unsigned long groups = element->getPresentationAttributeFlags();
            if (type != kSVGAttributeTypeXML
                || global->traitMatchesPresentationAttributeFlags(groups)) {
                chosen = global;
                type = kSVGAttributeTypeCSS;
            }
        } else if (type != kSVGAttributeTypeCSS) {
            chosen = global;
            type = kSVGAttributeTypeXML;
        }
    }
    if (!chosen && type != kSVGAttributeTypeCSS) {
        for (const CTraitContainer* c = m_classTraitList; c && c->getTraitAtomID() <= atom;
             c = c->getNext()) {
            const unsigned int flags = c->getFlags();
            if (c->getTraitAtomID() == atom && (flags & CTraitContainer::kAttribute)
                && !(flags & CTraitContainer::kNotAnimatable) && (flags & mask)) {
                chosen = c;
                type = kSVGAttributeTypeXML;
                break;
            }
        }
    }
    if (!chosen)
        return nullptr;
    // Shorthands hold no value of their own.
    unsigned int offset = static_cast<unsigned int>(-1);
    if (!chosen->traitIsShorthand()) {
        offset = getOrAddTraitValueOffset(element, atom, type == kSVGAttributeTypeCSS);
        if (!offset)
            return nullptr;
    }
    return chosen->getTraitAnimator(element, offset);
}

CTraitAnimator* CTraitList::getMotionAnimator(SVGTraitElement* element, SVGElementValues*,
                                              unsigned int)
{
    if (!element)
        return nullptr;
    const CTraitContainer* lists[] = {m_classTraitList,
                                      SVGElementValues::m_pGlobalAttributeTraitContainerList};
    for (const CTraitContainer* list : lists) {
        for (const CTraitContainer* c = list; c; c = c->getNext()) {
            const unsigned int flags = c->getFlags();
            if (!(flags & CTraitContainer::kAnimatedByTransform)
                || (flags & CTraitContainer::kNotAnimatable))
                continue;
            // The motion is written into the receiving trait's own slot.
            const unsigned int offset =
                getOrAddTraitValueOffset(element, c->getTraitAtomID(), c->traitIsCSSProperty());
            return offset ? new CMotionAnimator(element, c, offset) : nullptr;
        }
    }
    return nullptr;
}

void CTraitList::OnInsertionInDocument(SVGTraitElement*)
{
}

void CTraitList::OnRemovalFromDocument(SVGTraitElement* element)
{
    if (isAnimated()) {
        removeAnimators(element);
        // Animated values that name other elements registered with the
        // document too; they let go while the element is still in it.
        setAllDefaults(element, kAnimatedValues);
    }
    setAllDefaults(element, kBaseValues);
}
