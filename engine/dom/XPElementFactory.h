// The object a document asks to build each kind of node, so that a
// document class decides which class stands behind each element name.
// Every creation answers null for a factory made without a document.
#ifndef XP_ELEMENT_FACTORY_H
#define XP_ELEMENT_FACTORY_H

#include <cstdint>

#include "XPString.h"

class XPAttr;
class XPCDATASection;
class XPComment;
class XPDocument;
class XPDocumentFragment;
class XPElement;
class XPEntityReference;
class XPNamedNodeMap;
class XPNamespace;
class XPProcessingInstruction;
class XPText;

class XPElementFactory {
public:
    XPElementFactory() : m_document(nullptr) {}
    explicit XPElementFactory(XPDocument* document) : m_document(document) {}
    XPElementFactory(const XPElementFactory&) = delete;
    XPElementFactory& operator=(const XPElementFactory&) = delete;
    virtual ~XPElementFactory();

    // The map is handed over: it belongs to the element (or, when nothing
    // is made, is deleted here).
    virtual XPElement* createElement(const XPString& localName, XPNamedNodeMap* attributes,
                                     const XPString& prefix, const XPNamespace* ns);
    // count -1: all of the data.
    virtual XPText* createText(const char* data, int32_t count);
    // A text node of type 4; a document class may make its own text class
    // and turn it into a CDATA section.
    virtual XPText* createCDATASection(const char* data, int32_t count);
    virtual XPProcessingInstruction* createProcessingInstruction(const XPString& target,
                                                                 const XPString& data);
    virtual XPComment* createComment(const XPString& data);
    virtual XPDocumentFragment* createDocumentFragment();
    virtual XPAttr* createAttr(const XPString& localName, const XPString& prefix,
                               const XPNamespace* ns);
    virtual XPEntityReference* createEntityReference(const XPString& name);
    // Called once an element's end tag has been read; `line` is the line
    // of the text the end tag starts on (from 1; where the text stopped
    // for an element an aborted parse closes).
    virtual void endElement(XPElement* element, int32_t line);

    XPDocument* getDocument() const { return m_document; }

private:
    XPDocument* m_document;
};

#endif // XP_ELEMENT_FACTORY_H
