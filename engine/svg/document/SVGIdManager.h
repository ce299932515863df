// The id registry of one document: for every id anybody has mentioned, a
// tracker of the elements that carry it and of those that refer to it
// (a use element, a paint, clip or marker reference, an animation's
// target). When an element carrying an id comes, goes or changes, the
// elements that refer to the id are marked changed so that they resolve
// their references again. Trackers live as long as the registry.
#ifndef SVG_ID_MANAGER_H
#define SVG_ID_MANAGER_H

#include "SVGHashtable.h"
#include "SVGIdTracker.h"

class SVGIdManager : public SVGHashtable {
public:
    SVGIdManager();
    SVGIdManager(const SVGIdManager&) = delete;
    SVGIdManager& operator=(const SVGIdManager&) = delete;
    ~SVGIdManager() override;

    // The id's tracker, or null.
    SVGIdTracker* getIdTracker(const XPString& id) const;
    // The id's tracker, made when missing; null when memory runs out or
    // the id cannot be a key (it holds a NUL).
    SVGIdTracker* getOrCreateTracker(const XPString& id);

    // The earliest registered element still carrying the id; null for the
    // empty id.
    SVGElementImpl* getElementById(const XPString& id) const;
    // Register or unregister the element under its id (nothing for an
    // element without one), then mark every element referring to the id
    // changed.
    void addNamedElement(SVGElementImpl* element);
    void removeNamedElement(SVGElementImpl* element);
    // Something inside the element carrying the id changed: the referring
    // elements are marked changed, animation targets and timing left out.
    void changedNamedElement(const XPString& id) const;

    // Registrations are counted: each add needs one remove with the same
    // three arguments. Nobody is told.
    void addReferencingElement(Changeable* element, const XPString& id, SVGIdType type);
    void removeReferencingElement(Changeable* element, const XPString& id, SVGIdType type);
    bool isReferencingElement(const Changeable* element, const XPString& id) const;
    // The tracker's walk for the id (nothing for an id nobody mentioned).
    void callForReferencingElements(const XPString& id, void (SVGElementImpl::*function)(void*),
                                    void* argument) const;

private:
    static const unsigned long kInitialCapacity = 64;
};

#endif // SVG_ID_MANAGER_H
