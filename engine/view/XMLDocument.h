// A plain XML document, bound to no vocabulary: the context menu's
// description and the documents scripts parse. Elements in no namespace
// are plain elements made by the document's own factory.
#ifndef XML_DOCUMENT_H
#define XML_DOCUMENT_H

#include "XPDocument.h"
#include "XPMemory.h"

class XPElementFactory;

class XMLDocument : public XPDocument {
public:
    explicit XMLDocument(XPContext* context);
    XMLDocument(const XMLDocument& other);
    XMLDocument& operator=(const XMLDocument&) = delete;
    ~XMLDocument() override;

    // A script may own the document alone: it goes when no framework and no
    // counted reference holds it any more.
    void cleanup() override;
    // A new plain document with this one's context, without children.
    XPNode* cloneNodeShallow() const override;

private:
    // Binds the factory and makes elements of no namespace its own.
    void setUpVocabulary();

    XPElementFactory* m_factory = nullptr;
};

#endif // XML_DOCUMENT_H
