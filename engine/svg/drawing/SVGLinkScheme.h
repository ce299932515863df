// Whether a link's URL would run script instead of going somewhere. A
// browser reads the scheme after dropping leading blanks and control
// characters and every tab and line break, so the test does the same.
#ifndef SVG_LINK_SCHEME_H
#define SVG_LINK_SCHEME_H

#include "XPString.h"

bool SVGIsJavaScriptURL(const XPString& url);

#endif // SVG_LINK_SCHEME_H
