// The token codes of the CSS scanner and the semantic value of a scanned
// token: its code and its text (for most tokens the whole lexeme).
#ifndef CSS_PARSER_TOKEN_H
#define CSS_PARSER_TOKEN_H

#include <cstdint>

#include "CSSObject.h"
#include "XPString.h"

enum CSSTokenCode : uint32_t {
    kCSSEndOfInput = 0,
    kCSSS = 257,
    kCSSCDO = 258,
    kCSSCDC = 259,
    kCSSIncludes = 260,
    kCSSDashMatch = 261,
    kCSSString = 262,
    kCSSIdent = 263,
    kCSSHash = 264,
    kCSSImportSym = 265,
    kCSSPageSym = 266,
    kCSSMediaSym = 267,
    kCSSFontFaceSym = 268,
    kCSSCharsetSym = 269,
    kCSSColorProfileSym = 270,
    kCSSAtKeyword = 271,
    kCSSFirstChild = 272,
    kCSSLink = 273,
    kCSSVisited = 274,
    kCSSActive = 275,
    kCSSHover = 276,
    kCSSFocus = 277,
    kCSSLang = 278,
    kCSSEms = 279,
    kCSSExs = 280,
    kCSSPx = 281,
    kCSSCm = 282,
    kCSSMm = 283,
    kCSSIn = 284,
    kCSSPt = 285,
    kCSSPc = 286,
    kCSSDeg = 287,
    kCSSRad = 288,
    kCSSGrad = 289,
    kCSSMs = 290,
    kCSSSecs = 291,
    kCSSHz = 292,
    kCSSKhz = 293,
    kCSSDimen = 294,
    kCSSPercentage = 295,
    kCSSNumber = 296,
    kCSSURI = 297,
    kCSSAttrFunc = 298,
    kCSSCounterFunc = 299,
    kCSSCountersFunc = 300,
    kCSSRectFunc = 301,
    kCSSRGBFunc = 302,
    kCSSFormatFunc = 303,
    kCSSLocalFunc = 304,
    kCSSICCColorFunc = 305,
    kCSSFunction = 306,
    kCSSUnicodeRange = 307
};

// The eight function tokens that have a value type of their own, attr( to
// icc-color( (consecutive codes); unlike a generic FUNCTION they take no
// sign.
inline bool isSpecialFunctionToken(uint32_t code)
{
    return code >= kCSSAttrFunc && code <= kCSSICCColorFunc;
}

class CSSParserToken : public CSSObject {
public:
    // A STRING token's text loses every backslash that starts a line
    // continuation (with its line end); no other escape is decoded.
    CSSParserToken(uint32_t code, const XPString& text);

    uint32_t getCode() const { return m_code; }
    const XPString& getText() const { return m_text; }

private:
    uint32_t m_code;
    XPString m_text;
};

#endif // CSS_PARSER_TOKEN_H
