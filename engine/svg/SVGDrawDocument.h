// The document class made for every viewed image: an SVG document that
// owns its animation timeline and the element factories that build its
// elements.
//
// Least form until layout and drawing exist: no render cache (the cache
// is null), no cache directory, selection, input or drawing; the
// animation-clock operations keep the plain document's answers.
#ifndef SVG_DRAW_DOCUMENT_H
#define SVG_DRAW_DOCUMENT_H

#include "CDocumentAnimatorList.h"
#include "SVGDocument.h"

class SVGCache;
class SVGDrawElementFactory;

class SVGDrawDocument : public SVGDocument {
public:
    explicit SVGDrawDocument(SVGContext* context);
    // For cloneNodeShallow: a fresh timeline and factory set.
    SVGDrawDocument(const SVGDrawDocument& other);
    SVGDrawDocument& operator=(const SVGDrawDocument&) = delete;
    ~SVGDrawDocument() override;

    int getClass() const override { return 51; }
    XPNode* cloneNodeShallow() const override;
    // Also starts the main timeline at 0.
    void documentLoaded() override;
    int32_t getMainTimelineTime() const override;

    CDocumentAnimatorList* getDocumentAnimatorList() const { return m_animatorList; }
    SVGDrawElementFactory* getElementFactory() const { return m_elementFactory; }
    // The process-wide render cache; none yet.
    SVGCache* getSVGCache() const { return nullptr; }
    // Frees the cached pictures (sprites) of every element that holds one;
    // no element draws through sprites yet, so there is none to free.
    void resetAllSprites() {}

private:
    CDocumentAnimatorList* m_animatorList;
    SVGDrawElementFactory* m_elementFactory;
};

#endif // SVG_DRAW_DOCUMENT_H
