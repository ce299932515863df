// The drawing state of a text element inside one use instance: besides
// what every entry keeps, the draw record laid out for that instance (its
// computed values may differ from the document tree's).
#ifndef SVG_TEXT_U_DIRECTORY_ENTRY_H
#define SVG_TEXT_U_DIRECTORY_ENTRY_H

#include "UDirectoryEntry.h"

class SVGTextDrawRecord;

class SVGTextUDirectoryEntry : public UDirectoryEntry {
public:
    SVGTextUDirectoryEntry(UDirectory* parent, SVGElementImpl* drawNode);
    // A selection made in this instance goes with it.
    ~SVGTextUDirectoryEntry() override;

    // The cached items and the record go.
    void markAsChanged() override;
    // The record stays unless its measures were hinted for one device
    // scale: laid out in user space, it serves every place.
    void markAsMoved() override;

    // Null until laid out; the entry owns it.
    SVGTextDrawRecord* getDrawRecord() const { return m_drawRecord; }
    void setDrawRecord(SVGTextDrawRecord* record);

private:
    SVGTextDrawRecord* m_drawRecord = nullptr;
};

#endif // SVG_TEXT_U_DIRECTORY_ENTRY_H
