/*
 * Animates the marker and font shorthands by passing the work on to one animator for each
 * longhand. The constructors fetch those animators from the element's trait list into a
 * CLonghandAnimators, which owns and deletes them. setInterval must come before applyAnimation:
 * marker gives each part the same two texts, while font first splits both texts into longhand
 * texts. The two differ on failure, as marker goes on with the parts it has and font applies
 * nothing until an interval has been taken by all seven.
 */
#include "CShorthandTraitAnimators.h"

#include <memory>

#include "CSSCascadeRecords.h"
#include "CSSPropertyDeclaration.h"
#include "CSSValue.h"
#include "CTraitContainer.h"
#include "CTraitContainerSupport.h"
#include "CTraitList.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"
#include "XPAtom.h"

namespace {

// The mask of the animation elements that animate properties by value.
const unsigned int kAnimateMask = CTraitContainer::kAnimatedByAnimate;

// A shorthand holds no value of its own: its animators have no offset.
const unsigned int kNoValueOffset = static_cast<unsigned int>(-1);

} // namespace

CLonghandAnimators::~CLonghandAnimators()
{
    for (unsigned int i = 0; i < m_count; ++i)
        delete m_parts[i];
}

// Call it once per object, as both constructors do, because it fills the slots without deleting
// what they held.
void CLonghandAnimators::obtain(SVGTraitElement* element, const int* atoms, unsigned int count)
{
    // The limit protects the fixed array. The count is set before the element is checked, so
    // without an element the parts still count but are null, and setInterval then returns false.
    m_count = count < kMostParts ? count : kMostParts;
    if (!element)
        return;
    for (unsigned int i = 0; i < m_count; ++i) {
        SVGAttributeType type = kSVGAttributeTypeCSS;
        CTraitList& list = element->getTraitList();
        m_parts[i] = list.getTraitAnimator(atoms[i], type, kAnimateMask, element, nullptr);
    }
}

// The animator belongs to this object from the call on, which is why an index out of range deletes
// it. It must not be the part already in the slot, since that one is deleted first.
void CLonghandAnimators::replace(unsigned int index, CTraitAnimator* animator)
{
    if (index >= m_count) {
        delete animator;
        return;
    }
    delete m_parts[index];
    m_parts[index] = animator;
}

// Does not stop at the first change, because every part has to fetch its own base value.
bool CLonghandAnimators::getBaseValues(const CParentLink* link)
{
    bool changed = false;
    for (unsigned int i = 0; i < m_count; ++i) {
        if (m_parts[i] && m_parts[i]->getBaseValue(link))
            changed = true;
    }
    return changed;
}

CXPMarkerAnimator::CXPMarkerAnimator(SVGTraitElement* element, const CTraitContainer* container)
    : CXPStringTraitAnimator(element, container, kNoValueOffset)
{
    m_parts.obtain(element, CXPMarkerContainer::kLonghands, kPartCount);
}

// A part that is missing or refuses makes the result false, but the remaining parts still get
// their interval and applyAnimation will run them.
bool CXPMarkerAnimator::setInterval(const CParentLink* link, const XPString& from,
                                    const XPString& to, unsigned int iteration, AnimationType type)
{
    CXPStringTraitAnimator::setInterval(link, from, to, iteration, type);
    bool all = true;
    for (unsigned int i = 0; i < m_parts.count(); ++i) {
        CTraitAnimator* part = m_parts.part(i);
        if (!part || !part->setInterval(link, from, to, iteration, type))
            all = false;
    }
    return all;
}

bool CXPMarkerAnimator::getBaseValue(const CParentLink* link)
{
    return m_parts.getBaseValues(link);
}

bool CXPMarkerAnimator::applyAnimation(const CParentLink* link, float fraction)
{
    bool changed = false;
    for (unsigned int i = 0; i < m_parts.count(); ++i) {
        CTraitAnimator* part = m_parts.part(i);
        if (part && part->applyAnimationDispatcher(link, fraction))
            changed = true;
    }
    return changed;
}

CXPFontAnimator::CXPFontAnimator(SVGTraitElement* element, const CTraitContainer* container)
    : CXPStringTraitAnimator(element, container, kNoValueOffset)
{
    m_parts.obtain(element, CXPFontTraitContainer::kLonghands, kPartCount);
}

// Fills parts in the order of kLonghands, the same order as the animators in m_parts. "bold 12px
// Arial" gives normal, normal, bold, 12px, Arial, normal, none. On false some entries may already
// be written, so the caller must drop them all.
bool CXPFontAnimator::expand(const XPString& text, XPString* parts) const
{
    if (!m_container)
        return false;
    // The declaration used below comes out of this block, so the block has to stay alive until the
    // expansion is done.
    const auto block = CTraitContainerSupport::parseAsProperty(kTraitAtomFont, text, nullptr);
    if (!block || block->getLength() != 1)
        return false;
    CSSPropertyDeclaration* declaration = block->getPropertyDeclaration(0ul);
    if (!declaration || !declaration->getCSSValue())
        return false;
    // The container hands over a new list, which is deleted here on every way out; the texts are
    // copied into parts before that.
    const std::unique_ptr<CSSShorthandExpansionList> longhands(
        m_container->expandShorthand(declaration));
    if (!longhands)
        return false;
    for (unsigned int i = 0; i < kPartCount; ++i) {
        const XPString& name = XPAtom::atom(CXPFontTraitContainer::kLonghands[i]);
        const CSSPropertyDeclaration* longhand = longhands->item(name);
        if (!longhand || !longhand->getCSSValue())
            return false;
        parts[i] = longhand->getCSSValue()->getCSSText();
    }
    return true;
}

bool CXPFontAnimator::setInterval(const CParentLink* link, const XPString& from,
                                  const XPString& to, unsigned int iteration, AnimationType type)
{
    CXPStringTraitAnimator::setInterval(link, from, to, iteration, type);
    // Cleared first, so that a failure below cannot leave the flag of an earlier interval
    // standing.
    m_usable = false;
    XPString fromParts[kPartCount];
    XPString toParts[kPartCount];
    if (!expand(from, fromParts) || !expand(to, toParts) || m_parts.count() != kPartCount)
        return false;
    bool all = true;
    for (unsigned int i = 0; i < kPartCount; ++i) {
        CTraitAnimator* part = m_parts.part(i);
        if (!part || !part->setInterval(link, fromParts[i], toParts[i], iteration, type))
            all = false;
    }
    m_usable = all;
    return all;
}

// Does not depend on m_usable: base values are fetched even when no interval has been accepted.
bool CXPFontAnimator::getBaseValue(const CParentLink* link)
{
    return m_parts.getBaseValues(link);
}

bool CXPFontAnimator::applyAnimation(const CParentLink* link, float fraction)
{
    if (!m_usable)
        return false;
    bool all = true;
    // The parts need no null check, since m_usable is set only after each of the seven was present
    // and took its interval. A false from one part does not keep the later ones from being
    // applied.
    for (unsigned int i = 0; i < kPartCount; ++i) {
        if (!m_parts.part(i)->applyAnimationDispatcher(link, fraction))
            all = false;
    }
    return all;
}
