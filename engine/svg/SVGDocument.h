// Stand-in for the SVG document until the document layer is built: a DOM
// document with a host context, an animator list, the flag that some base
// value changed, and what the element values ask of their document:
// references between elements are recorded (not yet acted on), the parser
// slot is empty unless a test fills it, ids are found by walking the tree,
// and no colour profile is known. Nothing else of the SVG document is
// here yet.
#ifndef SVG_DOCUMENT_H
#define SVG_DOCUMENT_H

#include <vector>

#include "CDocumentAnimatorList.h"
#include "SVGTraitDocument.h"
#include "XPDocument.h"

class SVGContext;

class SVGDocument : public XPDocument, public SVGTraitDocument {
public:
    // One registration of an element as referencing an id.
    struct ReferencingEntry {
        Changeable* element;
        XPString id;
        SVGIdType type;
    };

    // The context is the host's; the document does not own it.
    explicit SVGDocument(SVGContext* context);
    ~SVGDocument() override;

    SVGContext* getSVGContext() const { return m_svgContext; }
    CDocumentAnimatorList* getDocumentAnimatorList() { return &m_animatorList; }

    bool hasBaseValueChanged() const { return m_baseValueChanged; }
    void setFlagBaseValueChanged(bool changed) { m_baseValueChanged = changed; }

    void addReferencingElement(Changeable* element, const XPString& id, SVGIdType type) override;
    // Removes one registration made with the same three arguments.
    void removeReferencingElement(Changeable* element, const XPString& id,
                                  SVGIdType type) override;
    const std::vector<ReferencingEntry>& getReferencingEntries() const { return m_references; }

    XPParser* getParser() const override { return m_parser; }
    // The document does not own the parser.
    void setParser(XPParser* parser) { m_parser = parser; }
    int32_t getMainTimelineTime() const override;

    // The first element in document order whose id attribute is the text.
    XPElement* getElementById(const XPString& id) override;
    // A fragment reference ("#id") within this document, else null.
    XPElement* getElementByURL(const XPString& url);
    // Whether the URL names a paint server of this document.
    bool urlIsValidPaintServer(const XPString& url);

    // What the document's color-profile rules say of a profile name: none
    // are known yet, so false and the empty intent.
    bool getColorProfileSRC(const XPString& name, XPString& profileName, XPString& url,
                            XPString& localName) const;
    XPString getColorProfileIntent(const XPString& name) const;

private:
    SVGContext* m_svgContext;
    CDocumentAnimatorList m_animatorList;
    bool m_baseValueChanged = false;
    std::vector<ReferencingEntry> m_references;
    XPParser* m_parser = nullptr;
};

#endif // SVG_DOCUMENT_H
