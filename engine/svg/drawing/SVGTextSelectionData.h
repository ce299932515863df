// A selected character range of one text element. Start is the anchor
// (where the drag began), end the moving index, so start may lie after
// end; readers order them. Indices count UTF-16 units of the text
// element's characters. The base records the entry of the use instance the
// selection lies in (null in the document tree); the directory of that
// instance is kept too, so that find can go on from the selection in the
// same instance.
#ifndef SVG_TEXT_SELECTION_DATA_H
#define SVG_TEXT_SELECTION_DATA_H

#include <cstdint>

#include "SVGSelectionData.h"

class UDirectory;

class SVGTextSelectionData : public SVGSelectionData {
public:
    // An end that shows and yields nothing.
    static constexpr int32_t kNoSelection = -2;
    // An end that stands for the end of the text, whatever its length.
    static constexpr int32_t kEndOfText = 2147483646;

    // Nothing selected yet: start 0, end -1.
    SVGTextSelectionData() = default;
    SVGTextSelectionData(UDirectoryEntry* entry, UDirectory* directory, int32_t start,
                         int32_t end)
        : m_directory(directory), m_start(start), m_end(end)
    {
        setUDirectoryEntry(entry);
    }
    SVGTextSelectionData(const SVGTextSelectionData& other) = default;
    SVGTextSelectionData& operator=(const SVGTextSelectionData& other) = default;

    UDirectory* getUDirectory() const { return m_directory; }
    void setUDirectory(UDirectory* directory) { m_directory = directory; }
    int32_t getStart() const { return m_start; }
    int32_t getEnd() const { return m_end; }
    void setStart(int32_t start) { m_start = start; }
    void setEnd(int32_t end) { m_end = end; }
    bool isEmpty() const { return m_start == m_end; }

private:
    UDirectory* m_directory = nullptr;
    int32_t m_start = 0;
    int32_t m_end = -1;
};

#endif // SVG_TEXT_SELECTION_DATA_H
