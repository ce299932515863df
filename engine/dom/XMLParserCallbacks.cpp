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

const std::string* boundURI(const XMLCallbackRecord& record, const std::string& prefix)
{
    for (auto it = record.bindings.rbegin(); it != record.bindings.rend(); ++it) {
        if (it->first == prefix)
            return &it->second;
    }
    return nullptr;
}

// An element name's prefix (empty when none) and the name to hand on.
struct ElementName {
    bool hasPrefix = false;
    std::string prefix;
    std::string name;
};

ElementName elementName(const XMLCallbackRecord& record, const char* raw)
{
    ElementName result;
    const char* colon = std::strchr(raw, ':');
    if (!colon || colon == raw) {
        result.name = raw;
        return result;
    }
    result.hasPrefix = true;
    result.prefix.assign(raw, colon);
    const std::string* uri = boundURI(record, result.prefix);
    result.name = uri && !uri->empty() ? std::string(colon + 1) : std::string(raw);
    return result;
}

bool isDeclaration(const char* name, const char** prefix)
{
    if (std::strncmp(name, "xmlns", 5) != 0)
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

void XMLCALL rawStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    XMLCallbackRecord* record = recordOf(data);
    record->frames.push_back(record->bindings.size());

    // Declarations first: they apply to the element's own name.
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* prefix = nullptr;
        if (!isDeclaration(a[0], &prefix))
            continue;
        record->bindings.emplace_back(prefix ? prefix : "", a[1]);
        XMLParser_startNamespace(record, prefix, a[1]);
    }

    std::vector<std::string> names;
    std::vector<const char*> values;
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* prefix = nullptr;
        if (isDeclaration(a[0], &prefix))
            continue;
        const char* colon = std::strchr(a[0], ':');
        const std::string* uri = nullptr;
        if (colon && colon != a[0])
            uri = boundURI(*record, std::string(a[0], colon));
        names.push_back(uri && !uri->empty() ? *uri + ":" + (colon + 1) : std::string(a[0]));
        values.push_back(a[1]);
    }
    std::vector<const char*> pairs;
    for (size_t i = 0; i < names.size(); ++i) {
        pairs.push_back(names[i].c_str());
        pairs.push_back(values[i]);
    }
    pairs.push_back(nullptr);

    const ElementName element = elementName(*record, name);
    XMLParser_startElement(record, element.hasPrefix ? element.prefix.c_str() : nullptr,
                           element.name.c_str(), pairs.data());
}

void XMLCALL rawEndElement(void* data, const XML_Char* name)
{
    XMLCallbackRecord* record = recordOf(data);
    const ElementName element = elementName(*record, name);
    XMLParser_endElement(record, element.hasPrefix ? element.prefix.c_str() : nullptr,
                         element.name.c_str());
    const size_t start = record->frames.empty() ? 0 : record->frames.back();
    if (!record->frames.empty())
        record->frames.pop_back();
    while (record->bindings.size() > start) {
        const std::string prefix = record->bindings.back().first;
        record->bindings.pop_back();
        XMLParser_endNamespace(record, prefix.empty() ? nullptr : prefix.c_str());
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
{
    bindings.emplace_back("xml", kXMLPrefixURI);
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
