/*
 * Answers whether a feature name and version ask for the SVG extensions.
 */
#include "SVGExtensionFeature.h"

#include "SVGDocumentAtoms.h"
#include "XPAtom.h"
#include "XPDOMStrings.h"
#include "XPNumberReader.h"

bool SVGIsExtensionFeature(const XPString& feature)
{
    return XPLowerCaseASCII(feature) == XPAtom::atom(kAtomExtensionFeature);
}

bool SVGIsVersionOneNumber(const XPString& version)
{
    if (version.empty())
        return true;
    const char* text = version.c_str();
    const char* end = text;
    const double number = XPReadNumber(text, &end);
    // The whole text must be the number: "1x" stops early, "2" has another value.
    return end != text && end == text + version.length() && number == 1.0;
}
