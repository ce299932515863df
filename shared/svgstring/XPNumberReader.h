// The engine's one way of reading a decimal number out of text. Documents,
// style sheets and scripts always write numbers with a '.' decimal point,
// whatever locale the host process has switched to (a browser may well set
// LC_NUMERIC to a locale whose point is ','), so every number the engine
// reads goes through here rather than through strtod or atof.
#ifndef XP_NUMBER_READER_H
#define XP_NUMBER_READER_H

// The syntax of strtod in the C locale: leading white space, an optional
// sign, digits with an optional '.', an optional exponent (and strtod's
// other forms). 0 when the text starts with no number; `end`, when given,
// receives the first byte after the number (the text itself when there is
// none). Magnitudes beyond the double range give +-HUGE_VAL.
double XPReadNumber(const char* text, const char** end = nullptr);

#endif // XP_NUMBER_READER_H
