/*
 * Answers DOM feature queries, makes and deletes drawing documents, builds the version text and
 * frees the colour table.
 */
#include "SVGImplementation.h"

#include "ColorDictionary.h"
#include "SVGDrawDocument.h"
#include "SOMPackage.h"
#include "SVGExtensionFeature.h"
#include "XPDOMException.h"

SVGImplementation::~SVGImplementation() = default;

bool SVGImplementation::hasFeature(const XPString& feature, const XPString& version) const
{
    // The version is compared as text, so "1" does not match here and the question goes on to the
    // base class.
    if (SVGIsExtensionFeature(feature) && (version.empty() || version.compare("1.0") == 0))
        return true;
    return XPDOMImplementation::hasFeature(feature, version);
}

XPDocumentType* SVGImplementation::createDocumentType(const XPString&, const XPString&,
                                                      const XPString&)
{
    XPCheckErr::ThrowDOMException(NOT_SUPPORTED_ERR);
}

SVGDrawDocument* SVGImplementation::createDrawDocument(SVGContext* context)
{
    return new SVGDrawDocument(context);
}

void SVGImplementation::destroyDrawDocument(SVGDrawDocument*& document)
{
    // The pointer is taken by reference so that a second call with the same variable deletes null,
    // which does nothing.
    delete document;
    document = nullptr;
}

XPString SVGImplementation::getDerizEDIPluginVersion()
{
    XPString version("Kelvo; ");
    version += SOMPackageGetEntryPoints(1)->version;
    return version;
}

void SVGImplementation::releaseMemory()
{
    ColorDictionary dictionary;
    dictionary.release();
}
