/*
 * Reads texts off the node tree through the XPElement and XPNode interfaces and keeps no state:
 * namespaced attribute lookups, and one pass over a node's direct children that does not go
 * deeper.
 */
#include "SVGElementTexts.h"

#include "XPCharacterData.h"
#include "XPElement.h"

XPString SVGXLinkHref(const XPElement& element)
{
    return element.getAttributeNS(kNamespaceTypeXLink, kAnyNamespaceVersion, XPString("href"),
                                  nullptr);
}

XPString SVGExtensionAttribute(const XPElement& element, const char* name)
{
    return element.getAttributeNS(kNamespaceTypeKelvo, kAnyNamespaceVersion, XPString(name),
                                  nullptr);
}

XPString SVGGatherChildText(const XPNode& node, SVGChildText mode)
{
    // Starts non-null, so a node without matching children gives an empty string and not a null
    // one.
    XPString text = XPString::emptyNonNullXPString();
    for (const XPNode* child = node.getXPFirstChild(); child; child = child->getXPNextSibling()) {
        const uint16_t type = child->getXPNodeType();
        const bool wanted = type == TEXT_NODE || type == CDATA_SECTION_NODE
            || (type == COMMENT_NODE && mode == SVGChildText::kWithComments);
        if (!wanted)
            continue;
        // The cast holds because only text, CDATA and comment nodes get past the test above.
        text.append(static_cast<const XPCharacterData*>(child)->getData());
        if (mode == SVGChildText::kWithoutCommentsBlankAfterEach)
            text.append(" ");
    }
    return text;
}
