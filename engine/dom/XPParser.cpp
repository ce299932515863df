/*
 * Turns the tokenizer's callbacks into a document tree. Bytes enter through parse, or through
 * getBuffer and parseBuffer, pass the feed of the callback record and come back as calls such as
 * startElement and characterData, which insert nodes under m_currentNode. That pointer, the
 * pending text node and the stack of open factories move together, so start and end calls must
 * pair up. An error kept in m_ownError silences the content callbacks and takes precedence over
 * the tokenizer's own code. Namespace declarations must be applied before the start tag that
 * carries them. A successful final parse frees the tokenizer, after which saved positions answer.
 */
#include "XPParser.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "LargeBlocks.h"
#include "XMLCallbackRecord.h"
#include "XMLEncoding.h"
#include "XMLTokenizerMemory.h"
#include "XPCharacterData.h"
#include "XPComment.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPDocumentType.h"
#include "XPElement.h"
#include "XPElementFactory.h"
#include "XPEntity.h"
#include "XPHashtable.h"
#include "XPNamedNodeMap.h"
#include "XPNamespace.h"
#include "XPProcessingInstruction.h"
#include "XPStringUtils.h"
#include "XPText.h"

XMLDocumentHandler::~XMLDocumentHandler() = default;
XMLEncoding::~XMLEncoding() = default;

namespace {

// The caller owns the array and frees it with delete[]. Empty text gives null, which
// XML_ParserCreate_MM takes as no override, so that the document's own declaration or byte order
// mark decides the encoding.
char* copyOrNull(const XPString& text)
{
    if (text.empty())
        return nullptr;
    char* copy = new char[text.length() + 1];
    std::memcpy(copy, text.c_str(), text.length() + 1);
    return copy;
}

// Null gives an empty string. The cast to unsigned char is needed because std::toupper is
// undefined for negative values, which a plain char above 127 may be.
std::string upperCase(const char* text)
{
    std::string result(text ? text : "");
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Keeps absent apart from empty: a null pointer becomes a null string.
XPString text(const char* value)
{
    return value ? XPString(value) : XPString();
}

bool isEmpty(const char* value)
{
    return !value || !*value;
}

// Each declaration's expansion is bounded on its own, but every entity may
// refer to the largest one before it: without a bound for the whole
// document, a few kilobytes of declarations would keep gigabytes of text.
constexpr uint64_t kMaxEntityTextBytes = 16u << 20;
// What an expansion that ran out of room is taken to have cost: the most
// one expansion may insert.
constexpr uint64_t kFailedExpansionCost = 4u << 20;

} // namespace

XPParser::XPParser(XPDocument* document, const XPString& encoding)
    : m_encoding(copyOrNull(encoding))
    , m_record(nullptr)
    , m_document(document)
    , m_currentNode(nullptr)
    , m_pendingText(nullptr)
    , m_ownError(0)
    , m_savedLine(0)
    , m_savedColumn(0)
    , m_savedByteIndex(0)
    , m_appliedNamespaces(nullptr)
    , m_transcoders(nullptr)
    , m_entityTextBytes(0)
    , m_defaultElementNamespace(nullptr)
    , m_defaultElementNamespaceKnown(false)
    , m_anonymousRecord(nullptr)
    , m_anonymousGeneration(0)
    , m_anonymousKnown(false)
    , m_noPrefix(XPString::emptyNonNullXPString())
{
    // No destructor runs for a constructor that throws: each part is held
    // until the last allocation is done.
    std::unique_ptr<char[]> encodingCopy(m_encoding);
    // The allocation suite is made of plain functions without a context argument, so the scope is
    // what ties this parser's allocations to m_tokenizerMemory. Declared before the parser
    // pointer, it is still in force if a later step throws and the parser has to be freed.
    XMLTokenizerMemory::Scope scope(m_tokenizerMemory);
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate_MM(m_encoding, &XMLTokenizerMemory::suite, nullptr), &XML_ParserFree);
    if (!parser)
        throw XMLParserException();
    std::unique_ptr<XMLCallbackRecord> record(new XMLCallbackRecord(parser.get(), this));
    m_appliedNamespaces = new XPNamespaceCollection();
    m_record = record.release();
    m_record->install(this);
    m_record->feed.setMemory(&m_tokenizerMemory);
    // From here on the destructor owns the parser, through the record, and the encoding copy;
    // without the two releases both would be freed at the end of this constructor.
    parser.release();
    encodingCopy.release();
}

// After a complete parse the record's parser is already null, which XML_ParserFree accepts. The
// parser pointer lives in the record, so the parser has to be freed before the record is deleted.
XPParser::~XPParser()
{
    delete[] m_encoding;
    XML_ParserFree(m_record->parser);
    delete m_record;
    delete m_appliedNamespaces;
    if (m_transcoders) {
        // The table holds untyped pointers, so the transcoders must be cast back to their type for
        // the right destructor to run.
        for (unsigned long slot = 0; slot < m_transcoders->getSize(); ++slot)
            delete static_cast<XMLEncoding*>(m_transcoders->remove(slot));
        delete m_transcoders;
    }
}

// --- Parsing ---------------------------------------------------------------

bool XPParser::readyToParse()
{
    // A null parser means that the document was already parsed to its end. An earlier error,
    // whether own or the tokenizer's, bars further input for good.
    if (!m_document || !m_record->parser || getErrorCode() != 0)
        return false;
    // Without a position yet, parsing starts at the document node, but only if the document has no
    // root element, as the parsed one would otherwise become a second root.
    if (!m_currentNode) {
        if (m_document->getXPDocumentElement())
            return false;
        m_currentNode = m_document;
    }
    return true;
}

// Counts input against m_maxBytes, where 0 means no limit. The check comes before tokenizing, so a
// block that crosses the limit is dropped whole: with a limit of 100 and 90 bytes counted, a block
// of 20 makes 110 and fails. Callers reject negative lengths first, because the cast to unsigned
// would wrap them.
bool XPParser::admitBytes(int32_t length)
{
    m_bytesParsed += static_cast<uint64_t>(length);
    if (m_maxBytes == 0 || m_bytesParsed <= m_maxBytes)
        return true;
    setAbortParsingError(kParserErrorDocumentTooLarge);
    return false;
}

bool XPParser::parse(const char* bytes, int32_t length, bool isFinal)
{
    // admitBytes stands last because it changes the running count: a call refused for another
    // reason costs nothing.
    if (!readyToParse() || length < 0 || (!bytes && length > 0) || !admitBytes(length))
        return false;
    XMLTokenizerMemory::Scope scope(m_tokenizerMemory);
    return finishParse(m_record->feed.parse(bytes, static_cast<size_t>(length), isFinal), isFinal);
}

// First half of the path without a copy: the caller fills the returned memory and then passes the
// number of bytes written to parseBuffer. Null comes back once the parser has been released or
// when the memory cannot be had; if the size limit refused the request, that is recorded as a
// document that is too large.
void* XPParser::getBuffer(int32_t size)
{
    if (!m_record->parser)
        return nullptr;
    XMLTokenizerMemory::Scope scope(m_tokenizerMemory);
    void* buffer = m_record->feed.getBuffer(size);
    if (!buffer && m_tokenizerMemory.refused() && m_ownError == 0)
        setAbortParsingError(kParserErrorDocumentTooLarge);
    return buffer;
}

bool XPParser::parseBuffer(int32_t length, bool isFinal)
{
    // The bytes are counted here and not in getBuffer, since only now is it known how many of them
    // were filled in.
    if (!readyToParse() || length < 0 || !admitBytes(length))
        return false;
    XMLTokenizerMemory::Scope scope(m_tokenizerMemory);
    return finishParse(m_record->feed.parseBuffer(length, isFinal), isFinal);
}

bool XPParser::finishParse(bool libraryResult, bool isFinal)
{
    // The tokenizer reports a request refused for the size limit as
    // memory running out: the document is what is too large.
    if (!libraryResult && m_ownError == 0 && m_tokenizerMemory.refused())
        setAbortParsingError(kParserErrorDocumentTooLarge);
    // A callback can set an own error without stopping the tokenizer, an unbound prefix for
    // example, so the library's success alone does not mean that the document was accepted.
    const bool parsed = m_ownError == 0 && libraryResult;
    if (parsed && isFinal)
        releaseTokenizer();
    return parsed;
}

// A document parsed to its end needs nothing more of the tokenizer, whose
// buffers hold the longest token again (a long comment twice over): they go
// now rather than with the document. Where the input ended still answers.
void XPParser::releaseTokenizer()
{
    // The positions must be read while the parser still exists; once its pointer is null, the
    // three tokenizer getters return these saved values.
    m_savedLine = tokenizerLine();
    m_savedColumn = tokenizerColumn();
    m_savedByteIndex = tokenizerByteIndex();
    // The feed lets go while the parser still exists. Clearing the pointer afterwards makes
    // readyToParse refuse more input and keeps the destructor from freeing the parser a second
    // time.
    m_record->feed.detach();
    XML_ParserFree(m_record->parser);
    m_record->parser = nullptr;
}

// Records the error at the tokenizer's current position but does not stop the tokenizer: it runs
// on to the end of its block unless the caller stops it too, and the callbacks in between return
// early because m_ownError is set.
void XPParser::setAbortParsingError(int32_t code)
{
    setAbortParsingError(code, tokenizerLine(), tokenizerColumn(), tokenizerByteIndex());
}

// Overwrites an error set before, so the last one set is the one reported. A caller that wants to
// keep the first must check beforehand, as stopWithError does.
void XPParser::setAbortParsingError(int32_t code, int32_t line, int32_t column, int32_t byteIndex)
{
    m_ownError = code;
    m_savedLine = line;
    m_savedColumn = column;
    m_savedByteIndex = byteIndex;
}

// Keeps the first error, own or the tokenizer's. XML_FALSE makes the stop final instead of a
// suspension that could be resumed. The tokenizer then reports an aborted parse, but getErrorCode
// still returns the code given here, because an own error is looked at first.
void XPParser::stopWithError(int32_t code)
{
    if (getErrorCode() != 0)
        return;
    setAbortParsingError(code);
    // The rest of the block would only be tokenized to be dropped.
    if (m_record->parser)
        XML_StopParser(m_record->parser, XML_FALSE);
}

// Closes the open elements from the innermost outwards, calling endElement as if each end tag had
// arrived, so that the factories can finish a partial tree. With a child open inside a root, the
// child is closed first, then the root, and the loop ends at the document node, which is not an
// element. After an own error the same walk happens without calling the factories.
void XPParser::abortParse()
{
    // Bytes the feed kept back had been handed over by the caller: they
    // count as parsed before the open elements are closed.
    if (m_record->parser && m_record->feed.heldBytes() != 0 && getErrorCode() == 0) {
        XMLTokenizerMemory::Scope scope(m_tokenizerMemory);
        m_record->feed.flush();
    }
    while (m_currentNode && m_currentNode->getXPNodeType() == ELEMENT_NODE) {
        XPNode* element = m_currentNode;
        const XPString prefix = element->getPrefix();
        // The name an end tag brings: the local part, as the start tag gave
        // it, so that a prefixed element's end reaches its own factory.
        XPString name = element->getLocalName();
        if (name.isNull())
            name = element->getNodeName();
        endElement(prefix.isNull() ? nullptr : prefix.c_str(), name.c_str());
        if (m_currentNode == element)
            break;  // cannot happen, but never loop on one node
    }
}

// --- Errors ----------------------------------------------------------------

// An own error keeps the position it was set at; otherwise the tokenizer's
// current state answers.

int32_t XPParser::tokenizerLine() const
{
    if (!m_record->parser)
        return m_savedLine;
    return static_cast<int32_t>(XML_GetCurrentLineNumber(m_record->parser));
}

int32_t XPParser::tokenizerColumn() const
{
    if (!m_record->parser)
        return m_savedColumn;
    return static_cast<int32_t>(XML_GetCurrentColumnNumber(m_record->parser));
}

int32_t XPParser::tokenizerByteIndex() const
{
    if (!m_record->parser)
        return m_savedByteIndex;
    return static_cast<int32_t>(XML_GetCurrentByteIndex(m_record->parser));
}

// The own error hides the tokenizer's. Once the parser has been released, m_ownError is all that
// is left to ask.
int32_t XPParser::getErrorCode() const
{
    if (m_ownError || !m_record->parser)
        return m_ownError;
    return static_cast<int32_t>(XML_GetErrorCode(m_record->parser));
}

// The saved fields serve two cases: with an own error they hold the place it was set at, and after
// a complete parse the place where the input ended, which tokenizerLine then returns. The column
// and byte index getters work the same way.
int32_t XPParser::getErrorLineNumber() const
{
    return m_ownError ? m_savedLine : tokenizerLine();
}

int32_t XPParser::getErrorColumnNumber() const
{
    return m_ownError ? m_savedColumn : tokenizerColumn();
}

int32_t XPParser::getErrorByteIndex() const
{
    return m_ownError ? m_savedByteIndex : tokenizerByteIndex();
}

// Own codes are shifted by 1000, so an own code of 3 is reported as 1003. An error of the
// tokenizer gives 0 here and has to be read through getErrorCode.
int32_t XPParser::getExtErrorCode() const
{
    // The distribution's library has no extended error code of its own.
    return m_ownError ? m_ownError + 1000 : 0;
}

const XPParserDamage& XPParser::getDamage() const
{
    return m_record->damage;
}

// The table is indexed by error code, so an entry added in the middle would shift the messages
// after it: code 7, a mismatched tag in the tokenizer's numbering, must stay at index 7. Each
// entry joins a resource key and, after the equals sign, its English text. Zero and negative codes
// give an empty string, and codes past the table a general message.
const char* XPParser::errorMessageKey(int32_t code)
{
    static const char* const kKeys[] = {
        "",
        "$$$/Error/XML_ERROR_NO_MEMORY=out of memory",
        "$$$/Error/XML_ERROR_SYNTAX=syntax error",
        "$$$/Error/XML_ERROR_NO_ELEMENTS=no element found",
        "$$$/Error/XML_ERROR_INVALID_TOKEN=not well-formed",
        "$$$/Error/XML_ERROR_UNCLOSED_TOKEN=unclosed token",
        "$$$/Error/XML_ERROR_PARTIAL_CHAR=partial character",
        "$$$/Error/XML_ERROR_TAG_MISMATCH=mismatched tag",
        "$$$/Error/XML_ERROR_DUPLICATE_ATTRIBUTE=duplicate attribute",
        "$$$/Error/XML_ERROR_JUNK_AFTER_DOC_ELEMENT=junk after document element",
        "$$$/Error/XML_ERROR_PARAM_ENTITY_REF=illegal parameter entity reference",
        "$$$/Error/XML_ERROR_UNDEFINED_ENTITY=undefined entity",
        "$$$/Error/XML_ERROR_RECURSIVE_ENTITY_REF=recursive entity reference",
        "$$$/Error/XML_ERROR_ASYNC_ENTITY=asynchronous entity",
        "$$$/Error/XML_ERROR_BAD_CHAR_REF=reference to invalid character number",
        "$$$/Error/XML_ERROR_BINARY_ENTITY_REF=reference to binary entity",
        "$$$/Error/XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF=reference to external entity in attribute",
        "$$$/Error/XML_ERROR_MISPLACED_XML_PI=xml processing instruction not at start of external entity",
        "$$$/Error/XML_ERROR_UNKNOWN_ENCODING=unknown encoding",
        "$$$/Error/XML_ERROR_INCORRECT_ENCODING=encoding specified in XML declaration is incorrect",
        "$$$/Error/XML_ERROR_UNCLOSED_CDATA_SECTION=unclosed CDATA section",
        "$$$/Error/XML_ERROR_EXTERNAL_ENTITY_HANDLING=error in processing external entity reference",
        "$$$/Error/XML_ERROR_NOT_STANDALONE=document is not standalone",
        "$$$/Error/XML_ERROR_UNEXPECTED_DOCTYPE_NAME=DOCTYPE name doesn't match root element name.  No image drawn.",
        // The tokenizer's later codes: a message without its reason names
        // nothing the user can act on.
        "$$$/Error/XML_ERROR_ENTITY_DECLARED_IN_PE=entity declared in parameter entity",
        "$$$/Error/XML_ERROR_FEATURE_REQUIRES_XML_DTD=requested feature requires DTD support",
        "$$$/Error/XML_ERROR_CANT_CHANGE_FEATURE_ONCE_PARSING=cannot change setting once parsing has begun",
        "$$$/Error/XML_ERROR_UNBOUND_PREFIX=unbound prefix",
        "$$$/Error/XML_ERROR_UNDECLARING_PREFIX=must not undeclare prefix",
        "$$$/Error/XML_ERROR_INCOMPLETE_PE=incomplete markup in parameter entity",
        "$$$/Error/XML_ERROR_XML_DECL=XML declaration not well-formed",
        "$$$/Error/XML_ERROR_TEXT_DECL=text declaration not well-formed",
        "$$$/Error/XML_ERROR_PUBLICID=illegal character(s) in public id",
        "$$$/Error/XML_ERROR_SUSPENDED=parser suspended",
        "$$$/Error/XML_ERROR_NOT_SUSPENDED=parser not suspended",
        "$$$/Error/XML_ERROR_ABORTED=parsing aborted",
        "$$$/Error/XML_ERROR_FINISHED=parsing finished",
        "$$$/Error/XML_ERROR_SUSPEND_PE=cannot suspend in external parameter entity",
        "$$$/Error/XML_ERROR_RESERVED_PREFIX_XML=reserved prefix (xml) must not be undeclared or bound to another namespace name",
        "$$$/Error/XML_ERROR_RESERVED_PREFIX_XMLNS=reserved prefix (xmlns) must not be declared or undeclared",
        "$$$/Error/XML_ERROR_RESERVED_NAMESPACE_URI=prefix must not be bound to one of the reserved namespace names",
        "$$$/Error/XML_ERROR_INVALID_ARGUMENT=invalid argument",
        "$$$/Error/XML_ERROR_NO_BUFFER=no parse buffer",
        "$$$/Error/XML_ERROR_AMPLIFICATION_LIMIT_BREACH=the entities expand too far (limit on input amplification breached)",
    };
    // Checks the number of entries only, not their order: two swapped keys would still compile.
    static_assert(sizeof kKeys / sizeof kKeys[0] == XML_ERROR_AMPLIFICATION_LIMIT_BREACH + 1,
                  "one key per code of the tokenizer");
    if (code <= 0)
        return "";
    // The two limit codes are tested before the table bound, so they get their own text even where
    // their numbers lie past the table.
    if (code == kParserErrorDocumentTooLarge)
        return "$$$/Error/XML_ERROR_DOCUMENT_TOO_LARGE=the document is larger than the size limit";
    if (code == kParserErrorTooManyElements)
        return "$$$/Error/XML_ERROR_TOO_MANY_ELEMENTS=the document has more elements than the limit";
    if (code >= static_cast<int32_t>(sizeof kKeys / sizeof kKeys[0]))
        return "$$$/Error/XML_ERROR_OTHER=the XML parser stopped";
    return kKeys[code];
}

// --- Namespaces ------------------------------------------------------------

const XPNamespace* XPParser::declarationForPrefix(const char* prefix) const
{
    // The default namespace is declared with the empty prefix.
    return m_appliedNamespaces->findByPrefix(isEmpty(prefix) ? XPString::emptyNonNullXPString()
                                                             : XPString(prefix));
}

// Works in two lookups: the prefix finds a declaration in scope, and its URI finds the document's
// own record in the catalog. Null means that one of the two is missing, and callers then try their
// fallbacks. The answer for unprefixed names is cached until startNamespace or endNamespace clears
// the flag; the flag is separate from the pointer because null is an answer worth caching too.
const XPNamespace* XPParser::elementNamespace(const char* prefix)
{
    const bool unprefixed = isEmpty(prefix);
    if (unprefixed && m_defaultElementNamespaceKnown)
        return m_defaultElementNamespace;
    const XPNamespace* declaration = declarationForPrefix(prefix);
    const XPNamespace* record
        = declaration ? m_document->getNamespaceCatalog()->find(declaration->getURI()) : nullptr;
    if (unprefixed) {
        m_defaultElementNamespace = record;
        m_defaultElementNamespaceKnown = true;
    }
    return record;
}

// A declaration in scope wins over the built-in meaning of xlink and xml, which counts only while
// the prefix is undeclared. The prefix must match exactly, including its case.
int32_t XPParser::getNamespaceTypeFromPrefix(const XPString& prefix) const
{
    if (const XPNamespace* declaration = m_appliedNamespaces->findByPrefix(prefix))
        return declaration->getType();
    if (prefix.compare("xlink") == 0)
        return kNamespaceTypeXLink;
    if (prefix.compare("xml") == 0)
        return kNamespaceTypeXML;
    return kNamespaceTypeUnbound;
}

// Enters the declaration in two places: the applied list, which follows the open elements and
// shrinks in endNamespace, and the document's catalog, which this parser does not shrink at the
// end of a scope. The type and version of the catalog's record are then copied to the applied
// declaration, so that both classify the URI alike. A null prefix, the default namespace, and a
// null URI are stored as empty strings.
void XPParser::startNamespace(const char* prefix, const char* uri)
{
    if (m_ownError || !m_document)
        return;
    m_defaultElementNamespaceKnown = false;
    const XPString prefixText = prefix ? XPString(prefix) : XPString::emptyNonNullXPString();
    const XPString uriText = uri ? XPString(uri) : XPString::emptyNonNullXPString();
    XPNamespace* declaration = m_appliedNamespaces->addUnfamiliarNamespace(prefixText, uriText, false);
    XPNamespace* record
        = m_document->getNamespaceCatalog()->addUnfamiliarNamespace(prefixText, uriText, true);
    if (declaration && record)
        m_appliedNamespaces->retype(declaration, record->getType(), record->getVersion());
}

// The prefix is ignored: the newest declaration, at the head of the list, is the one released. The
// calls must therefore mirror those of startNamespace one for one.
void XPParser::endNamespace(const char*)
{
    if (m_ownError)
        return;
    m_defaultElementNamespaceKnown = false;
    m_appliedNamespaces->releaseFirstNamespace();
}

// --- Elements ----------------------------------------------------------------

void XPParser::appendToCurrent(XPNode* node)
{
    // A null node is ignored, so callers can pass on what a factory made without testing it.
    // Inserting before null appends at the end.
    if (node && m_currentNode)
        m_currentNode->insertXPBefore(node, nullptr);
}

void XPParser::addAttribute(XPNamedNodeMap* map, const char* qualified, const char* value,
                            TagAttributes& tag)
{
    // The last colon splits the name, because the part before it may be a namespace URI with
    // colons of its own: urn:x:name gives the qualifier urn:x and the local name "name". A name
    // without a colon, or with a single leading one such as ":x", counts as unprefixed.
    const char* colon = std::strrchr(qualified, ':');
    if (colon == qualified || !colon) {
        addUnprefixedAttribute(map, m_names.rememberUnprefixed(qualified), value, tag);
        return;
    }
    const PrefixedName* resolved = prefixedName(qualified, colon);
    if (!resolved) {
        setAbortParsingError(kParserErrorUnboundPrefix);
        return;
    }
    const XPString valueText = m_values.get(value, std::strlen(value));
    if (tag.noPrefixed) {
        // From here on attributes without a namespace would be searched
        // for: one named ":x" before this one would be found by "x".
        tag.noPrefixed = false;
        // This scan runs once per tag, at its first prefixed attribute, because
        // addUnprefixedAttribute does not watch for leading colons before that point. It ends at
        // the first such name it meets.
        for (int32_t i = 0; i < map->getPairCount() && tag.noColonNames; ++i)
            tag.noColonNames = map->getPair(i).m_name.c_str()[0] != ':';
    }
    // A record in a namespace of its own is never found by an attribute
    // without one; any other might be.
    const ENamespaceType type
        = resolved->record ? resolved->record->getType() : kNamespaceTypeAnonymous;
    if (type == kNamespaceTypeAnonymous || type == kNamespaceTypeUnbound)
        tag.noColonNames = false;
    if (resolved->record) {
        map->setParsedValue(resolved->record, resolved->qualifiedName, resolved->localName.text,
                            resolved->localName.atom, valueText);
    } else {
        map->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, resolved->qualifiedName,
                                   resolved->prefix.empty() ? XPString::emptyNonNullXPString()
                                                            : resolved->prefix,
                                   resolved->localName.text, valueText);
    }
}

// Resolves the qualifier of an attribute name to a prefix, a catalog record and interned names, or
// returns null if the qualifier has no meaning in this scope. The result points into a cache slot
// that a later name may overwrite, so it must not be kept across calls.
const XPParser::PrefixedName* XPParser::prefixedName(const char* qualified, const char* colon)
{
    // What a prefixed name stands for changes only with the declarations
    // in scope and the document's namespace records: while neither has
    // changed, the same text at the same address means the same.
    XPNamespaceCollection* catalog = m_document->getNamespaceCatalog();
    // The address picks the slot. The two generation counters notice changed declarations or
    // catalog records, and the text comparison catches a different name that the tokenizer has
    // placed at the same address.
    PrefixedName& known = m_prefixedNames[XPHashIndex::addressSlot(qualified, kPrefixedNameBits)];
    if (known.address == qualified && known.appliedGeneration == m_appliedNamespaces->getGeneration()
        && known.catalogGeneration == catalog->getGeneration()
        && std::strcmp(known.text.c_str(), qualified) == 0)
        return &known;

    const XPString qualifier(qualified, static_cast<XPString::size_type>(colon - qualified));
    const XPNamespace* attributeRecord = nullptr;
    XPString attributePrefix;
    // A prefixed declaration of the URI wins: the default namespace never
    // applies to attributes.
    if (const XPNamespace* declaration = m_appliedNamespaces->findPrefixedFirst(qualifier)) {
        // Turns the URI back into a written prefix: if p is declared for urn:x, then urn:x:name
        // ends up with the prefix p and the qualified name p:name.
        attributePrefix = declaration->getPrefix();
        attributeRecord = catalog->find(qualifier);
    } else if (qualifier.compare("xlink") == 0) {
        attributePrefix = qualifier;
        attributeRecord = catalog->find(kNamespaceTypeXLink, 0);
    } else if (qualifier.compare("xml") == 0) {
        attributePrefix = qualifier;
        attributeRecord = catalog->find(kNamespaceTypeXML, 0);
    } else if (qualifier.compare(kXMLNamespaceURI) == 0) {
        attributePrefix = XPString("xml");
        attributeRecord = catalog->find(kNamespaceTypeXML, 0);
    } else {
        return nullptr;
    }
    known.address = nullptr;  // a half-filled entry must not answer if a step throws
    known.localName = m_names.internTerminated(colon + 1);
    // The prefix is empty when the declaration found is a default one; the qualified name is then
    // the local name alone, without a colon in front.
    if (attributePrefix.empty()) {
        known.qualifiedName = known.localName.text;
    } else {
        m_nameScratch.assign(attributePrefix.c_str(), attributePrefix.length());
        m_nameScratch += ':';
        m_nameScratch.append(known.localName.text.c_str(), known.localName.text.length());
        known.qualifiedName = m_names.intern(m_nameScratch.data(), m_nameScratch.size()).text;
    }
    known.prefix = attributePrefix;
    known.record = attributeRecord;
    known.text.assign(qualified);
    known.address = qualified;
    known.appliedGeneration = m_appliedNamespaces->getGeneration();
    known.catalogGeneration = catalog->getGeneration();
    return &known;
}

// Picks the cheapest insertion that cannot create a duplicate. Take a tag with a, p:b and c: a is
// appended without a search; c is still appended if the record of p has a namespace type of its
// own, but goes through the searching setParsedValue if that record is anonymous or unbound.
// Without an anonymous record in the catalog, the general call by type is used.
void XPParser::addUnprefixedAttribute(XPNamedNodeMap* map, const XPNameCache::Name& name,
                                      const char* value, TagAttributes& tag)
{
    XPNamespaceCollection* catalog = m_document->getNamespaceCatalog();
    // The record is looked up again only when the catalog's generation has changed. The separate
    // flag is needed because a null record is also a valid remembered answer.
    if (!m_anonymousKnown || m_anonymousGeneration != catalog->getGeneration()) {
        m_anonymousRecord = catalog->find(kNamespaceTypeAnonymous, 1);
        m_anonymousGeneration = catalog->getGeneration();
        m_anonymousKnown = true;
    }
    XPString valueText = m_values.get(value, std::strlen(value));
    if (m_anonymousRecord && tag.noPrefixed) {
        // The tokenizer rejects a start tag that repeats a name: among
        // attributes without a namespace this one is new.
        map->appendParsedValue(m_anonymousRecord, name.text, name.atom, std::move(valueText));
    } else if (m_anonymousRecord && tag.noColonNames) {
        // New as well, and no record in a namespace can have its name.
        if (name.text.c_str()[0] == ':')
            tag.noColonNames = false;
        map->appendParsedValue(m_anonymousRecord, name.text, name.atom, std::move(valueText));
    } else if (m_anonymousRecord) {
        map->setParsedValue(m_anonymousRecord, name.text, name.text, name.atom, valueText);
    } else {
        // Once an attribute has gone in by this route, the later ones of the same tag no longer
        // take the append shortcuts.
        tag.noPrefixed = false;
        tag.noColonNames = false;
        map->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, name.text,
                                   XPString::emptyNonNullXPString(), name.text, valueText);
    }
}

void XPParser::addOwnDeclarations(XPNamedNodeMap* map)
{
    // This element's own declarations become its attributes, in the order
    // they were written: the applied list holds them newest first.
    const XPNamespace* newest = m_appliedNamespaces->getFirstNamespace();
    // Declarations of enclosing elements were marked as emitted at their own start tags, so the
    // unmarked ones at the head of the list belong to this tag. If the head is marked, the tag
    // declares nothing.
    if (!newest || newest->isEmitted())
        return;
    const XPNamespace* xmlns = m_document->getNamespaceCatalog()->find(kNamespaceTypeXMLNS, 0);
    const ENamespaceVersion xmlnsVersion = xmlns ? xmlns->getVersion() : 1;
    m_ownDeclarations.clear();
    for (XPNamespace* declaration = m_appliedNamespaces->getFirstNamespace();
         declaration && !declaration->isEmitted(); declaration = declaration->getNext())
        m_ownDeclarations.push_back(declaration);
    // If a tag declares the default namespace and then p, the vector holds p first; walking it
    // backwards restores the written order. The default one becomes the attribute xmlns, the other
    // xmlns:p, each with the URI as its value.
    for (auto it = m_ownDeclarations.rbegin(); it != m_ownDeclarations.rend(); ++it) {
        XPNamespace* declaration = *it;
        const XPString& declared = declaration->getPrefix();
        if (declared.empty()) {
            map->setXPNamedItemValueNS(kNamespaceTypeXMLNS, xmlnsVersion, XPString("xmlns"),
                                       XPString::emptyNonNullXPString(), XPString("xmlns"),
                                       declaration->getURI());
        } else {
            XPString qualifiedName("xmlns:");
            qualifiedName.append(declared);
            map->setXPNamedItemValueNS(kNamespaceTypeXMLNS, xmlnsVersion, qualifiedName,
                                       XPString("xmlns"), declared, declaration->getURI());
        }
        // Without this mark a nested element would take the declaration for one of its own and
        // repeat it as an attribute.
        declaration->setEmitted(true);
    }
}

void XPParser::startElement(const char* prefix, const char* name, const char** attributes)
{
    if (m_ownError || !m_document)
        return;
    // Elements are counted only while a limit is set. A limit of 3 lets three start tags through
    // and fails at the fourth.
    if (m_maxElements != 0 && ++m_elementCount > m_maxElements) {
        setAbortParsingError(kParserErrorTooManyElements);
        // The rest of the block would only be tokenized to be dropped.
        XML_StopParser(m_record->parser, XML_FALSE);
        return;
    }
    if (!name) {
        m_openFactories.push_back(nullptr);
        return;
    }
    XPNamespaceCollection* catalog = m_document->getNamespaceCatalog();

    XPNamespace* record = const_cast<XPNamespace*>(elementNamespace(prefix));
    // Without a catalog record, a null prefix tries the root element record, which may be missing
    // as well and then leads to the type for no record below. The prefixes xlink and xml work
    // undeclared, and any other prefix is an error.
    if (!record) {
        if (!prefix)
            record = catalog->find(kNamespaceTypeRootElement, 0);
        else if (std::strcmp(prefix, "xlink") == 0)
            record = catalog->find(kNamespaceTypeXLink, 0);
        else if (std::strcmp(prefix, "xml") == 0)
            record = catalog->find(kNamespaceTypeXML, 0);
        else {
            setAbortParsingError(kParserErrorUnboundPrefix);
            return;
        }
        // Unbound, the name still carries its prefix; the element's local
        // name is what follows it.
        const size_t prefixLength = prefix ? std::strlen(prefix) : 0;
        // For the prefix xml and the name xml:note, the length is 3 and the name moves on by 4,
        // leaving note. A name without the prefix and its colon stays as it is.
        if (prefix && std::strncmp(name, prefix, prefixLength) == 0 && name[prefixLength] == ':')
            name += prefixLength + 1;
    }

    XPElementFactory* factory = m_document->getXPElementFactory(
        record ? record->getType() : kNamespaceTypeNoRecord, record ? record->getVersion() : 1,
        name);

    // The array holds name and value pairs ended by a null name, hence the steps of two. This
    // tag's own declarations are counted as well, because addOwnDeclarations puts them into the
    // same map: one attribute and one declaration ask for room for two.
    int32_t count = 0;
    for (const char** a = attributes; a && a[0]; a += 2)
        ++count;
    for (const XPNamespace* d = m_appliedNamespaces->getFirstNamespace(); d && !d->isEmitted(); d = d->getNext())
        ++count;
    XPNamedNodeMap* map = XPNamedNodeMap::createWithRoom(m_document, count);
    try {
        TagAttributes tag;
        for (const char** a = attributes; a && a[0]; a += 2) {
            // Most attributes have no prefix and a name the tokenizer hands
            // over at the same address each time: known there, it needs no
            // scan.
            if (const XPNameCache::Name* known = m_names.unprefixedAt(a[0]))
                addUnprefixedAttribute(map, *known, a[1], tag);
            else
                addAttribute(map, a[0], a[1], tag);
        }
        addOwnDeclarations(map);
    } catch (...) {
        // The map belongs to this method until the factory takes it, so an exception while it is
        // being filled has to free it here.
        delete map;
        throw;
    }

    // In a document that accepts any root, the namespace of the outermost element becomes the root
    // element type. This happens after the factory was chosen, so the root element keeps the
    // factory of its old type, while descendants in the same namespace are looked up under the new
    // one.
    if (m_currentNode == m_document && m_document->isAcceptAny() && record
        && record->getType() != kNamespaceTypeRootElement)
        catalog->retype(record, kNamespaceTypeRootElement, 1);

    // The factory takes the map over, also when it makes nothing.
    XPElement* element = nullptr;
    if (factory) {
        const XPNameCache::Name localName = m_names.internTerminated(name);
        element = factory->createElement(localName.text, map,
                                         prefix ? m_names.internTerminated(prefix).text : m_noPrefix,
                                         record);
    } else {
        delete map;
    }
    if (!element) {
        setAbortParsingError(kParserErrorNoElement);
        return;
    }
    try {
        // Thrown so that a missing position ends in the handlers below, just like an insertion
        // that the tree refuses.
        if (!m_currentNode)
            XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
        m_currentNode->insertXPBefore(element, nullptr);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the element took in its attributes (a long
        // path's data, say): the document fails as out of memory, as when
        // the element could not be made at all, not as one with an error.
        setAbortParsingError(kParserErrorNoElement);
        return;
    } catch (...) {
        // The element stays detached; the document's chain keeps it.
        setAbortParsingError(kParserErrorUnboundPrefix);
        return;
    }
    // Only an element that is really in the tree becomes the current node. Clearing the pending
    // text makes the characters after the tag start a new node instead of joining the text before
    // it, and the pushed factory is the one endElement will pop.
    m_currentNode = element;
    m_pendingText = nullptr;
    m_openFactories.push_back(factory);
}

// Used when endElement has no remembered factory for the tag. It repeats the namespace lookup of
// the start tag and strips a leftover xlink or xml prefix; name is a reference, so the caller's
// pointer moves along with it.
XPElementFactory* XPParser::endTagFactory(const char* prefix, const char*& name)
{
    const XPNamespace* record = elementNamespace(prefix);
    if (!record) {
        // The same fallbacks as at the start tag: an element the start tag
        // accepted must not fail at its end.
        XPNamespaceCollection* catalog = m_document->getNamespaceCatalog();
        bool prefixFallback = false;
        if (isEmpty(prefix)) {
            record = catalog->find(kNamespaceTypeRootElement, 0);
        } else if (std::strcmp(prefix, "xlink") == 0) {
            record = catalog->find(kNamespaceTypeXLink, 0);
            prefixFallback = true;
        } else if (std::strcmp(prefix, "xml") == 0) {
            record = catalog->find(kNamespaceTypeXML, 0);
            prefixFallback = true;
        } else {
            setAbortParsingError(kParserErrorUnboundPrefix);
        }
        // And the same factory: the start tag asked for it by local name.
        const size_t prefixLength = prefixFallback ? std::strlen(prefix) : 0;
        if (prefixFallback && name && std::strncmp(name, prefix, prefixLength) == 0
            && name[prefixLength] == ':')
            name += prefixLength + 1;
    }
    return m_document->getXPElementFactory(
        record ? record->getType() : kNamespaceTypeNoRecord, record ? record->getVersion() : 1,
        name ? name : "");
}

void XPParser::endElement(const char* prefix, const char* name)
{
    // An end tag closes the element its start tag opened, in the same scope
    // of declarations: it reaches the factory its start tag found.
    XPElementFactory* opened = nullptr;
    // Popped before the error check below, so that the stack shrinks at an end tag whether or not
    // the parse has failed.
    if (!m_openFactories.empty()) {
        opened = m_openFactories.back();
        m_openFactories.pop_back();
    }
    // After an error the factories are no longer told, but the position still moves up one level.
    // abortParse relies on that: its loop would otherwise stop at the first element.
    if (m_ownError) {
        if (m_currentNode)
            m_currentNode = m_currentNode->getXPParentNode();
        return;
    }
    if (!m_document)
        return;
    XPElementFactory* factory = opened ? opened : endTagFactory(prefix, name);
    // The parent is read through this pointer after the factory has been called, so a factory's
    // endElement must leave the element alive and in its place in the tree.
    XPNode* current = m_currentNode;
    if (factory)
        factory->endElement(current && current->getXPNodeType() == ELEMENT_NODE
                                ? static_cast<XPElement*>(current)
                                : nullptr,
                            tokenizerLine());
    m_currentNode = current ? current->getXPParentNode() : nullptr;
    m_pendingText = nullptr;
}

// --- Content -----------------------------------------------------------------

void XPParser::characterData(const char* data, int count)
{
    if (m_ownError || !m_document || count < 0)
        return;
    // The tokenizer may deliver one run of text in several pieces, for instance around a character
    // reference or a line break. The first piece makes a node and the later ones are appended to
    // it, until a tag, a comment or a CDATA boundary ends the run.
    if (m_pendingText) {
        m_pendingText->append(data, static_cast<uint32_t>(count));
        return;
    }
    XPElementFactory* factory = m_document->getDefaultXPElementFactory();
    if (!factory)
        return;
    // Becomes the pending text only once it is in the tree: a node that
    // could not be inserted must not collect the text that follows.
    XPText* node = factory->createText(data, count);
    appendToCurrent(node);
    // If the factory made no node, there is no pending text either, and the next piece tries again
    // with a node of its own.
    m_pendingText = node;
}

void XPParser::startCDATASection()
{
    if (m_ownError || !m_document)
        return;
    XPElementFactory* factory = m_document->getDefaultXPElementFactory();
    if (!factory)
        return;
    // The section starts out empty and becomes the pending text, so its characters arrive through
    // characterData like any others. Text a, a section holding b and text c give three sibling
    // nodes, as endCDATASection ends the run again.
    XPText* section = factory->createCDATASection("", 0);
    appendToCurrent(section);
    m_pendingText = section;
}

void XPParser::endCDATASection()
{
    if (m_ownError)
        return;
    m_pendingText = nullptr;
}

void XPParser::processingInstruction(const char* target, const char* data)
{
    if (m_ownError || !m_document || !target)
        return;
    // The target name takes the place of an element name in this lookup, so a factory can be
    // chosen by target.
    XPElementFactory* factory
        = m_document->getXPElementFactory(kNamespaceTypeRootElement, 0, target);
    if (!factory)
        return;
    XPProcessingInstruction* node = factory->createProcessingInstruction(XPString(target), text(data));
    if (!node)
        return;
    // Cleared only once there is a node to insert: an instruction that yields none leaves the text
    // before and after it in one node.
    m_pendingText = nullptr;
    appendToCurrent(node);
}

void XPParser::comment(const char* value)
{
    if (m_ownError || !m_document)
        return;
    // Unlike in processingInstruction, the running text ends here even if no comment node is made,
    // so the text after the comment starts a new node.
    m_pendingText = nullptr;
    XPElementFactory* factory = m_document->getDefaultXPElementFactory();
    if (!factory)
        return;
    appendToCurrent(factory->createComment(text(value)));
}

void XPParser::internalEntity(const char* name, const char* value, int count)
{
    if (m_ownError || !m_document || !name)
        return;
    // Once the total is used up, declarations with a value are dropped before any work is spent on
    // expanding them. A declaration without a value still makes an entity, one with no text child.
    if (value && m_entityTextBytes >= kMaxEntityTextBytes)
        return;
    XPEntity* entity = new XPEntity(m_document, XPString(name), nullptr, nullptr, nullptr);
    try {
        if (value && count >= 0) {
            XPString expanded(value, static_cast<XPString::size_type>(count));
            if (!XPStringUtils::expandEntities(expanded, true, true, m_document)) {
                // A failed expansion adds no text but is charged 4 MiB for the work, so four
                // failures use up the whole 16 MiB and later values are not expanded at all.
                m_entityTextBytes += kFailedExpansionCost;
                delete entity;
                return;
            }
            m_entityTextBytes += expanded.length();
            // The entity that crosses the limit is dropped, yet its length stays in the total, so
            // the check at the top turns away the values that follow.
            if (m_entityTextBytes > kMaxEntityTextBytes) {
                delete entity;
                return;
            }
            XPElementFactory* factory = m_document->getDefaultXPElementFactory();
            if (XPText* node = factory ? factory->createText(expanded.c_str(), static_cast<int32_t>(expanded.length())) : nullptr)
                entity->appendChild(node);
        }
        XPDocumentType* doctype = m_document->getXPDoctype();
        // Without a document type there is nothing to hold the entity. Until addEntity is reached
        // it belongs to this method, which is why each early return deletes it.
        if (!doctype) {
            delete entity;
            return;
        }
        doctype->addEntity(entity);
    } catch (...) {
        delete entity;
        throw;
    }
}

// --- Declarations ------------------------------------------------------------

void XPParser::docTypeName(const char* name)
{
    if (m_ownError || !m_document)
        return;
    if (XPDocumentType* doctype = m_document->getXPDoctype())
        doctype->setName(text(name));
    // An empty expected name switches the check off, and a null name counts as a mismatch. The
    // document type has been given its name by now, so it keeps the declared name even when the
    // parse fails here.
    if (m_expectedDocTypeName.empty() || (name && m_expectedDocTypeName.compare(name) == 0))
        return;
    int32_t line = 0;
    int32_t column = 0;
    int32_t byteIndex = 0;
    // Reports the place of the name in the declaration if the record can find it; otherwise the
    // error takes the tokenizer's current position.
    if (m_record->declaredNamePosition("<!DOCTYPE", line, column, byteIndex))
        setAbortParsingError(kParserErrorUnexpectedDocType, line, column, byteIndex);
    else
        setAbortParsingError(kParserErrorUnexpectedDocType);
}

// An absent identifier is stored as null and not as an empty string, and without a document type
// the value is dropped. docTypeSystemID follows the same rules.
void XPParser::docTypePublicID(const char* publicId)
{
    if (m_ownError || !m_document)
        return;
    if (XPDocumentType* doctype = m_document->getXPDoctype())
        doctype->setPublicId(text(publicId));
}

void XPParser::docTypeSystemID(const char* systemId)
{
    if (m_ownError || !m_document)
        return;
    if (XPDocumentType* doctype = m_document->getXPDoctype())
        doctype->setSystemId(text(systemId));
}

void XPParser::extErrorParm(int, const char*) {}

void XPParser::xmlDecl(const char* version, const char* encoding, int standalone)
{
    if (m_ownError || !m_document)
        return;
    m_document->setVersion(text(version));
    if (encoding) {
        m_document->setEncoding(XPString(encoding));
        m_document->setActualEncoding(XPString::emptyNonNullXPString());
    } else {
        // XML without a declared encoding is read as UTF-8 by default, but an actual encoding that
        // was set earlier is kept. The declared encoding stays empty, which shows that the
        // declaration named none.
        m_document->setEncoding(XPString::emptyNonNullXPString());
        if (m_document->getActualEncoding().empty())
            m_document->setActualEncoding(XPString("UTF-8"));
    }
    m_document->setStandalone(standalone);
}

// --- Transcoders -------------------------------------------------------------

XMLEncoding* XPParser::unknownEncodingHandler(const char* name)
{
    // The parser keeps ownership of the transcoder it returns. Null means that none was registered
    // under this name.
    return m_transcoders ? getTranscoder(name) : nullptr;
}

// The table takes ownership of the transcoder. Names are stored in upper case, so one registered
// as shift_jis is also found as Shift_JIS. A second transcoder under the same name replaces the
// first, which is deleted; registering the same object again deletes nothing, since the table
// still holds it. With a null name nothing is stored and the caller keeps the object.
void XPParser::setTranscoder(const char* encoding, XMLEncoding* transcoder)
{
    if (!encoding)
        return;
    if (!m_transcoders)
        m_transcoders = new XPHashtable(8, true);
    const std::string key = upperCase(encoding);
    XMLEncoding* previous = static_cast<XMLEncoding*>(m_transcoders->put(key.c_str(), transcoder));
    if (previous != transcoder)
        delete previous;
}

// The pointer stays valid until setTranscoder replaces the entry or the parser is destroyed; the
// caller must not delete it.
XMLEncoding* XPParser::getTranscoder(const char* encoding) const
{
    if (!m_transcoders || !encoding)
        return nullptr;
    return static_cast<XMLEncoding*>(m_transcoders->get(upperCase(encoding).c_str()));
}
