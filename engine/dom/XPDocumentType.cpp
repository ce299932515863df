#include "XPDocumentType.h"

#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPNamedNodeMap.h"

namespace {

const XPNamespace* rootElementNamespaceOf(XPDocument* document)
{
    return document ? document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0)
                    : nullptr;
}

} // namespace

XPDocumentType::XPDocumentType(XPDocument* document, const XPString& name,
                               const XPString& publicId, const XPString& systemId,
                               const XPString& internalSubset)
    : XPContainerNode(document, DOCUMENT_TYPE_NODE, name, XPString(), XPString(),
                      rootElementNamespaceOf(document), nullptr, nullptr, 0)
    , m_entities(new XPNamedNodeMap(document))
    , m_notations(new XPNamedNodeMap(document))
    , m_publicId(publicId)
    , m_systemId(systemId)
    , m_internalSubset(internalSubset)
{
}

XPDocumentType::XPDocumentType(const XPDocumentType& other)
    : XPContainerNode(other)
    , m_entities(other.m_entities ? new XPNamedNodeMap(*other.m_entities) : nullptr)
    , m_notations(other.m_notations ? new XPNamedNodeMap(*other.m_notations) : nullptr)
    , m_publicId(other.m_publicId)
    , m_systemId(other.m_systemId)
    , m_internalSubset(other.m_internalSubset)
{
}

XPDocumentType::~XPDocumentType()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    delete m_entities;
    delete m_notations;
}

void XPDocumentType::cleanup()
{
    XPDocument* document = getXPOwnerDocument();
    const bool owned = document && document->getXPDoctype() == this;
    if (!owned && !hasParent() && !hasPeers())
        delete this;
}

void XPDocumentType::setXPOwnerDocument(XPDocument* document)
{
    XPContainerNode::setXPOwnerDocument(document);
    if (m_entities)
        m_entities->setXPOwnerDocument(document);
    if (m_notations)
        m_notations->setXPOwnerDocument(document);
}

XPString XPDocumentType::getInternalSubset() const
{
    XPCheckErr::ThrowDOMException(UNIMPLEMENTED_DOM_ERR);
}

void XPDocumentType::changed()
{
    XPDocument* document = getXPOwnerDocument();
    if (!document)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    document->docTypeChanged();
}

void XPDocumentType::setName(const XPString& name)
{
    setNodeNameInPlace(name);
    changed();
}

void XPDocumentType::setPublicId(const XPString& publicId)
{
    m_publicId = publicId;
    changed();
}

void XPDocumentType::setSystemId(const XPString& systemId)
{
    m_systemId = systemId;
    changed();
}

void XPDocumentType::addToMap(XPNamedNodeMap* map, XPNode* node)
{
    if (!node || !map)
        return;
    XPNode* replaced = map->setXPNamedItem(node);
    if (replaced && replaced != node)
        delete replaced;
}

void XPDocumentType::addEntity(XPNode* entity)
{
    addToMap(m_entities, entity);
}

void XPDocumentType::addNotation(XPNode* notation)
{
    addToMap(m_notations, notation);
}

namespace {

// An identifier as a quoted literal. No reference is read inside one, so
// the quote that the text lacks encloses it; a text with both quotes is a
// URI that no parser would take, and its double quotes are written in the
// URI escape that means the same character.
void appendLiteral(XPString& output, const XPString& text)
{
    const bool hasDouble = text.find('"') != XPString::npos;
    if (!hasDouble || text.find('\'') != XPString::npos) {
        output += '"';
        for (XPString::size_type start = 0; start < text.length();) {
            XPString::size_type quote = text.find('"', start);
            if (quote == XPString::npos)
                quote = text.length();
            output.append(text, start, quote - start);
            if (quote < text.length())
                output += "%22";
            start = quote + 1;
        }
        output += '"';
        return;
    }
    output += '\'';
    output += text;
    output += '\'';
}

} // namespace

void XPDocumentType::printNode(XPString& output) const
{
    // A declaration without a name cannot be written so that it reads back:
    // the document prints without one.
    const XPString name = getNodeName();
    if (name.empty())
        return;
    output += "<!DOCTYPE ";
    output += name;
    if (!m_publicId.empty()) {
        output += " PUBLIC ";
        appendLiteral(output, m_publicId);
        // A public identifier is always followed by a system literal, even
        // an empty one.
        output += m_systemId.empty() ? " " : "\n  ";
        appendLiteral(output, m_systemId);
    } else if (!m_systemId.empty()) {
        output += " SYSTEM ";
        appendLiteral(output, m_systemId);
    }
    if (m_entities && m_entities->getLength() != 0) {
        output += " [\n";
        XPNamedNodeMapIterator iterator(m_entities);
        XPNodeOrNameValuePair entry;
        while (iterator.nextNodeOrNameValuePair(entry)) {
            if (entry.m_node)
                entry.m_node->printNode(output);
        }
        output += ']';
    }
    output += ">\n";
}

XPNode* XPDocumentType::cloneNodeShallow() const
{
    return new XPDocumentType(*this);
}
