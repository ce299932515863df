// The DOCTYPE of an SVG document. A document that declares the public id
// of the stylable draft of 2000-03-03 treats only that draft's namespace
// as SVG.
#ifndef SVG_DOCUMENT_TYPE_H
#define SVG_DOCUMENT_TYPE_H

#include "XPDocumentType.h"

class SVGDocumentType : public XPDocumentType {
public:
    SVGDocumentType(XPDocument* document, const XPString& name, const XPString& publicId,
                    const XPString& systemId, const XPString& internalSubset);
    SVGDocumentType(const SVGDocumentType& other) = default;

    XPNode* cloneNodeShallow() const override;
    void setPublicId(const XPString& publicId) override;

    static const char* const kStylablePublicId;
};

#endif // SVG_DOCUMENT_TYPE_H
