// The script placeholder's stand-in evaluation (SVGPlaceholderElements.h).
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGPlaceholderElements.h"

namespace {

const char kDefaultScriptType[] = "text/ecmascript";

XPString scriptImplementationOf(const XPElement* element)
{
    return element->getAttributeNS(SVGDocument::kExtensionNamespace, kAnyNamespaceVersion,
                                   XPString("scriptImplementation"), nullptr);
}

} // namespace

// Gives the inline script only: with a non-empty href the result is empty, which makes
// evaluateScript answer false. Comment nodes count as text too, so a script wrapped in a comment
// is kept.
XPString SVGScriptPlaceholder::getText() const
{
    XPString text = XPString::emptyNonNullXPString();
    const XPString href =
        getAttributeNS(kNamespaceTypeXLink, kAnyNamespaceVersion, XPString("href"), nullptr);
    if (!href.empty())
        return text;
    for (const XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        const uint16_t type = child->getXPNodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE || type == COMMENT_NODE)
            text += child->getNodeValue();
    }
    return text;
}

XPString SVGScriptPlaceholder::getScriptType() const
{
    XPString type = getAttribute(XPString("type"));
    XPString implementation = scriptImplementationOf(this);
    // The root element's scriptImplementation is a fallback for scripts that give neither
    // attribute; a script with a type of its own does not inherit it.
    if (type.empty() && implementation.empty()) {
        const SVGDocument* document = getSVGOwnerDocument();
        if (const SVGElementImpl* root = document ? document->getSVGDocumentElement() : nullptr)
            implementation = scriptImplementationOf(root);
    }
    if (type.empty())
        type = XPString(kDefaultScriptType);
    // With no type and an implementation of "abc" the result is "text/ecmascript; abc".
    if (!implementation.empty()) {
        type += "; ";
        type += implementation;
    }
    return type;
}

// False without a context or without inline text; otherwise the answer is that of evalScript.
bool SVGScriptPlaceholder::evaluateScript()
{
    SVGContext* context = getSVGContext();
    const XPString text = getText();
    if (!context || text.empty())
        return false;
    return context->evalScript(0, false, getScriptType(), text);
}
