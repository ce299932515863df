// What a hit test found under the pointer, filled by the element that was
// hit: the element, the element that handles the pointer for it, and its
// cache-directory entry (null in the document tree), once as the innermost
// hit and once as the hit the document reports.
#ifndef HIT_DETAILS_H
#define HIT_DETAILS_H

class SVGElementImpl;
class UDirectoryEntry;

class HitDetails {
public:
    SVGElementImpl* element = nullptr;
    SVGElementImpl* handler = nullptr;
    UDirectoryEntry* entry = nullptr;
    SVGElementImpl* reportedElement = nullptr;
    SVGElementImpl* reportedHandler = nullptr;
    UDirectoryEntry* reportedEntry = nullptr;

    // The same hit in all six fields.
    void setAll(SVGElementImpl* hit, UDirectoryEntry* hitEntry)
    {
        element = handler = reportedElement = reportedHandler = hit;
        entry = reportedEntry = hitEntry;
    }
};

#endif // HIT_DETAILS_H
