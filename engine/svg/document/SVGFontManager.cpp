/*
 * Supplies the fallback font manager, which ignores faces and finds no font, and chooses between
 * it and what an installed factory makes.
 */
#include "SVGFontManager.h"

#include <climits>

namespace {

SVGFontManager::Factory s_factory = nullptr;

} // namespace

void SVGFontManager::setFactory(Factory factory)
{
    s_factory = factory;
}

SVGFontManager* SVGFontManager::create(SVGDocument* document)
{
    if (s_factory) {
        // A factory that answers null is treated as if none were installed.
        if (SVGFontManager* manager = s_factory(document))
            return manager;
    }
    return new SVGFontManager(document);
}

void SVGFontManager::addFontFace(const XPString&, const SVGFontProperties&, const XPString&,
                                 const XPString&, SVGElementImpl*)
{
}

SVGAbstractFont* SVGFontManager::findFont(const XPString&, const SVGFontProperties&,
                                          SVGDrawTextContainerElement*, int* quality)
{
    // Lower is better, so INT_MAX loses to any real match.
    if (quality)
        *quality = INT_MAX;
    return nullptr;
}

SVGAbstractFont* SVGFontManager::findFont(const SVGStringList*, const SVGFontProperties&,
                                          SVGDrawTextContainerElement*)
{
    return nullptr;
}
