/*
 * Reads and writes a text span's cached layout through one place, picked at construction: the
 * directory entry found for the element, or the element itself when the port is null, has no
 * directory or yields no entry. The choice is never made again, so reads and writes of one object
 * go to the same place.
 */
#include "SVGTextLayoutPlace.h"

#include "SVGElementImpl.h"
#include "SVGPort.h"
#include "UDirectory.h"

SVGTextLayoutPlace::SVGTextLayoutPlace(SVGElementImpl* element, const SVGPort* port)
    : m_element(element)
{
    if (UDirectory* directory = port ? port->getUDirectory() : nullptr)
        m_entry = directory->findEntry(element, 0);
}

bool SVGTextLayoutPlace::changed() const
{
    return m_entry ? m_entry->isChanged() : m_element->elementChanged();
}

SVGLayout SVGTextLayoutPlace::layout() const
{
    return m_entry ? m_entry->getLayout() : m_element->getLayout();
}

void SVGTextLayoutPlace::setLayout(const SVGLayout& layout) const
{
    if (m_entry)
        m_entry->setLayout(layout);
    else
        m_element->setLayout(layout);
}

void SVGTextLayoutPlace::markUnchanged() const
{
    if (m_entry)
        m_entry->markAsUnchanged();
    else
        m_element->setElementChanged(false, false);
}

void SVGTextLayoutPlace::store(const SVGLayout& layout) const
{
    setLayout(layout);
    markUnchanged();
}

void SVGTextLayoutPlace::storeEmpty() const
{
    // With an entry only the entry is written; the element's own cache stays as it was.
    if (m_entry) {
        m_entry->setLayout(SVGLayout::tightEmptyLayout);
        m_entry->markAsUnchanged();
        return;
    }
    resetBranchBoundsDevAndMarkUnchanged(m_element, true);
}
