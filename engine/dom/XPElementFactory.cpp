/*
 * Builds plain nodes for one document: each creation passes the factory's document to the new
 * node, or gives null when there is none. Element and attribute names arrive as prefix and local
 * name and are joined here, because those nodes take the qualified name as well. The methods are
 * virtual, so a derived factory can replace them one at a time.
 */
#include "XPElementFactory.h"

#include "XPAttr.h"
#include "XPComment.h"
#include "XPDocument.h"
#include "XPDocumentFragment.h"
#include "XPElement.h"
#include "XPEntityReference.h"
#include "XPNamedNodeMap.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"

namespace {

// Prefix "xlink" and local name "href" give "xlink:href"; without a prefix the local name is used
// with no colon.
XPString qualifiedNameOf(const XPString& prefix, const XPString& localName)
{
    if (prefix.empty())
        return localName;
    XPString name(prefix);
    name += ':';
    name += localName;
    return name;
}

} // namespace

XPElementFactory::~XPElementFactory() = default;

XPElement* XPElementFactory::createElement(const XPString& localName,
                                           XPNamedNodeMap* attributes, const XPString& prefix,
                                           const XPNamespace* ns)
{
    // The caller has already given up the map, so it would leak if it were not deleted here. For a
    // null map the delete does nothing.
    if (!m_document) {
        delete attributes;
        return nullptr;
    }
    return new XPElement(m_document, qualifiedNameOf(prefix, localName), attributes, localName,
                         prefix, ns, 0);
}

XPText* XPElementFactory::createText(const char* data, int32_t count)
{
    return m_document ? new XPText(m_document, data, count) : nullptr;
}

XPText* XPElementFactory::createCDATASection(const char* data, int32_t count)
{
    return m_document ? new XPCDATASection(m_document, data, count) : nullptr;
}

XPProcessingInstruction* XPElementFactory::createProcessingInstruction(const XPString& target,
                                                                       const XPString& data)
{
    return m_document ? new XPProcessingInstruction(m_document, target, data) : nullptr;
}

XPComment* XPElementFactory::createComment(const XPString& data)
{
    return m_document ? new XPComment(m_document, data) : nullptr;
}

XPDocumentFragment* XPElementFactory::createDocumentFragment()
{
    return m_document ? new XPDocumentFragment(m_document) : nullptr;
}

XPAttr* XPElementFactory::createAttr(const XPString& localName, const XPString& prefix,
                                     const XPNamespace* ns)
{
    if (!m_document)
        return nullptr;
    // The attribute starts with the non-null empty string; a value has to be set afterwards.
    return new XPAttr(m_document, qualifiedNameOf(prefix, localName), localName, prefix, ns,
                      XPString::emptyNonNullXPString());
}

XPEntityReference* XPElementFactory::createEntityReference(const XPString& name)
{
    return m_document ? new XPEntityReference(m_document, name) : nullptr;
}

// Plain elements need nothing at their end tag; a factory that must act on a complete element
// overrides this.
void XPElementFactory::endElement(XPElement*, int32_t) {}
