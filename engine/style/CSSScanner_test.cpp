/*
 * Runs short CSS texts through the scanner and compares the token codes, and in one test the exact
 * lexemes, with hand-written lists. A helper drives the scanner until it reports the end and
 * copies out what it returned. The parser state handed in decides whether white space is reported,
 * whether import and charset keywords are still recognised, and whether a semicolon or closing
 * brace ends the scan.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CSSParserState.h"
#include "CSSParserToken.h"
#include "CSSScanner.h"

namespace {

struct Scanned {
    std::vector<uint32_t> codes;
    std::vector<std::string> lexemes;
};

Scanned scan(const std::string& text, const CSSParserState& state)
{
    CSSScanner scanner(text.data(), text.size(), state);
    Scanned result;
    // The bound turns a scanner that never reports the end into a failed comparison instead of a
    // hang, so a text here must yield fewer than 100 tokens.
    for (int guard = 0; guard < 100; ++guard) {
        const CSSScannedToken token = scanner.next();
        if (token.code == kCSSEndOfInput)
            break;
        result.codes.push_back(token.code);
        // The lexeme points into the scanner's own buffer, which is freed when this function
        // returns, so the bytes are copied.
        result.lexemes.push_back(std::string(token.lexeme, token.length));
    }
    return result;
}

Scanned scan(const std::string& text)
{
    // The scanner keeps a reference to the state; the temporary outlives it because the scanner is
    // destroyed inside the call.
    return scan(text, CSSParserState());
}

} // namespace

TEST(CSSScanner, LongestMatchThenTableOrder)
{
    // "link" matches keyword and identifier at length 4, and the keyword, offered first, wins; in
    // "linked" the identifier wins with 6 over 4.
    struct Case {
        const char* text;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"link", {kCSSLink}},
        {"LINK", {kCSSLink}},
        {"linked", {kCSSIdent}},
        {"lang(", {kCSSLang}},
        {"langx(", {kCSSFunction}},
        {"first-child", {kCSSFirstChild}},
        {"rgb(", {kCSSRGBFunc}},
        {"icc-color(", {kCSSICCColorFunc}},
        {"url(a.svg)", {kCSSURI}},
        {"URL( \"a b\" )", {kCSSURI}},
        {"url(a b)", {kCSSFunction, kCSSIdent, kCSSIdent, ')'}},
        {"url(a", {kCSSFunction, kCSSIdent}},
        // The longest string ("a\") ") is not followed by ")"; the shorter
        // one ("a\" with a plain backslash) is, and makes the URI.
        {"url(\"a\\\") \"b\")", {kCSSURI, kCSSString, ')'}},
        {"12px", {kCSSPx}},
        {"12PX", {kCSSPx}},
        {"1em", {kCSSEms}},
        {"1ex", {kCSSExs}},
        {"1e3", {kCSSNumber}},
        {"1e-3px", {kCSSPx}},
        {"1e3x", {kCSSDimen}},
        {"10dpi", {kCSSDimen}},
        {"1.", {kCSSNumber}},
        {".5%", {kCSSPercentage}},
        {"2khz 2hz 3s 4ms 5grad 6rad 7deg", {kCSSKhz, kCSSHz, kCSSSecs, kCSSMs, kCSSGrad, kCSSRad, kCSSDeg}},
        {"1in 1pt 1pc 1cm 1mm", {kCSSIn, kCSSPt, kCSSPc, kCSSCm, kCSSMm}},
        {"-5px", {'-', kCSSPx}},
        {"#abc #-", {kCSSHash, kCSSHash}},
        {"# x", {'#', kCSSIdent}},
        {"@import @page @media @font-face @charset @color-profile @other",
         {kCSSImportSym, kCSSPageSym, kCSSMediaSym, kCSSFontFaceSym, kCSSCharsetSym,
          kCSSColorProfileSym, kCSSAtKeyword}},
        {"@importx", {kCSSAtKeyword}},
        {"<!-- -->", {kCSSCDO, kCSSCDC}},
        {"~= |= ~", {kCSSIncludes, kCSSDashMatch, '~'}},
        {"U+0025-00FF u+4?? U+", {kCSSUnicodeRange, kCSSUnicodeRange, kCSSIdent, '+'}},
        {"a_b", {kCSSIdent, '_', kCSSIdent}},
        {"\\31 23", {kCSSIdent}},
        {"/* c */x/* open", {kCSSIdent, '/', '*', kCSSIdent}},
        {"'a\\'b' \"c", {kCSSString, '"', kCSSIdent}},
        {"'a\\'", {kCSSString}},
        {"'a\nb'", {'\'', kCSSIdent, kCSSIdent, '\''}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan(c.text).codes, c.codes) << c.text;
}

TEST(CSSScanner, WhiteSpaceAroundOperatorsAndSelectors)
{
    CSSParserState selectors;
    selectors.report_ws = true;
    EXPECT_EQ(scan("a b", selectors).codes, (std::vector<uint32_t>{kCSSIdent, kCSSS, kCSSIdent}));
    // An operator token swallows the white space on both sides, so " > " is one token of length 3
    // and beats the lone space.
    EXPECT_EQ(scan("a > b , c + d {", selectors).codes,
              (std::vector<uint32_t>{kCSSIdent, '>', kCSSIdent, ',', kCSSIdent, '+', kCSSIdent, '{'}));
    EXPECT_EQ(scan("a b", CSSParserState()).codes, (std::vector<uint32_t>{kCSSIdent, kCSSIdent}));
    // A semicolon absorbs no white space, so the space stays a token.
    EXPECT_EQ(scan("a ;", selectors).codes, (std::vector<uint32_t>{kCSSIdent, kCSSS, ';'}));
}

TEST(CSSScanner, ImportAndCharsetTurnIntoAtKeywordsOnceFinished)
{
    CSSParserState finished;
    finished.finished_imports = true;
    finished.finished_charset = true;
    EXPECT_EQ(scan("@import @charset", finished).codes,
              (std::vector<uint32_t>{kCSSAtKeyword, kCSSAtKeyword}));
}

TEST(CSSScanner, SkippingStopsBeforeSemicolonOrBrace)
{
    CSSParserState skipping;
    skipping.backup_semicolon_or_closecurly = true;
    // The semicolon inside the quotes belongs to the string token; the bare one after "d" ends the
    // scan, and "e" is never reached.
    EXPECT_EQ(scan("a 'b;c' (d; e", skipping).codes,
              (std::vector<uint32_t>{kCSSIdent, kCSSString, '(', kCSSIdent}));
    EXPECT_EQ(scan("}", skipping).codes.size(), 0u);
}

TEST(CSSScanner, NulEndsTheInputAndLexemesAreWhole)
{
    const char text[] = "a\0b";
    // The explicit length keeps the NUL and the "b" in the string, so it is the scanner that cuts
    // the text.
    const Scanned s = scan(std::string(text, 3));
    EXPECT_EQ(s.codes, (std::vector<uint32_t>{kCSSIdent}));
    // For the number, 4 bytes of digits, 2 of exponent and 2 of unit make one lexeme of 8.
    const Scanned t = scan("url( x.svg ) 12.5e2px");
    EXPECT_EQ(t.lexemes, (std::vector<std::string>{"url( x.svg )", "12.5e2px"}));
}
