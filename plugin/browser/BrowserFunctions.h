// The plug-in's copy of the browser's function table, taken at
// initialisation; every call into the browser goes through it.
#ifndef BROWSER_FUNCTIONS_H
#define BROWSER_FUNCTIONS_H

#include "npapi/npfunctions.h"

// Zero-filled until the browser initialises the plug-in.
extern NPNetscapeFuncs gBrowserFunctions;

#endif // BROWSER_FUNCTIONS_H
