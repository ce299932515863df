/*
 * Clones the DOCTYPE of an SVG document and, when its public id becomes the stylable draft's,
 * makes the usual SVG namespace unfamiliar to the owner document.
 */
#include "SVGDocumentType.h"

#include "SVGDocument.h"
#include "XPDocument.h"

const char* const SVGDocumentType::kStylablePublicId = "-//W3C//DTD SVG 20000303 Stylable//EN";

SVGDocumentType::SVGDocumentType(XPDocument* document, const XPString& name,
                                 const XPString& publicId, const XPString& systemId,
                                 const XPString& internalSubset)
    : XPDocumentType(document, name, publicId, systemId, internalSubset)
{
}

XPNode* SVGDocumentType::cloneNodeShallow() const
{
    return new SVGDocumentType(*this);
}

// An id handed to the constructor does not pass through here and leaves the catalog as it is.
void SVGDocumentType::setPublicId(const XPString& publicId)
{
    XPDocumentType::setPublicId(publicId);
    if (publicId.compare(kStylablePublicId) != 0)
        return;
    XPDocument* document = getXPOwnerDocument();
    if (XPNamespaceCollection* namespaces = document ? document->getNamespaceCatalog() : nullptr)
        namespaces->makeUnfamiliar(SVGDocument::kSVGNamespace, 2);
}
