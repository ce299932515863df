// What every tokenizer callback reaches through the tokenizer's user data:
// the tokenizer itself and the feed of its input, the handler of the parse, the namespace bindings in
// scope (the front end resolves prefixes itself, see XMLParserCallbacks.cpp)
// and the first handler failure of the parse.
#ifndef XML_CALLBACK_RECORD_H
#define XML_CALLBACK_RECORD_H

#include <cstddef>
#include <string>
#include <vector>

#include <expat.h>

#include "XMLTokenizerFeed.h"
#include "XPHashIndex.h"
#include "XPParser.h"

class XMLCallbackRecord {
public:
    XMLCallbackRecord(XML_Parser parser, XMLDocumentHandler* handler);

    // Registers the callbacks on the tokenizer; `encodingData` is what the
    // unknown-encoding callback receives.
    void install(XMLDocumentHandler* encodingData);

    // Keeps the first failure only, with the tokenizer's position.
    void noteFailure(int32_t domCode);

    // Where the name after the last `keyword` before the tokenizer's
    // current event starts, when the tokenizer still holds those bytes (a
    // declaration's callback comes at its end, but its name is what a
    // reader looks for).
    bool declaredNamePosition(const char* keyword, int32_t& line, int32_t& column,
                              int32_t& byteIndex) const;

    XML_Parser parser;
    XMLDocumentHandler* handler;
    XPParserDamage damage;
    // The way input bytes reach the tokenizer.
    XMLTokenizerFeed feed;

    // The URI bound to the prefix (the bytes prefix[0, length)), or null.
    const std::string* boundURI(const char* prefix, std::size_t length) const;
    void pushBinding(const char* prefix, const char* uri);
    // Drops the innermost binding and brings back the one it hid.
    void popBinding();

    static constexpr std::size_t kNoBinding = static_cast<std::size_t>(-1);

    // Prefix ("" for the default namespace) and URI of each declaration in
    // scope, innermost last, each with the older binding of its prefix that
    // it hides; `frames` holds the binding count at each open element's
    // start. The newest binding of each prefix is indexed by the prefix's
    // hash, so a lookup does not walk every declaration in scope.
    struct Binding {
        std::string prefix;
        std::string uri;
        std::size_t hidden;
    };
    std::vector<Binding> bindings;
    std::vector<std::size_t> frames;
    XPHashIndex newestBinding;
    bool bindingsIndexed = true;

    // Scratch kept from one tag to the next, so that a tag costs no
    // allocation once they have grown: the attribute list handed on, the
    // "URI:local" names built for it (NUL-separated) and the tag's prefix.
    std::vector<const char*> pairs;
    std::vector<std::size_t> nameStarts;
    std::string names;
    std::string prefix;
};

// The plain C callbacks of the handler operations: each calls the operation
// of the same name when the record has a handler and lets no exception
// pass back into the tokenizer.
extern "C" {
void XMLParser_startElement(void* record, const char* prefix, const char* name,
                            const char** attributes);
void XMLParser_endElement(void* record, const char* prefix, const char* name);
void XMLParser_characterData(void* record, const char* data, int count);
void XMLParser_startCDATASection(void* record);
void XMLParser_endCDATASection(void* record);
void XMLParser_processingInstruction(void* record, const char* target, const char* data);
void XMLParser_comment(void* record, const char* text);
void XMLParser_docTypeName(void* record, const char* name);
void XMLParser_docTypePublicID(void* record, const char* publicId);
void XMLParser_docTypeSystemID(void* record, const char* systemId);
void XMLParser_internalEntity(void* record, const char* name, const char* value, int count);
void XMLParser_startNamespace(void* record, const char* prefix, const char* uri);
void XMLParser_endNamespace(void* record, const char* prefix);
void XMLParser_extErrorParm(void* record, int parameter, const char* text);
void XMLParser_xmlDecl(void* record, const char* version, const char* encoding, int standalone);
int XMLParser_unknownEncodingHandler(void* handler, const char* name, XML_Encoding* info);
int XMLEncoding_Convert(void* data, const char* bytes);
void XMLEncoding_Release(void* data);
}

#endif // XML_CALLBACK_RECORD_H
