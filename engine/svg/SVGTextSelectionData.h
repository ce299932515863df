// A selected character range of one text element: the range's first
// character and the character after its last (UTF-16 positions), and the
// directory of the instance it lies in (null for the root directory or
// when there is none), whose entry for the element the base records.
#ifndef SVG_TEXT_SELECTION_DATA_H
#define SVG_TEXT_SELECTION_DATA_H

#include <cstdint>

#include "SVGSelectionData.h"

class UDirectory;

class SVGTextSelectionData : public SVGSelectionData {
public:
    SVGTextSelectionData(UDirectoryEntry* entry, UDirectory* directory, int32_t start,
                         int32_t end)
        : m_directory(directory), m_start(start), m_end(end)
    {
        setUDirectoryEntry(entry);
    }

    UDirectory* getUDirectory() const { return m_directory; }
    int32_t getStart() const { return m_start; }
    int32_t getEnd() const { return m_end; }
    bool isEmpty() const { return m_start == m_end; }

private:
    UDirectory* m_directory;
    int32_t m_start;
    int32_t m_end;
};

#endif // SVG_TEXT_SELECTION_DATA_H
