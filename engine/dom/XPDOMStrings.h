// Small text helpers shared by the document model.
#ifndef XP_DOM_STRINGS_H
#define XP_DOM_STRINGS_H

#include "XPString.h"

// A copy with A-Z lowered; other bytes unchanged.
XPString XPLowerCaseASCII(const XPString& text);

#endif // XP_DOM_STRINGS_H
