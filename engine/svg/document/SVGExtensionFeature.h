// The DOM feature that names the maker's SVG extensions.
#ifndef SVG_EXTENSION_FEATURE_H
#define SVG_EXTENSION_FEATURE_H

#include "XPString.h"

// The feature name, in any letter case.
bool SVGIsExtensionFeature(const XPString& feature);
// Empty, or a text that reads as the number 1.0 ("1", "1.0", "1.00").
bool SVGIsVersionOneNumber(const XPString& version);

#endif // SVG_EXTENSION_FEATURE_H
