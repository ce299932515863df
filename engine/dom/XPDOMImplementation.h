// The DOM's DOMImplementation object: answers the feature test and
// refuses to create documents (the engine's document classes make them).
// XPDOMInit and XPDOMTerminate bracket the host's use of the library.
#ifndef XP_DOM_IMPLEMENTATION_H
#define XP_DOM_IMPLEMENTATION_H

#include "SOMObject.h"
#include "XPString.h"

class XPContext;
class XPDocument;
class XPDocumentType;

class XPDOMImplementation : public SOMObjectImpl {
public:
    XPDOMImplementation();
    ~XPDOMImplementation() override;

    int getClass() const override { return 2; }
    // Owned by the host context, never by a peer release.
    void cleanup() override {}

    virtual bool hasFeature(const XPString& feature, const XPString& version) const;
    // Both creations raise UNIMPLEMENTED_DOM_ERR.
    virtual XPDocumentType* createDocumentType(const XPString& qualifiedName,
                                               const XPString& publicId,
                                               const XPString& systemId);
    virtual XPDocument* createDocument(const XPString& namespaceURI,
                                       const XPString& qualifiedName,
                                       XPDocumentType* doctype);

    XPDocument* createDocument(const XPString& qualifiedName);
    XPDocument* createDocument_som(const XPString& namespaceURI, const XPString& qualifiedName,
                                   XPDocumentType* doctype)
    {
        return createDocument(namespaceURI, qualifiedName, doctype);
    }

    XPContext* getXPContext() const { return m_context; }
    void setXPContext(XPContext* context) { m_context = context; }

private:
    XPContext* m_context;
};

// Each answers 1. The last terminate releases the library's shared strings.
int XPDOMInit();
int XPDOMTerminate();

#endif // XP_DOM_IMPLEMENTATION_H
