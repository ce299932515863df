// Where an element's layout lives for the port being drawn: its entry in
// the port's current cache directory (inside a use instance, mask or
// filter content), else the element itself.
#ifndef ELEMENT_LAYOUT_RECORD_H
#define ELEMENT_LAYOUT_RECORD_H

#include "SVGElementImpl.h"
#include "UDirectory.h"

class ElementLayoutRecord {
public:
    ElementLayoutRecord(SVGElementImpl& element, const SVGPort* port)
        : m_element(element)
        , m_entry(port && port->getUDirectory() ? port->getUDirectory()->findEntry(&element, 0)
                                                : nullptr)
    {}
    // The record of the element in the given directory (none: its own).
    ElementLayoutRecord(SVGElementImpl& element, UDirectory* directory)
        : m_element(element), m_entry(directory ? directory->findEntry(&element, 0) : nullptr)
    {}

    UDirectoryEntry* entry() const { return m_entry; }
    bool changed() const { return m_entry ? m_entry->isChanged() : m_element.elementChanged(); }
    SVGLayout layout() const { return m_entry ? m_entry->getLayout() : m_element.getLayout(); }
    void setLayout(const SVGLayout& layout) const
    {
        if (m_entry)
            m_entry->setLayout(layout);
        else
            m_element.setLayout(layout);
    }
    void markUnchanged() const
    {
        if (m_entry)
            m_entry->markAsUnchanged();
        else
            m_element.setElementChanged(false, true);
    }
    // Unchanged, with nothing drawn.
    void markUnchangedEmpty() const
    {
        setLayout(SVGLayout::tightEmptyLayout);
        markUnchanged();
    }

private:
    SVGElementImpl& m_element;
    UDirectoryEntry* m_entry;
};

#endif // ELEMENT_LAYOUT_RECORD_H
