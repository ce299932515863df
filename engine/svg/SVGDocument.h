// Stand-in for the SVG document until the document layer is built: a DOM
// document with a host context, an animator list and the flag that some
// base value changed. Nothing else of the SVG document is here yet.
#ifndef SVG_DOCUMENT_H
#define SVG_DOCUMENT_H

#include "CDocumentAnimatorList.h"
#include "XPDocument.h"

class SVGContext;

class SVGDocument : public XPDocument {
public:
    // The context is the host's; the document does not own it.
    explicit SVGDocument(SVGContext* context);
    ~SVGDocument() override;

    SVGContext* getSVGContext() const { return m_svgContext; }
    CDocumentAnimatorList* getDocumentAnimatorList() { return &m_animatorList; }

    bool hasBaseValueChanged() const { return m_baseValueChanged; }
    void setFlagBaseValueChanged(bool changed) { m_baseValueChanged = changed; }

private:
    SVGContext* m_svgContext;
    CDocumentAnimatorList m_animatorList;
    bool m_baseValueChanged = false;
};

#endif // SVG_DOCUMENT_H
