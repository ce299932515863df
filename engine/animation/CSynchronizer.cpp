/*
 * Finds the element an item depends on and turns that element's instants into begins or ends of
 * the owner. The constructor settles the base and, for a real id, registers with the document;
 * derived classes attach to the base and later call synchronizeOwner.
 */
#include "CSynchronizer.h"

#include "CAnimationElement.h"
#include "SVGAnimationTimes.h"
#include "SVGDocument.h"
#include "SVGIdTracker.h"

namespace {

const char kPreviousSibling[] = "prev";

} // namespace

CSynchronizer::CSynchronizer(CAnimationElement* owner, const XPString& id, unsigned flags,
                             long offset)
    : m_owner(owner)
    , m_id(id)
    , m_flags(flags)
    , m_offset(offset)
{
    if (m_id.empty()) {
        // An event value without an element listens on the parent.
        if (!(m_flags & kRingHead))
            m_base = m_owner->getParentSVGElementImpl();
        return;
    }
    // "prev" is resolved once and not registered, so followsId stays false for it.
    if (m_id == kPreviousSibling) {
        m_base = m_owner->getPrevAnimationSibling();
        return;
    }
    m_base = lookUpBase();
    if (SVGDocument* document = m_owner->getSVGOwnerDocument()) {
        document->addReferencingElement(this, m_id, kSVGIdTypeAnimationTiming);
        m_registry = document;
    }
}

CSynchronizer::~CSynchronizer()
{
    stopFollowingId();
}

void CSynchronizer::stopFollowingId()
{
    if (m_registry)
        m_registry->removeReferencingElement(this, m_id, kSVGIdTypeAnimationTiming);
    // Cleared so that the destructor does not unregister a second time after an earlier call.
    m_registry = nullptr;
}

SVGElementImpl* CSynchronizer::lookUpBase() const
{
    if (!m_owner)
        return nullptr;
    SVGElementImpl* element =
        SVGElementImpl::toSVGElementImpl(m_owner->getElementByURL(XPString("#") + m_id));
    // An element outside the document counts as absent, so the item lets go of it.
    return element && element->isInDocument() ? element : nullptr;
}

void CSynchronizer::synchronizeOwner(const SVGAnimationTime& time)
{
    if (!m_owner || m_owner->isPaused())
        return;
    SVGAnimationTime instant = time;
    // With an offset the order within the instant is dropped: time 2000, order 3 and offset -500
    // give 1500, order 0. Without one the order is kept for a begin.
    if (m_offset != 0)
        instant = SVGAnimationTime{int32_t(SVGTimeSum(time.time, m_offset)), 0};
    if ((m_flags & kListMask) == kBeginList)
        m_owner->setBeginTime(instant);
    else
        m_owner->setEndTime(instant.time);
}
