// The receiver of an XML parse: one operation per event of the tokenizer.
// Names arrive as the namespace rules of the front end deliver them (see
// XMLParserCallbacks.cpp): an element's prefix as written, its local part
// when the prefix is bound; attribute names as "URI:local" when their
// prefix is bound; namespace declarations as startNamespace before their
// element and endNamespace after it.
#ifndef XML_DOCUMENT_HANDLER_H
#define XML_DOCUMENT_HANDLER_H

class XMLEncoding;

class XMLDocumentHandler {
public:
    // attributes: name, value, name, value, ..., null.
    virtual void startElement(const char* prefix, const char* name, const char** attributes) = 0;
    virtual void endElement(const char* prefix, const char* name) = 0;
    // Not NUL-terminated; one run of text may arrive in several calls.
    virtual void characterData(const char* data, int count) = 0;
    virtual void startCDATASection() = 0;
    virtual void endCDATASection() = 0;
    virtual void processingInstruction(const char* target, const char* data) = 0;
    virtual void comment(const char* text) = 0;
    virtual void internalEntity(const char* name, const char* value, int count) = 0;
    // A null prefix declares the default namespace.
    virtual void startNamespace(const char* prefix, const char* uri) = 0;
    virtual void endNamespace(const char* prefix) = 0;
    virtual void docTypeName(const char* name) = 0;
    virtual void docTypePublicID(const char* publicId) = 0;
    virtual void docTypeSystemID(const char* systemId) = 0;
    virtual void extErrorParm(int parameter, const char* text) = 0;
    // standalone: -1 absent, 0 "no", 1 "yes"; a null encoding is absent.
    virtual void xmlDecl(const char* version, const char* encoding, int standalone) = 0;
    // A transcoder for an encoding the tokenizer does not know, or null.
    virtual XMLEncoding* unknownEncodingHandler(const char* name) { return nullptr; }
    virtual ~XMLDocumentHandler();
};

#endif // XML_DOCUMENT_HANDLER_H
