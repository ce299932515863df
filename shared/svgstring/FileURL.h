// File paths as "file:" URLs, and URL text with unsafe bytes escaped.
#ifndef FILE_URL_H
#define FILE_URL_H

#include "XPString.h"
#include "XPUString.h"

// "file://" and the absolute path with every byte that is not allowed in a
// URL path percent-encoded ("/tmp/a b.svg" gives "file:///tmp/a%20b.svg").
// A relative path gets the missing slash. Length 0 means up to the NUL.
// Answers the number of path bytes read.
unsigned long pathToCanonicalURL(const char* path, unsigned long length, XPString& url);

// Appends an ASCII punctuation character as it stands when URL text may
// carry it (existing percent escapes included), else as a percent escape.
void appendURLPunctuation(char c, XPString& url);

// Escapes the bytes of URL text that may not appear in a URL as they are.
// An empty text gives an empty URL and false.
bool encodeURL(const XPString& text, XPString& url);

// As pathToCanonicalURL for a path in the locale's multibyte encoding;
// characters beyond ASCII are escaped as their UTF-8 bytes. False (and an
// empty URL) when the path cannot be decoded or memory runs out.
bool pathToPlatformURL(const XPString& path, XPUString& url);

#endif // FILE_URL_H
