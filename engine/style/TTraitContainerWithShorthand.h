// The longhand of a shorthand property (font-size of font, say): a
// container of its base class that a change of the shorthand affects too.
// The tables build it with its base class's constructor and then name the
// shorthand.
#ifndef T_TRAIT_CONTAINER_WITH_SHORTHAND_H
#define T_TRAIT_CONTAINER_WITH_SHORTHAND_H

#include "CTraitContainer.h"

template <class Base>
class TTraitContainerWithShorthand : public Base {
public:
    using Base::Base;

    void setShorthandAtom(int atom) { m_shorthandAtom = atom; }
    int getShorthandAtom() const { return m_shorthandAtom; }

    bool affectsPropertyCascade(int atom) const override
    {
        return Base::affectsPropertyCascade(atom) || atom == m_shorthandAtom;
    }

private:
    int m_shorthandAtom = CTraitContainer::kNoAtom;
};

#endif // T_TRAIT_CONTAINER_WITH_SHORTHAND_H
