// How the CSS object model writes text that reads back as what it was
// written from. Strings are kept as the scanner gave them (escapes are not
// decoded), so a string is written verbatim between the quote it can stand
// in, and only a text that fits no quote is escaped: the escaped text then
// reads back as itself, so a second print equals the first.
#ifndef CSS_SERIALIZATION_H
#define CSS_SERIALIZATION_H

#include "XPString.h"

// The text as a string token: between double quotes when it reads back
// unchanged there, else between single quotes, else escaped between double
// quotes. The result never ends inside an escape, so nothing written after
// it can be taken into the string.
XPString CSSQuotedString(const XPString& text);

// True when the text reads back as exactly one identifier that is neither
// a pseudo-class keyword nor "inherit".
bool CSSIsPlainIdentifier(const XPString& text);

// The identifier as it stands when it reads back as one, else as a string.
XPString CSSIdentifierOrString(const XPString& text);

#endif // CSS_SERIALIZATION_H
