// The engine's DOM implementation object for SVG: where drawing documents
// are made and destroyed, feature queries answered and the engine's version
// string comes from. It keeps no state.
#ifndef SVG_IMPLEMENTATION_H
#define SVG_IMPLEMENTATION_H

#include "XPDOMImplementation.h"

class SVGContext;
class SVGDrawDocument;

class SVGImplementation : public XPDOMImplementation {
public:
    SVGImplementation() = default;
    ~SVGImplementation() override;

    // The extension feature (any letter case) with version "" or "1.0";
    // everything else as the document model answers.
    bool hasFeature(const XPString& feature, const XPString& version) const override;
    // Documents get their DOCTYPE from the parser: NOT_SUPPORTED_ERR.
    XPDocumentType* createDocumentType(const XPString& qualifiedName, const XPString& publicId,
                                       const XPString& systemId) override;

    // The caller owns the document.
    static SVGDrawDocument* createDrawDocument(SVGContext* context);
    // Deletes the document (a null one is ignored) and clears the pointer.
    static void destroyDrawDocument(SVGDrawDocument*& document);
    static XPString getDerizEDIPluginVersion();
    // Frees the colour-keyword table; it is built again on next use.
    static void releaseMemory();
};

#endif // SVG_IMPLEMENTATION_H
