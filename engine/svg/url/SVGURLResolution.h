// A URL of the document (a link, a resource, a script's request) made
// absolute against the document's URL.
#ifndef SVG_URL_RESOLUTION_H
#define SVG_URL_RESOLUTION_H

#include "XPString.h"

// `domain` is the base's domain (SVGContext::getDomainOfAbsoluteURL):
//   - an empty URL, or one with a scheme (any ":"), stays as it is;
//   - one that starts with "/" or "\" goes under the base's domain ("/"
//     of a file: base gives "file://" and the path);
//   - a fragment alone ("#v") goes with the base document;
//   - otherwise it replaces the base's last segment, and "dir/.."
//     segments are dropped, never climbing into the host part.
// Without a base to go by (no separator in it, or no domain for a
// root-relative URL) the URL stays as it is.
XPString resolveURLAgainst(const XPString& base, const XPString& domain, const XPString& url);
// The same with the base's own domain.
XPString resolveURLAgainst(const XPString& base, const XPString& url);

// Whether the URL runs script when followed: "javascript:" in any letter
// case, after leading blanks and control characters and with tabs and line
// breaks anywhere in the scheme ignored, as browsers read it.
bool isJavaScriptURL(const XPString& url);

#endif // SVG_URL_RESOLUTION_H
