/*
 * Maps ids to trackers and passes registrations and notifications on to them. Adding or removing a
 * carrier first updates the tracker's named entries and then marks the referring entries changed,
 * so that referrers resolving again see the new state. Registering makes a missing tracker;
 * removals, look-ups and walks do nothing for an id without one. The element and reference methods
 * turn the empty id away before the table is asked.
 */
#include "SVGIdManager.h"

#include <cstring>
#include <new>

#include "SVGElementImpl.h"

namespace {

// Keys end at their first NUL, so such an id would share another's key.
bool canBeKey(const XPString& id)
{
    return std::memchr(id.data(), '\0', id.length()) == nullptr;
}

} // namespace

SVGIdManager::SVGIdManager() : SVGHashtable(kInitialCapacity, true) {}

SVGIdManager::~SVGIdManager()
{
    // The table holds bare pointers and the trackers belong to this class, so they are deleted
    // here, while the slots can still be read.
    for (unsigned long slot = 0; slot < getSize(); ++slot)
        delete static_cast<SVGIdTracker*>(getValue(slot));
}

SVGIdTracker* SVGIdManager::getIdTracker(const XPString& id) const
{
    if (!canBeKey(id))
        return nullptr;
    return static_cast<SVGIdTracker*>(get(id));
}

SVGIdTracker* SVGIdManager::getOrCreateTracker(const XPString& id)
{
    if (!canBeKey(id))
        return nullptr;
    if (auto* tracker = static_cast<SVGIdTracker*>(get(id)))
        return tracker;
    auto* tracker = new (std::nothrow) SVGIdTracker(id);
    if (!tracker)
        return nullptr;
    put(id, tracker);
    // The table answers the same for a new key and for memory running out.
    if (get(id) != tracker) {
        // A tracker that was not stored is out of the destructor's reach, so it has to go here.
        delete tracker;
        return nullptr;
    }
    return tracker;
}

SVGElementImpl* SVGIdManager::getElementById(const XPString& id) const
{
    if (id.empty())
        return nullptr;
    const SVGIdTracker* tracker = getIdTracker(id);
    return tracker ? tracker->getFirstNamedElement() : nullptr;
}

void SVGIdManager::addNamedElement(SVGElementImpl* element)
{
    // The id is read from the element at the time of the call, so when an id changes, the element
    // must be removed while it still carries the old one and added after it has the new one.
    const XPString id = element->getId();
    if (id.empty())
        return;
    SVGIdTracker* tracker = getOrCreateTracker(id);
    if (!tracker)
        return;
    tracker->addElementToArray(element, kSVGIdTypeNamedElement, tracker->getNamedEntries());
    tracker->setReferencingElementsChanged(true);
}

void SVGIdManager::removeNamedElement(SVGElementImpl* element)
{
    const XPString id = element->getId();
    if (id.empty())
        return;
    // Without a tracker nobody carries or refers to the id.
    SVGIdTracker* tracker = getIdTracker(id);
    if (!tracker)
        return;
    tracker->removeElementFromArray(element, kSVGIdTypeNamedElement, tracker->getNamedEntries());
    tracker->setReferencingElementsChanged(true);
}

void SVGIdManager::changedNamedElement(const XPString& id) const
{
    if (id.empty())
        return;
    if (SVGIdTracker* tracker = getIdTracker(id))
        tracker->setReferencingElementsChanged(false);
}

void SVGIdManager::addReferencingElement(Changeable* element, const XPString& id, SVGIdType type)
{
    if (id.empty())
        return;
    // The id may have no carrier yet: the tracker made here keeps the reference until the target
    // arrives and addNamedElement marks it changed.
    if (SVGIdTracker* tracker = getOrCreateTracker(id))
        tracker->addElementToArray(element, type, tracker->getReferencingEntries());
}

void SVGIdManager::removeReferencingElement(Changeable* element, const XPString& id,
                                            SVGIdType type)
{
    if (id.empty())
        return;
    if (SVGIdTracker* tracker = getIdTracker(id))
        tracker->removeElementFromArray(element, type, tracker->getReferencingEntries());
}

bool SVGIdManager::isReferencingElement(const Changeable* element, const XPString& id) const
{
    if (id.empty())
        return false;
    const SVGIdTracker* tracker = getIdTracker(id);
    return tracker && tracker->isReferencingElement(element);
}

void SVGIdManager::callForReferencingElements(const XPString& id,
                                              void (SVGElementImpl::*function)(void*),
                                              void* argument) const
{
    if (id.empty())
        return;
    if (SVGIdTracker* tracker = getIdTracker(id))
        tracker->callForReferencingElements(function, argument);
}
