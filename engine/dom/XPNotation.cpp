/*
 * Creates and copies notation nodes and prints them as declaration markup, keeping an absent
 * identifier (null) apart from an empty one.
 */
#include "XPNotation.h"

XPNotation::XPNotation(XPDocument* document, const XPString& name, const XPString* publicId,
                       const XPString* systemId)
    : XPContainerNode(document, NOTATION_NODE, name, XPString(), XPString(), nullptr, nullptr,
                      nullptr, 0)
    , m_publicId(publicId ? *publicId : XPString())
    , m_systemId(systemId ? *systemId : XPString())
{
}

XPNotation::XPNotation(const XPNotation& other) = default;

XPNotation::~XPNotation() = default;

XPNode* XPNotation::cloneNodeShallow() const
{
    return new XPNotation(*this);
}

void XPNotation::printNode(XPString& output) const
{
    output += "    <!NOTATION ";
    output += getNodeName();
    // With both identifiers the line reads PUBLIC and then two quoted literals, as the system one
    // takes no keyword after a public one; with only a system identifier it reads SYSTEM and one
    // literal.
    if (!m_publicId.isNull()) {
        output += " PUBLIC \"";
        XPString text = m_publicId;
        output += makeXMLStringLegal(text, true);
        output += '"';
    } else {
        output += " SYSTEM";
    }
    if (!m_systemId.isNull()) {
        output += " \"";
        XPString text = m_systemId;
        output += makeXMLStringLegal(text, true);
        output += '"';
    }
    output += ">\n";
}
