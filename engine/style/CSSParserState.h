// The state shared by the CSS scanner and grammar during one parse. One
// parse runs at a time; every parse starts by resetting it.
#ifndef CSS_PARSER_STATE_H
#define CSS_PARSER_STATE_H

#include <cstdint>

class CCSSParseTree;

struct CSSParserState {
    // White space is a token (S) while a selector is read, else skipped.
    bool report_ws = false;
    // Error recovery inside a declaration: ";" and "}" read as the end of
    // input and stay unread.
    bool backup_semicolon_or_closecurly = false;
    // Once set, "@import" and "@charset" scan as unknown at-keywords.
    bool finished_imports = false;
    bool finished_charset = false;
    // The tree of the running parse (not owned), null between parses.
    CCSSParseTree* parseTree = nullptr;
    // The first recorded error of the parse, -1 for none.
    int16_t errorStringID = -1;

    void resetCSSParserState() { *this = CSSParserState(); }
    // Only the first error of a parse is kept.
    void setErrorStringID(int16_t id)
    {
        if (errorStringID == -1)
            errorStringID = id;
    }
};

// The errors a parse can record.
enum CSSParseErrorID : int16_t {
    kCSSErrBadStyleSheet = 1,
    kCSSErrBadStyleSheetPlusParam = 2,
    kCSSErrBadCharsetRule = 3,
    kCSSErrBadImportRule = 4,
    kCSSErrBadMediaRule = 5,
    kCSSErrBadPageRule = 6,
    kCSSErrBadFontFaceRule = 7,
    kCSSErrBadColorProfileRule = 8,
    kCSSErrBadSelector = 9,
    kCSSErrBadDeclaration = 10
};

#endif // CSS_PARSER_STATE_H
