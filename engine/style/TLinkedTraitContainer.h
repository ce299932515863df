// A trait whose text sets two values, its own and that of a hidden linked
// container whose value lies right behind its own in the block (order of
// feConvolveMatrix, preserveAspectRatio with its meet-or-slice part). The
// first token of the text is the container's own value, the rest of the
// text after it the linked one's; with flag 0x100 and nothing after the
// first token, the first token sets both.
//
// Every value operation covers both parts, so a stored value, a source and
// the default are always the whole pair. Linked values are plain data. The
// base class parses its own part with parseOwnValue (text, out).
#ifndef T_LINKED_TRAIT_CONTAINER_H
#define T_LINKED_TRAIT_CONTAINER_H

#include <cstring>
#include <utility>
#include <vector>

#include "CTraitContainer.h"
#include "CTraitContainerSupport.h"
#include "XPAtom.h"

template <class Base>
class TLinkedTraitContainer : public Base {
public:
    // The base class's constructor arguments, then the separators (an atom
    // whose text lists them) and the linked container.
    template <class... BaseArguments>
    TLinkedTraitContainer(int separatorsAtom, CTraitContainer* linked,
                          BaseArguments&&... baseArguments)
        : Base(std::forward<BaseArguments>(baseArguments)...)
        , m_separatorsAtom(separatorsAtom)
        , m_linked(linked)
        , m_pairDefault(ownSize() + linked->getTraitValueByteSize())
    {
        this->addFlags(CTraitContainer::kClassSpecific);
        std::memcpy(m_pairDefault.data(), Base::getDefaultValue(), ownSize());
        std::memcpy(m_pairDefault.data() + ownSize(), linked->getDefaultValue(),
                    linked->getTraitValueByteSize());
        this->setDefaultValue(m_pairDefault.data());
    }

    using Base::setValueOpaque;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override
    {
        XPString first;
        XPString rest;
        const XPString& separators = XPAtom::atom(m_separatorsAtom);
        CTraitContainerSupport::splitFirstToken(text, separators, &first, &rest);
        if (rest.empty() && (this->getFlags() & CTraitContainer::kLinkedIntPair))
            rest = first;
        // Both parts are parsed into a copy, then stored as one pair.
        std::vector<unsigned char> pair(static_cast<const unsigned char*>(value),
                                        static_cast<const unsigned char*>(value)
                                            + getTraitValueByteSize());
        Base::parseOwnValue(element, first, pair.data());
        m_linked->setTraitValueString(element, linkedPart(pair.data()), rest);
        return setValueOpaque(element, value, pair.data());
    }
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override
    {
        const bool own = Base::setValueOpaque(element, destination, source);
        const bool linked =
            m_linked->setValueOpaque(element, linkedPart(destination), linkedPart(source));
        return own || linked;
    }
    bool copyValueOpaque(SVGTraitElement* element, void* destination,
                         const void* source) const override
    {
        const bool own = Base::copyValueOpaque(element, destination, source);
        const bool linked =
            m_linked->copyValueOpaque(element, linkedPart(destination), linkedPart(source));
        return own || linked;
    }
    void initialize(void* value) const override
    {
        Base::initialize(value);
        m_linked->initialize(linkedPart(value));
    }
    void destroyTraitValue(void* value) const override
    {
        Base::destroyTraitValue(value);
        m_linked->destroyTraitValue(linkedPart(value));
    }
    void getValueOpaque(void* out, const void* value) const override
    {
        Base::getValueOpaque(out, value);
        m_linked->getValueOpaque(linkedPart(out), linkedPart(value));
    }
    CTraitContainer* getLinkedTraitContainer() const override { return m_linked; }
    unsigned int getTraitValueByteSize() const override
    {
        return ownSize() + m_linked->getTraitValueByteSize();
    }

private:
    unsigned int ownSize() const { return Base::ownValueByteSize(); }
    void* linkedPart(void* value) const { return static_cast<char*>(value) + ownSize(); }
    const void* linkedPart(const void* value) const
    {
        return static_cast<const char*>(value) + ownSize();
    }

    int m_separatorsAtom;
    CTraitContainer* m_linked;
    std::vector<unsigned char> m_pairDefault;
};

#endif // T_LINKED_TRAIT_CONTAINER_H
