/*
 * Keeps an attribute's value as child nodes and turns it back into one string on request. The
 * constructor and later changes both go through setValue, which replaces the children with a
 * single text node and then tells the owner element, if there is one. getValue joins the children
 * again, and printing builds on that joined value. The owner element takes the place of a parent
 * when deciding whether the attribute may be deleted.
 */
#include "XPAttr.h"

#include "XPDocument.h"
#include "XPElement.h"
#include "XPEntityReference.h"
#include "XPText.h"

XPAttr::XPAttr(XPDocument* document, const XPString& qualifiedName, const XPString& localName,
               const XPString& prefix, const XPNamespace* ns, const XPString& value)
    : XPContainerNode(document, ATTRIBUTE_NODE, qualifiedName, localName, prefix, ns, nullptr,
                      nullptr, 0)
    , m_specified(true)
    , m_ownerElement(nullptr)
{
    // No child and no owner exist yet, so this creates the text child, even for an empty value,
    // and notifies nobody.
    setValue(value);
}

XPAttr::XPAttr(const XPAttr& other)
    : XPContainerNode(other)
    , m_specified(true)
    , m_ownerElement(nullptr)
{
    for (XPNode* child = other.getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (XPNode* copy = child->cloneXPNode(false, nullptr))
            appendXPChild(copy);
    }
}

XPAttr::~XPAttr() = default;

void XPAttr::cleanup()
{
    // An attribute reports no parent, so the owner element is what keeps it alive here.
    if (!m_ownerElement && !hasPeers())
        cleanupChildrenAndDelete();
}

XPNode* XPAttr::cloneXPNode(bool, XPDocument* document)
{
    return XPNode::cloneXPNode(false, document);
}

XPString XPAttr::getValue() const
{
    XPString value;
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        switch (child->getXPNodeType()) {
        case TEXT_NODE:
        case CDATA_SECTION_NODE:
            value += static_cast<XPCharacterData*>(child)->getData();
            break;
        case ENTITY_REFERENCE_NODE: {
            const XPString expanded = static_cast<XPEntityReference*>(child)->expandTextValue();
            if (!expanded.empty())
                value += expanded;
            break;
        }
        default:
            break;
        }
    }
    return value.empty() ? XPString::emptyNonNullXPString() : value;
}

void XPAttr::setValue(const XPString& value)
{
    XPNode* first = getXPFirstChild();
    // Only a sole child with the same value counts as unchanged. Children "a" and "b" set to "ab"
    // are still rebuilt into one node.
    if (first && !first->getXPNextSibling() && first->isNodeValueEqual(value))
        return;
    while (XPNode* child = getXPFirstChild()) {
        removeXPChild(child);
        child->cleanup();
    }
    XPDocument* document = getXPOwnerDocument();
    XPText* text = document ? document->createTextNode(value) : nullptr;
    if (!text)
        text = new XPText(document, value, 0, value.length());
    appendChild(text);
    // The new text is already in place, so an element that reads the attribute back during this
    // call sees the new value.
    if (m_ownerElement)
        m_ownerElement->attributeChangedNS(getNamespace(), getNodeName(), value, false);
}

void XPAttr::printNode(XPString& output) const
{
    printNode(output, getNodeName(), getValue());
}

void XPAttr::printNode(XPString& output, const XPString& name, const XPString& value)
{
    output += ' ';
    if (name.compare("xmlns:xmlns") == 0)
        output += "xmlns";
    else
        output += name;
    output += "=\"";
    appendEscapedMarkup(output, value, kMarkupAttributeValue);
    output += '"';
}

XPNode* XPAttr::cloneNodeShallow() const
{
    return new XPAttr(*this);
}
