// Where a text span's cached device bounds, layout status and changed flag
// live for the port being drawn: its entry in the port's current
// use-instance directory, else the element itself.
#ifndef SVG_TEXT_LAYOUT_PLACE_H
#define SVG_TEXT_LAYOUT_PLACE_H

#include "SVGLayout.h"

class SVGElementImpl;
class SVGPort;
class UDirectoryEntry;

class SVGTextLayoutPlace {
public:
    SVGTextLayoutPlace(SVGElementImpl* element, const SVGPort* port);

    UDirectoryEntry* entry() const { return m_entry; }
    bool changed() const;
    SVGLayout layout() const;
    void setLayout(const SVGLayout& layout) const;
    // Clears the changed flag alone: no ancestor hears of it.
    void markUnchanged() const;
    // The layout is stored and the flag cleared.
    void store(const SVGLayout& layout) const;
    // Nothing is drawn: the empty layout, unchanged, with the cached bounds
    // of the element's subtree (outside use instances) cleared too.
    void storeEmpty() const;

private:
    SVGElementImpl* m_element;
    UDirectoryEntry* m_entry = nullptr;
};

#endif // SVG_TEXT_LAYOUT_PLACE_H
