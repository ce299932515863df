// The store of one element's attribute and property values. Values live
// in a value block (an SVGElementValues header, then the values) whose
// layout grows on demand: each trait that gets a value is given a slot
// (its atom and the value's byte offset, the same in both blocks) and its
// container constructs, writes and destroys the value in place. The
// animated block is the base block until the element is first animated,
// and an independent copy that animators write into afterwards.
//
// Pointers into a block stay valid until the next slot is added.
#ifndef C_TRAIT_LIST_H
#define C_TRAIT_LIST_H

#include <cstddef>
#include <cstdint>

#include "ValuesBlockSelector.h"
#include "XPString.h"

class CTraitAnimator;
class CTraitContainer;
class SVGElementValues;
class SVGTraitElement;

// How an animation names its target: by its attributeType keyword.
enum SVGAttributeType {
    kSVGAttributeTypeAuto = 0,
    kSVGAttributeTypeXML = 1,
    kSVGAttributeTypeCSS = 2
};

// One attribute of an element as the trait lists match it: by namespace
// type and atom (-1 when it names no trait).
struct TraitAttribute {
    int32_t type;
    int16_t atom;
    int32_t version;
    XPString value;
};

struct CTraitSlot {
    int16_t atom;
    uint16_t offset;
};

class CTraitList {
public:
    // No slots: one block holding only the header.
    explicit CTraitList(const CTraitContainer* classTraitList);
    // For a cloned element: the same slots, each value copied into the new
    // element's block by its container; never animated. Should memory run
    // out, the copy has no values.
    CTraitList(const CTraitList& other, SVGTraitElement* element);
    CTraitList& operator=(const CTraitList&) = delete;
    virtual ~CTraitList();

    // The container of an attribute (first the element type's list, then
    // the global table) or of a CSS property (the global table); null when
    // the element has no such trait.
    const CTraitContainer* getTraitContainer(int atom, bool isCSS) const;
    bool hasTrait(int atom, bool isCSS) const { return getTraitContainer(atom, isCSS) != nullptr; }
    // The value offset of the trait, 0 when it has no slot (the header
    // occupies offset 0).
    unsigned int getTraitValueOffset(int atom, bool isCSS) const;
    // 0 when the trait is unknown or memory runs out.
    unsigned int getOrAddTraitValueOffset(SVGTraitElement* element, int atom, bool isCSS);
    // The value in the selected block, or null without a slot.
    void* getTraitValuePtr(ValuesBlockSelector block, int atom, bool isCSS);
    const void* getTraitValuePtr(ValuesBlockSelector block, int atom, bool isCSS) const;
    void* getTraitValue(ValuesBlockSelector block, int atom, bool isCSS)
    {
        return getTraitValuePtr(block, atom, isCSS);
    }
    void* getOrAddTraitValuePtr(SVGTraitElement* element, ValuesBlockSelector block, int atom,
                                bool isCSS);
    // The element's own value, or else the container's default (null for
    // an unknown trait). No inheritance.
    const void* getTraitValueOrDefault(ValuesBlockSelector block, int atom, bool isCSS) const;
    SVGElementValues* getValuesBlock(ValuesBlockSelector block) const
    {
        return block == kAnimatedValues ? m_animatedValues : m_baseValues;
    }
    bool isAnimated() const { return m_animatedValues != m_baseValues; }
    // Whether `size` bytes at `offset` lie within the values of a block.
    bool isValueOffset(unsigned int offset, unsigned int size) const;

    // A new slot at the end of the blocks, its value constructed and reset
    // in both; 0 when the trait is unknown, the offsets would pass 16
    // bits, or memory runs out (nothing changes then).
    unsigned int addTraitValueSlot(SVGTraitElement* element, int atom, bool isCSS);
    // Room made at once for several new slots (defined below).
    class SlotRoom;
    // Parses the text into the base block; true when the value changed.
    bool setTraitValue(SVGTraitElement* element, int atom, bool isCSS, const XPString& text);
    // An attribute was removed: its default attribute comes back and its
    // base value is reset. False when the element has no such trait.
    bool traitRemoved(SVGTraitElement* element, int atom, bool isCSS);
    // Parses all the element's attributes into the base block (on
    // insertion into a document).
    void parseAllTraits(SVGTraitElement* element);
    void setAllDefaults(SVGTraitElement* element, ValuesBlockSelector block);
    void setAllPropertyDefaults(SVGTraitElement* element);

    // Gives the element an animated block of its own (once); answers it,
    // or the base block when memory runs out.
    SVGElementValues* prepareForAnimation(SVGTraitElement* element);
    void endAnimation(SVGTraitElement* element);
    void copyAllBaseValues(SVGTraitElement* element);
    // Destroys the values of a block and frees it.
    void freeValuesBlock(ValuesBlockSelector block);
    void removeAnimators(SVGTraitElement* element);
    // The animator for an animation of `atom` with the given attribute
    // type (updated to the kind chosen) and animation-element mask; null
    // when the trait cannot be animated that way.
    CTraitAnimator* getTraitAnimator(int atom, SVGAttributeType& type, unsigned int mask,
                                     SVGTraitElement* element, SVGElementValues* values);
    // A motion animator for the first trait that receives motion (flag
    // 0x10, animatable) of the element type's list, then of the global
    // attributes; null when there is none. The animator writes into that
    // trait's own slot (added when missing); the last argument is not used.
    CTraitAnimator* getMotionAnimator(SVGTraitElement* element, SVGElementValues* values,
                                      unsigned int argument);

    void OnInsertionInDocument(SVGTraitElement* element);
    // Drops the animators and resets every value of both blocks, so that
    // the element is parsed afresh when it is inserted again and holds no
    // registration with the document it leaves.
    void OnRemovalFromDocument(SVGTraitElement* element);

    const CTraitContainer* getClassTraitList() const { return m_classTraitList; }
    unsigned int getSlotCount() const { return m_slotCount; }
    // The first this-many slots belong to CSS properties.
    unsigned int getCSSSlotCount() const { return m_cssSlotCount; }
    const CTraitSlot* getSlots() const { return m_slots; }
    unsigned int getBlockByteSize() const { return m_blockByteSize; }

private:
    // Which atoms may have a slot, while parsing.
    class SlotAtoms;

    // getTraitContainer, searching the class list from `from` (a container
    // an earlier search found there, or the list's head), which moves on
    // to the container found. Slots made by parsing follow the class
    // list's order, so a walk over them resumes each search where the
    // last one stopped.
    const CTraitContainer* findContainer(int atom, bool isCSS, const CTraitContainer*& from) const;
    const CTraitContainer* slotContainer(unsigned int index, const CTraitContainer*& from) const;
    const CTraitSlot* findSlot(int atom, bool isCSS) const;
    // The container's value in the block, null when the element has none
    // (or, with `slotAtoms`, when they rule its atom out).
    void* valueOf(const CTraitContainer* container, ValuesBlockSelector block,
                  SlotAtoms* slotAtoms = nullptr);
    // When no container of the list can have a value in the block (the
    // element holds none of their kind), resetting them only puts back
    // their inherit bits: done here in one pass, and true. False, with
    // nothing changed, when a container of the list may have a value.
    bool resetInheritBitsAtOnce(ValuesBlockSelector block, const CTraitContainer* list) const;
    // setDefault of every container of the list on the block.
    void resetAll(SVGTraitElement* element, ValuesBlockSelector block,
                  const CTraitContainer* list);
    // A new block of the current size holding the header only; null when
    // memory runs out.
    SVGElementValues* newBlock() const;
    // Grows the blocks to hold `blockSize` bytes and the slot table
    // `slotCount` entries, keeping what they hold; false when memory runs
    // out (a block may have grown by then, which costs only room). With
    // `useRoom`, room a block already has is used instead of a new block.
    bool reserveRoom(uint32_t blockSize, uint32_t slotCount, bool useRoom);
    // What parsing made room for at once: the blocks hold `blockSize`
    // bytes and the slot table `slotCount` entries.
    struct ReservedRoom {
        uint32_t blockSize;
        uint32_t slotCount;
        // m_blockChanges when the room was made.
        uint32_t blockChanges;
    };
    // Adds a value of the container (placed after the values counted so
    // far) to the room to make.
    static void countRoomFor(const CTraitContainer* container, ReservedRoom& room);
    // Grows the blocks and the slot table to the room counted, and marks it
    // made; false when there is nothing to add or no memory for it.
    bool makeRoom(ReservedRoom& room);
    // addTraitValueSlot for the container that trait resolves to, on the
    // element that owns this list; `room` when parsing made room.
    unsigned int appendSlot(SVGTraitElement* element, const CTraitContainer* container, int atom,
                            bool isCSS, const ReservedRoom* room);
    // Parses an attribute's text into its base value; true when the value
    // or the trait's inherit bit changed.
    bool parseIntoBase(SVGTraitElement* element, const CTraitContainer* container,
                       void* location, const XPString& text);
    void installDefaultAttribute(SVGTraitElement* element, const CTraitContainer* container);

    const CTraitContainer* m_classTraitList;
    SVGElementValues* m_baseValues;
    SVGElementValues* m_animatedValues;
    CTraitSlot* m_slots;
    uint32_t m_cssSlotCount;
    uint32_t m_slotCount;
    uint32_t m_blockByteSize;
    // Counts the times a block or the slot table may have been replaced or
    // resized: room made earlier is known to be there only while it stays
    // the same.
    uint32_t m_blockChanges;
    // The room of the innermost living SlotRoom; null without one.
    const ReservedRoom* m_slotRoom;
};

// While one lives, slots added to the list (by any caller) go into room
// made at once for a value of each of the given containers that has no
// slot yet, instead of growing both blocks and the slot table for each.
// The slots, their order and offsets are those adding them one by one
// gives; only the blocks' spare room differs. The room is trusted only
// while no block or slot table has changed since it was made, and without
// memory for it the slots are added one by one.
class CTraitList::SlotRoom {
public:
    SlotRoom(CTraitList& list, const CTraitContainer* const* containers, size_t count);
    SlotRoom(const SlotRoom&) = delete;
    SlotRoom& operator=(const SlotRoom&) = delete;
    ~SlotRoom();

private:
    CTraitList& m_list;
    ReservedRoom m_room;
    const ReservedRoom* m_outer;
    bool m_installed;
};

#endif // C_TRAIT_LIST_H
