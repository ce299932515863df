/*
 * Builds, prints and copies an entity declaration, whose replacement text is held as child nodes
 * and written out as one quoted literal.
 */
#include "XPEntity.h"

XPEntity::XPEntity(XPDocument* document, const XPString& name, const XPString* publicId,
                   const XPString* systemId, const XPString* notationName)
    : XPContainerNode(document, ENTITY_NODE, name, XPString(), XPString(), nullptr, nullptr,
                      nullptr, 0)
    , m_systemId(systemId ? *systemId : XPString())
    , m_publicId(publicId ? *publicId : XPString())
    , m_notationName(notationName ? *notationName : XPString())
{
}

XPEntity::XPEntity(const XPEntity& other)
    : XPContainerNode(other)
{
}

XPEntity::~XPEntity() = default;

void XPEntity::printNode(XPString& output) const
{
    output += "    <!ENTITY ";
    output += getNodeName();
    output += " \"";
    // Text lands between the double quotes written here, so it is escaped for an entity value,
    // while other children print their own markup. An entity with no children still gets its pair
    // of quotes.
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (child->getXPNodeType() == TEXT_NODE) {
            appendEscapedMarkup(output, child->getNodeValue(), kMarkupEntityValue);
        } else {
            child->printNode(output);
        }
    }
    output += "\">\n";
}

XPNode* XPEntity::cloneNodeShallow() const
{
    return new XPEntity(*this);
}
