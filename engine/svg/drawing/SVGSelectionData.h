// A selected range as the drawing document keeps it: the base records
// only which instance of the element it is in (null: the element in the
// document tree, not one drawn through a use element).
#ifndef SVG_SELECTION_DATA_H
#define SVG_SELECTION_DATA_H

#include "XPMemory.h"

class UDirectoryEntry;

class SVGSelectionData : public XPAllocated {
public:
    SVGSelectionData() = default;
    SVGSelectionData(const SVGSelectionData&) = default;
    SVGSelectionData& operator=(const SVGSelectionData&) = default;
    virtual ~SVGSelectionData() = default;

    UDirectoryEntry* getUDirectoryEntry() const { return m_entry; }
    void setUDirectoryEntry(UDirectoryEntry* entry) { m_entry = entry; }

private:
    UDirectoryEntry* m_entry = nullptr;
};

#endif // SVG_SELECTION_DATA_H
