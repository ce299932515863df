// Stand-in for the id registry until reference tracking exists: it records
// which elements reference which ids (registrations are counted, so each
// add needs one remove) and tells nobody of anything. Elements with an id
// are not registered here; the document finds them by walking its tree.
#ifndef SVG_ID_MANAGER_H
#define SVG_ID_MANAGER_H

#include <vector>

#include "SVGIdType.h"
#include "XPMemory.h"
#include "XPString.h"

class Changeable;
class SVGElementImpl;

class SVGIdManager : public XPAllocated {
public:
    // One registration of an element as referencing an id.
    struct ReferencingEntry {
        Changeable* element;
        XPString id;
        SVGIdType type;
    };

    SVGIdManager() = default;
    SVGIdManager(const SVGIdManager&) = delete;
    SVGIdManager& operator=(const SVGIdManager&) = delete;

    void addNamedElement(SVGElementImpl*) {}
    void removeNamedElement(SVGElementImpl*) {}
    void changedNamedElement(const XPString&) const {}

    void addReferencingElement(Changeable* element, const XPString& id, SVGIdType type);
    // Removes one registration made with the same three arguments.
    void removeReferencingElement(Changeable* element, const XPString& id, SVGIdType type);
    bool isReferencingElement(const Changeable* element, const XPString& id) const;
    const std::vector<ReferencingEntry>& getReferencingEntries() const { return m_references; }

private:
    std::vector<ReferencingEntry> m_references;
};

#endif // SVG_ID_MANAGER_H
