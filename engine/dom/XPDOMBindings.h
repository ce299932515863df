// The object-model bindings of the document model's classes: which member
// of which engine class each method row of the dom and events modules
// calls, and how DOM exceptions cross to a framework. Installed at library
// load; installing again changes nothing.
#ifndef XP_DOM_BINDINGS_H
#define XP_DOM_BINDINGS_H

#include <cstddef>

#include "SOMRecords.h"
#include "XPString.h"

// Answers the number of bindings the package refused (0 when every
// member's signature matches its method row).
size_t XPInstallDOMBindings();

// The text of a failed call that raised a DOM exception; the record's extra
// information is the exception's code.
XPString XPDOMException_toString(const SOMErrorInfo_s* error);

#endif // XP_DOM_BINDINGS_H
