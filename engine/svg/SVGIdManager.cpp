/*
 * Keeps references in a flat list, searched from the front for each removal or query. Adding the
 * same element, id and type twice makes two entries, so one removal still leaves the element
 * referencing the id. Empty ids are ignored.
 */
#include "SVGIdManager.h"

void SVGIdManager::addReferencingElement(Changeable* element, const XPString& id, SVGIdType type)
{
    if (!id.empty())
        m_references.push_back({element, id, type});
}

void SVGIdManager::removeReferencingElement(Changeable* element, const XPString& id,
                                            SVGIdType type)
{
    for (auto entry = m_references.begin(); entry != m_references.end(); ++entry) {
        if (entry->element == element && entry->type == type && entry->id == id) {
            m_references.erase(entry);
            return;
        }
    }
}

bool SVGIdManager::isReferencingElement(const Changeable* element, const XPString& id) const
{
    for (const ReferencingEntry& entry : m_references) {
        if (entry.element == element && entry.id == id)
            return true;
    }
    return false;
}
