// The ASCII character classes of the SVG attribute syntaxes (path data,
// clock values, keywords, lists). Bytes of other scripts belong to none.
#ifndef XP_CHAR_CLASSES_H
#define XP_CHAR_CLASSES_H

inline bool XPIsASCIIDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool XPIsASCIILetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Space, tab, CR and LF: what these syntaxes skip between tokens.
inline bool XPIsSVGBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

#endif // XP_CHAR_CLASSES_H
