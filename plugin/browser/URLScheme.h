// Recognising URLs that would run script in the browser's page.
#ifndef URL_SCHEME_H
#define URL_SCHEME_H

// Whether the URL names the javascript: scheme as a browser reads it:
// leading blanks and control characters skipped, tabs and line breaks
// inside the scheme ignored, letters in any case.
bool isJavaScriptURL(const char* url);

#endif // URL_SCHEME_H
