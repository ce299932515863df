/*
 * Turns a DOM event on the base into a begin or end of the owner. Registering hands ownership to
 * the base's listener list, so each path that ends or moves the item first checks whether that
 * list still holds it. The owner pointer doubles as a sign of life: once remove clears it, events
 * and the destructor leave the owner alone.
 */
#include "CSynchronizerEventListener.h"

#include "CAnimationElement.h"
#include "SVGContext.h"
#include "XPAtom.h"
#include "XPListenerItem.h"
#include "XPUIEvent.h"

CSynchronizerEventListener::CSynchronizerEventListener(CAnimationElement* owner,
                                                       const XPString& id, int eventAtom,
                                                       unsigned flags, long offset)
    : CSynchronizer(owner, id, flags, offset)
    , m_eventAtom(eventAtom)
{
    if (m_base)
        m_base->addEventListener(XPAtom::atom(m_eventAtom), this, false);
}

CSynchronizerEventListener::~CSynchronizerEventListener()
{
    // The base's list may delete the listener while its owner still holds
    // it: the base itself is being deleted.
    if (m_owner)
        m_owner->synchronizerDeleted(this);
}

bool CSynchronizerEventListener::isRegisteredOnBase() const
{
    for (const XPListenerItem* item = m_base ? m_base->getListeners() : nullptr; item;
         item = item->getNext()) {
        if (item->getListener() == this)
            return true;
    }
    return false;
}

void CSynchronizerEventListener::handleEvent(XPEvent* event)
{
    // Only a UI event carries the time needed here; others are ignored.
    auto* uiEvent = dynamic_cast<XPUIEvent*>(event);
    // The local copy serves after synchronizeOwner, so the listener's own members are not read
    // again.
    CAnimationElement* owner = m_owner;
    if (!uiEvent || !owner)
        return;
    unsigned order = 0;
    const long time = uiEvent->getEventTime(order);
    synchronizeOwner(SVGAnimationTime{int32_t(time), order});
    if (SVGContext* context = owner->getSVGContext())
        context->signalAnimationUpdate();
}

void CSynchronizerEventListener::setElementChanged(bool, bool)
{
    if (!followsId())
        return;
    SVGElementImpl* found = lookUpBase();
    // Registering again on the same base is avoided.
    if (found == m_base)
        return;
    const XPString& name = XPAtom::atom(m_eventAtom);
    // The old base's list hands the listener back to its owner.
    if (isRegisteredOnBase())
        m_base->removeEventListener(name, this, false, false);
    m_base = found;
    if (m_base)
        m_base->addEventListener(name, this, false);
}

void CSynchronizerEventListener::remove()
{
    // Deletion may wait for an event in progress; until then an id change must not register the
    // item on a new base.
    stopFollowingId();
    // Keeps the destructor from reporting back to an owner that has already let go.
    m_owner = nullptr;
    if (isRegisteredOnBase())
        m_base->removeEventListener(XPAtom::atom(m_eventAtom), this, false, true);
    else
        delete this;
}
