// The binding to the tokenizer (expat).
//
// A distribution's expat rejects unbound prefixes when its namespace
// processing is on, and documents in the wild use xlink: without declaring
// it; so the tokenizer runs without namespace processing and this file
// derives what the handler expects from the raw names:
//   - "xmlns" and "xmlns:p" attributes become startNamespace calls before
//     the element (and endNamespace calls after it), never attributes;
//   - an element's prefix is passed as written; its name is the local part
//     when the prefix (or, without one, a default namespace) is bound, and
//     the raw name otherwise;
//   - an attribute with a bound prefix arrives as "URI:local", any other
//     as written; the "xml" prefix is bound from the start.
// The tokenizer's limits on entity expansion stay as the library sets them.
#include "XMLCallbackRecord.h"

#include <cstring>

#include "XMLEncoding.h"
#include "XPDOMException.h"
#include "XPNamespace.h"

namespace {

XMLCallbackRecord* recordOf(void* data)
{
    return static_cast<XMLCallbackRecord*>(data);
}

template <typename Operation>
void guarded(void* data, Operation&& operation)
{
    XMLCallbackRecord* record = recordOf(data);
    if (!record || !record->handler)
        return;
    try {
        operation(record->handler);
    } catch (const XPDOMException& exception) {
        record->noteFailure(exception.getCode());
    } catch (...) {
        record->noteFailure(0);
    }
}

bool isDeclaration(const char* name, const char** prefix)
{
    // Asked for every attribute twice: the first byte settles nearly all,
    // and many names start with 'x' (x, xlink:href): compared in place, a
    // differing byte (or the end) stops the test early.
    if (name[0] != 'x' || name[1] != 'm' || name[2] != 'l' || name[3] != 'n' || name[4] != 's')
        return false;
    if (name[5] == '\0') {
        *prefix = nullptr;
        return true;
    }
    if (name[5] == ':' && name[6] != '\0') {
        *prefix = name + 6;
        return true;
    }
    return false;
}

// The colon that ends a name's prefix, or null when the name has none (a
// leading colon starts no prefix).
const char* prefixColon(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon && colon != name ? colon : nullptr;
}

// What an element name hands on: its prefix (copied into the record's
// scratch, null when there is none) and the name, which is the local part
// when the prefix is bound.
struct ElementName {
    const char* prefix;
    const char* name;
};

ElementName elementName(XMLCallbackRecord& record, const char* raw)
{
    const char* colon = prefixColon(raw);
    if (!colon)
        return ElementName{nullptr, raw};
    const std::size_t length = static_cast<std::size_t>(colon - raw);
    record.prefix.assign(raw, length);
    const std::string* uri = record.boundURI(raw, length);
    return ElementName{record.prefix.c_str(), uri && !uri->empty() ? colon + 1 : raw};
}

// The attributes without declarations, prefixed names turned into
// "URI:local" where the prefix is bound.
const char** handedAttributes(XMLCallbackRecord& record, const XML_Char** attributes)
{
    record.names.clear();
    record.nameStarts.clear();
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* prefix = nullptr;
        if (isDeclaration(a[0], &prefix))
            continue;
        const char* colon = prefixColon(a[0]);
        const std::string* uri =
            colon ? record.boundURI(a[0], static_cast<std::size_t>(colon - a[0])) : nullptr;
        if (uri && !uri->empty()) {
            record.nameStarts.push_back(record.names.size());
            record.names += *uri;
            record.names += ':';
            record.names += colon + 1;
            record.names += '\0';
        } else {
            record.nameStarts.push_back(XMLCallbackRecord::kNoBinding);
        }
    }
    // The names are all built: pointers into them stay valid now.
    record.pairs.clear();
    std::size_t built = 0;
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* prefix = nullptr;
        if (isDeclaration(a[0], &prefix))
            continue;
        const std::size_t start = record.nameStarts[built++];
        record.pairs.push_back(start == XMLCallbackRecord::kNoBinding ? a[0] : record.names.data() + start);
        record.pairs.push_back(a[1]);
    }
    record.pairs.push_back(nullptr);
    return record.pairs.data();
}

void XMLCALL rawStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    XMLCallbackRecord* record = recordOf(data);
    record->frames.push_back(record->bindings.size());

    // Declarations first: they apply to the element's own name. Most tags
    // have neither declarations nor prefixed attributes, and hand their
    // attributes on as the tokenizer gave them.
    bool plain = true;
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* prefix = nullptr;
        if (isDeclaration(a[0], &prefix)) {
            record->pushBinding(prefix ? prefix : "", a[1]);
            XMLParser_startNamespace(record, prefix, a[1]);
            plain = false;
        } else if (plain && prefixColon(a[0])) {
            plain = false;
        }
    }
    const char** handed = plain ? const_cast<const char**>(attributes) : handedAttributes(*record, attributes);
    const ElementName element = elementName(*record, name);
    XMLParser_startElement(record, element.prefix, element.name, handed);
}

void XMLCALL rawEndElement(void* data, const XML_Char* name)
{
    XMLCallbackRecord* record = recordOf(data);
    const ElementName element = elementName(*record, name);
    XMLParser_endElement(record, element.prefix, element.name);
    const std::size_t start = record->frames.empty() ? 0 : record->frames.back();
    if (!record->frames.empty())
        record->frames.pop_back();
    while (record->bindings.size() > start) {
        const std::string& prefix = record->bindings.back().prefix;
        XMLParser_endNamespace(record, prefix.empty() ? nullptr : prefix.c_str());
        record->popBinding();
    }
}

void XMLCALL rawCharacterData(void* data, const XML_Char* text, int count)
{
    XMLParser_characterData(data, text, count);
}

void XMLCALL rawStartCDATA(void* data)
{
    XMLParser_startCDATASection(data);
}

void XMLCALL rawEndCDATA(void* data)
{
    XMLParser_endCDATASection(data);
}

void XMLCALL rawProcessingInstruction(void* data, const XML_Char* target, const XML_Char* text)
{
    XMLParser_processingInstruction(data, target, text);
}

void XMLCALL rawComment(void* data, const XML_Char* text)
{
    XMLParser_comment(data, text);
}

void XMLCALL rawStartDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                             const XML_Char* publicId, int)
{
    XMLParser_docTypeName(data, name);
    if (publicId)
        XMLParser_docTypePublicID(data, publicId);
    if (systemId)
        XMLParser_docTypeSystemID(data, systemId);
}

void XMLCALL rawEntityDecl(void* data, const XML_Char* name, int isParameterEntity,
                           const XML_Char* value, int length, const XML_Char*, const XML_Char*,
                           const XML_Char*, const XML_Char*)
{
    // Only internal general entities: external and parameter entities are
    // never read.
    if (!isParameterEntity && value)
        XMLParser_internalEntity(data, name, value, length);
}

void XMLCALL rawXmlDecl(void* data, const XML_Char* version, const XML_Char* encoding,
                        int standalone)
{
    XMLParser_xmlDecl(data, version, encoding, standalone);
}

int XMLCALL rawUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info)
{
    return XMLParser_unknownEncodingHandler(data, name, info);
}

const char* const kXMLPrefixURI = "http://www.w3.org/XML/1998/namespace";

} // namespace

XMLCallbackRecord::XMLCallbackRecord(XML_Parser tokenizer, XMLDocumentHandler* receiver)
    : parser(tokenizer)
    , handler(receiver)
    , damage{false, 0, 0, 0}
    , feed(tokenizer)
{
    pushBinding("xml", kXMLPrefixURI);
}

const std::string* XMLCallbackRecord::boundURI(const char* prefix, std::size_t length) const
{
    const auto isPrefix = [&](const Binding& binding) {
        return binding.prefix.size() == length && std::memcmp(binding.prefix.data(), prefix, length) == 0;
    };
    if (!bindingsIndexed) {
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
            if (isPrefix(*it))
                return &it->uri;
        }
        return nullptr;
    }
    const std::string* uri = nullptr;
    newestBinding.forEach(XPHashIndex::hash(prefix, length), [&](XPHashIndex::Value index) {
        if (!isPrefix(bindings[index]))
            return true;
        uri = &bindings[index].uri;
        return false;
    });
    return uri;
}

void XMLCallbackRecord::pushBinding(const char* prefix, const char* uri)
{
    const std::size_t length = std::strlen(prefix);
    const uint32_t hash = XPHashIndex::hash(prefix, length);
    std::size_t hidden = kNoBinding;
    if (bindingsIndexed) {
        newestBinding.forEach(hash, [&](XPHashIndex::Value index) {
            if (bindings[index].prefix.size() != length
                || std::memcmp(bindings[index].prefix.data(), prefix, length) != 0)
                return true;
            hidden = index;
            return false;
        });
        if (hidden != kNoBinding)
            newestBinding.remove(hash, hidden);
    }
    bindings.push_back(Binding{prefix, uri, hidden});
    if (bindingsIndexed && !newestBinding.insert(hash, bindings.size() - 1)) {
        // Out of memory for the index: bindings are searched one by one.
        bindingsIndexed = false;
        newestBinding.clear();
    }
}

void XMLCallbackRecord::popBinding()
{
    const Binding& last = bindings.back();
    if (bindingsIndexed) {
        const uint32_t hash = XPHashIndex::hash(last.prefix.data(), last.prefix.size());
        newestBinding.remove(hash, bindings.size() - 1);
        if (last.hidden != kNoBinding && !newestBinding.insert(hash, last.hidden)) {
            bindingsIndexed = false;
            newestBinding.clear();
        }
    }
    bindings.pop_back();
}

void XMLCallbackRecord::install(XMLDocumentHandler* encodingData)
{
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, rawStartElement, rawEndElement);
    XML_SetCharacterDataHandler(parser, rawCharacterData);
    XML_SetCdataSectionHandler(parser, rawStartCDATA, rawEndCDATA);
    XML_SetProcessingInstructionHandler(parser, rawProcessingInstruction);
    XML_SetCommentHandler(parser, rawComment);
    XML_SetStartDoctypeDeclHandler(parser, rawStartDoctype);
    XML_SetEntityDeclHandler(parser, rawEntityDecl);
    XML_SetXmlDeclHandler(parser, rawXmlDecl);
    XML_SetUnknownEncodingHandler(parser, rawUnknownEncoding, encodingData);
}

void XMLCallbackRecord::noteFailure(int32_t domCode)
{
    if (damage.damaged)
        return;
    damage.damaged = true;
    damage.domCode = domCode;
    damage.line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
    damage.column = static_cast<int32_t>(XML_GetCurrentColumnNumber(parser));
}

bool XMLCallbackRecord::declaredNamePosition(const char* keyword, int32_t& line, int32_t& column,
                                             int32_t& byteIndex) const
{
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(parser, &offset, &size);
    const int length = static_cast<int>(std::strlen(keyword));
    if (!context || offset < 0 || offset > size)
        return false;
    int keywordStart = -1;
    for (int at = offset - length; at >= 0; --at) {
        if (std::memcmp(context + at, keyword, static_cast<size_t>(length)) == 0) {
            keywordStart = at;
            break;
        }
    }
    if (keywordStart < 0)
        return false;
    // The name follows the keyword after white space, which may span lines.
    int start = keywordStart + length;
    while (start < offset
           && (context[start] == ' ' || context[start] == '\t' || context[start] == '\n'
               || context[start] == '\r'))
        ++start;

    const long currentByte = static_cast<long>(XML_GetCurrentByteIndex(parser));
    int newlines = 0;
    for (int at = start; at < offset; ++at)
        newlines += context[at] == '\n' ? 1 : 0;
    int lineStart = start;
    while (lineStart > 0 && context[lineStart - 1] != '\n')
        --lineStart;
    // The line's start must be in the buffer (or be the document's start)
    // for the column to be known.
    if (lineStart == 0 && currentByte - offset != 0 && newlines > 0)
        return false;
    line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser)) - newlines;
    column = newlines > 0 || lineStart > 0 || currentByte - offset == 0
        ? start - lineStart
        : static_cast<int32_t>(XML_GetCurrentColumnNumber(parser)) - (offset - start);
    byteIndex = static_cast<int32_t>(currentByte - (offset - start));
    return true;
}

extern "C" {

void XMLParser_startElement(void* record, const char* prefix, const char* name,
                            const char** attributes)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->startElement(prefix, name, attributes); });
}

void XMLParser_endElement(void* record, const char* prefix, const char* name)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->endElement(prefix, name); });
}

void XMLParser_characterData(void* record, const char* data, int count)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->characterData(data, count); });
}

void XMLParser_startCDATASection(void* record)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->startCDATASection(); });
}

void XMLParser_endCDATASection(void* record)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->endCDATASection(); });
}

void XMLParser_processingInstruction(void* record, const char* target, const char* data)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->processingInstruction(target, data); });
}

void XMLParser_comment(void* record, const char* text)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->comment(text); });
}

void XMLParser_docTypeName(void* record, const char* name)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->docTypeName(name); });
}

void XMLParser_docTypePublicID(void* record, const char* publicId)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->docTypePublicID(publicId); });
}

void XMLParser_docTypeSystemID(void* record, const char* systemId)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->docTypeSystemID(systemId); });
}

void XMLParser_internalEntity(void* record, const char* name, const char* value, int count)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->internalEntity(name, value, count); });
}

void XMLParser_startNamespace(void* record, const char* prefix, const char* uri)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->startNamespace(prefix, uri); });
}

void XMLParser_endNamespace(void* record, const char* prefix)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->endNamespace(prefix); });
}

void XMLParser_extErrorParm(void* record, int parameter, const char* text)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->extErrorParm(parameter, text); });
}

void XMLParser_xmlDecl(void* record, const char* version, const char* encoding, int standalone)
{
    guarded(record, [&](XMLDocumentHandler* h) { h->xmlDecl(version, encoding, standalone); });
}

int XMLParser_unknownEncodingHandler(void* data, const char* name, XML_Encoding* info)
{
    XMLDocumentHandler* handler = static_cast<XMLDocumentHandler*>(data);
    if (!handler || !name || !info)
        return 0;
    try {
        XMLEncoding* transcoder = handler->unknownEncodingHandler(name);
        if (!transcoder)
            return 0;
        transcoder->addRef();
        try {
            transcoder->initMap(info);
        } catch (...) {
            transcoder->release();
            return 0;
        }
        info->data = transcoder;
        info->convert = XMLEncoding_Convert;
        info->release = XMLEncoding_Release;
        return 1;
    } catch (...) {
        return 0;
    }
}

int XMLEncoding_Convert(void* data, const char* bytes)
{
    if (!data)
        return 0xFFFF;
    try {
        return static_cast<XMLEncoding*>(data)->convert(bytes);
    } catch (...) {
        return 0xFFFF;
    }
}

void XMLEncoding_Release(void* data)
{
    if (data)
        static_cast<XMLEncoding*>(data)->release();
}

} // extern "C"
