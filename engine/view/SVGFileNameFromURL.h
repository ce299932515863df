// The last component of a URL or path, offered as the default name when a
// document is saved.
#ifndef SVG_FILE_NAME_FROM_URL_H
#define SVG_FILE_NAME_FROM_URL_H

#include "XPString.h"

// What follows the later of the last "/" and the last "\" (the last ":"
// stands in for "\" when there is none, so "c:name" gives "name"); the
// whole text when there is no separator; "Image" for a null text.
XPString fileNameFromURL(const XPString& url);

#endif // SVG_FILE_NAME_FROM_URL_H
