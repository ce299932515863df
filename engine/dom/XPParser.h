// The XML parser front end: turns XML bytes into the node tree of a
// document (or of a fragment chosen by the caller), asking the document
// for the element factory of every element's namespace and name.
//
// Failures: the tokenizer's error codes (1 to 22, and higher codes of a
// newer library as they come), and the front end's own codes: 1 a factory
// made no element, 2 an unbound prefix or an element that could not be
// inserted, 23 an unexpected DOCTYPE name. After an own error the tree
// stays as it was and every later event is ignored.
//
// An exception thrown while a node is built drops that node, as it always
// did, but the parse is no longer silent about it: the first such failure
// is kept (see getDamage), so the host can tell the tree is incomplete.
#ifndef XP_PARSER_H
#define XP_PARSER_H

#include <cstdint>
#include <string>
#include <vector>

#include "XMLDocumentHandler.h"
#include "XMLTokenizerMemory.h"
#include "XPNameCache.h"
#include "XPSharedTexts.h"
#include "XPString.h"

class XMLCallbackRecord;
class XMLEncoding;
class XPCharacterData;
class XPDocument;
class XPElementFactory;
class XPNamedNodeMap;
class XPHashtable;
class XPNamespace;
class XPNamespaceCollection;
class XPNode;

enum XPParserError : int32_t {
    // Memory ran out making or filling an element (reported with the
    // tokenizer's own out-of-memory code).
    kParserErrorNoElement = 1,
    kParserErrorUnboundPrefix = 2,
    kParserErrorUnexpectedDocType = 23,
    // Past the limits a host sets (setLimits); numbered apart from the
    // tokenizer's codes.
    kParserErrorDocumentTooLarge = 100,
    kParserErrorTooManyElements = 101,
    // The first of the codes a document raises itself (stopWithError).
    kParserErrorDocumentsOwn = 200
};

// The first event whose handling threw: the tree lacks what it would have
// built. `domCode` is the DOM exception's code, 0 for any other exception.
struct XPParserDamage {
    bool damaged;
    int32_t domCode;
    int32_t line;
    int32_t column;
};

class XPParser : public XMLDocumentHandler {
public:
    // An empty encoding name lets the document's own declaration decide.
    // Throws XMLParserException when the tokenizer cannot be made.
    XPParser(XPDocument* document, const XPString& encoding);
    XPParser(const XPParser&) = delete;
    XPParser& operator=(const XPParser&) = delete;
    ~XPParser() override;

    void startElement(const char* prefix, const char* name, const char** attributes) override;
    void endElement(const char* prefix, const char* name) override;
    void characterData(const char* data, int count) override;
    void startCDATASection() override;
    void endCDATASection() override;
    void processingInstruction(const char* target, const char* data) override;
    void comment(const char* text) override;
    void internalEntity(const char* name, const char* value, int count) override;
    void startNamespace(const char* prefix, const char* uri) override;
    void endNamespace(const char* prefix) override;
    void docTypeName(const char* name) override;
    void docTypePublicID(const char* publicId) override;
    void docTypeSystemID(const char* systemId) override;
    void extErrorParm(int parameter, const char* text) override;
    void xmlDecl(const char* version, const char* encoding, int standalone) override;
    XMLEncoding* unknownEncodingHandler(const char* name) override;

    // Closes every open element, innermost first, so that factories see
    // the end of each; stops at the first current node that is not an
    // element.
    virtual void abortParse();
    // The document refuses itself while it is parsed (a node it builds
    // passes one of its own limits): the parse stops where it is, with the
    // code as its own error. Codes from kParserErrorDocumentsOwn on are the
    // document's, which words their messages. Nothing once an error is set.
    void stopWithError(int32_t code);
    virtual int32_t getErrorCode() const;
    virtual int32_t getErrorLineNumber() const;
    virtual int32_t getErrorColumnNumber() const;
    virtual int32_t getErrorByteIndex() const;
    virtual int32_t getExtErrorCode() const;

    // True while the bytes so far are well-formed and no own error is set.
    bool parse(const char* bytes, int32_t length, bool isFinal);
    // The tokenizer's own input buffer: fill it, then parseBuffer.
    void* getBuffer(int32_t size);
    bool parseBuffer(int32_t length, bool isFinal);

    void setExpectedDocTypeName(const XPString& name) { m_expectedDocTypeName = name; }
    // The most bytes (after any decompression) and elements a document may
    // bring; 0 for no limit. Past either the parse stops with its own error,
    // so that a small compressed file cannot fill memory.
    void setLimits(uint64_t maxBytes, uint64_t maxElements)
    {
        m_maxBytes = maxBytes;
        m_maxElements = maxElements;
        m_tokenizerMemory.setLimit(maxBytes);
    }
    // Where parsed nodes go (a fragment, say) instead of the document.
    void setCurrentNode(XPNode* node) { m_currentNode = node; }
    XPNode* getCurrentNode() const { return m_currentNode; }
    XPNamespaceCollection* getAppliedNamespaces() const { return m_appliedNamespaces; }
    int32_t getNamespaceTypeFromPrefix(const XPString& prefix) const;

    // Transcoders, by encoding name (case-insensitive); a transcoder that
    // is replaced is deleted.
    void setTranscoder(const char* encoding, XMLEncoding* transcoder);
    XMLEncoding* getTranscoder(const char* encoding) const;

    const XPParserDamage& getDamage() const;

    // The localised-string key and default text of an error code, for the
    // document's error message; empty for 0 only (a code the table does
    // not know still says the parser stopped).
    static const char* errorMessageKey(int32_t code);

private:
    void setAbortParsingError(int32_t code);
    void setAbortParsingError(int32_t code, int32_t line, int32_t column, int32_t byteIndex);
    // Points the parse at the document when no node was chosen; false when
    // a parse cannot go on (no document, an error set, a finished tree).
    bool readyToParse();
    bool finishParse(bool libraryResult, bool isFinal);
    void releaseTokenizer();
    // False, with the own error set, when `length` more bytes pass the limit.
    bool admitBytes(int32_t length);
    int32_t tokenizerLine() const;
    int32_t tokenizerColumn() const;
    int32_t tokenizerByteIndex() const;
    const XPNamespace* declarationForPrefix(const char* prefix) const;
    const XPNamespace* elementNamespace(const char* prefix);
    // The factory of an end tag when its start tag's is not known.
    XPElementFactory* endTagFactory(const char* prefix, const char*& name);
    // What the attributes of a start tag added so far allow the next one
    // without a namespace: the tokenizer rejects a tag that repeats a name,
    // so it is new and may go straight into the map while no record is in
    // a namespace, or while none can be found by its name (a record in a
    // namespace of its own cannot; one named ":x" can be found by "x").
    struct TagAttributes {
        bool noPrefixed = true;
        // Checked from the first prefixed attribute on.
        bool noColonNames = true;
    };
    // An attribute whose name is not known by its address yet (see
    // XPNameCache::unprefixedAt).
    void addAttribute(XPNamedNodeMap* map, const char* qualified, const char* value,
                      TagAttributes& tag);
    void addUnprefixedAttribute(XPNamedNodeMap* map, const XPNameCache::Name& name,
                                const char* value, TagAttributes& tag);
    // What a prefixed attribute name stands for, as the map is given it.
    struct PrefixedName {
        const char* address = nullptr;
        std::string text;
        uint32_t appliedGeneration = 0;
        uint32_t catalogGeneration = 0;
        XPNameCache::Name localName{XPString(), 0};
        XPString qualifiedName;
        XPString prefix;
        const XPNamespace* record = nullptr;
    };
    // `qualified` as written or as "URI:local" (`colon` ends its prefix);
    // null when the prefix is bound to nothing.
    const PrefixedName* prefixedName(const char* qualified, const char* colon);
    void addOwnDeclarations(XPNamedNodeMap* map);
    void appendToCurrent(XPNode* node);

    char* m_encoding;
    XMLCallbackRecord* m_record;
    XPDocument* m_document;
    XPNode* m_currentNode;
    XPCharacterData* m_pendingText;
    int32_t m_ownError;
    XPString m_expectedDocTypeName;
    int32_t m_savedLine;
    int32_t m_savedColumn;
    int32_t m_savedByteIndex;
    XPNamespaceCollection* m_appliedNamespaces;
    XPHashtable* m_transcoders;
    // Expanded entity text kept so far: declarations past the bound are
    // dropped, so a short document cannot fill memory with copies.
    uint64_t m_entityTextBytes;
    // The limits and what the document has brought so far.
    uint64_t m_maxBytes = 0;
    // What the tokenizer and its feed hold, within the byte limit too.
    XMLTokenizerMemory m_tokenizerMemory;
    uint64_t m_maxElements = 0;
    uint64_t m_bytesParsed = 0;
    uint64_t m_elementCount = 0;
    // Scratch list of the current start tag's own declarations.
    std::vector<XPNamespace*> m_ownDeclarations;
    // Element and attribute names as shared strings, and short attribute
    // values. The table stays small (512 slots): a larger one shares more
    // coordinates but is slower on large documents, where looking a value
    // up then misses the cache far more often than it saves a block.
    XPNameCache m_names;
    XPSharedTexts<512, 32> m_values;
    std::string m_nameScratch;
    // The prefixed attribute names met last, by the address they came at.
    static constexpr unsigned kPrefixedNameBits = 3;
    PrefixedName m_prefixedNames[1u << kPrefixedNameBits];
    // The factory of each open element, so that its end tag reaches it
    // without a second look-up (null: not known, look it up).
    std::vector<XPElementFactory*> m_openFactories;
    // The namespace of unprefixed element names, known while no
    // declaration comes or goes.
    const XPNamespace* m_defaultElementNamespace;
    bool m_defaultElementNamespaceKnown;
    // The record of attributes without a namespace, and the generation of
    // the document's catalogue it was found in.
    const XPNamespace* m_anonymousRecord;
    uint32_t m_anonymousGeneration;
    bool m_anonymousKnown;
    // The prefix of an element without one: the shared empty string, kept
    // here so a start tag does not ask for it each time.
    const XPString m_noPrefix;
};

#endif // XP_PARSER_H
