// The CSS grammar, read by recursive descent over the scanner's tokens. It
// keeps the error discipline of an LALR parser with error productions: a
// syntax error unwinds to the innermost construct that has an error
// production (a declaration, a selector, an at-rule after its keyword)
// and resumes there; when nothing encloses the error, the parse gives up.
// Everything built for an abandoned construct is freed on the way out.
#ifndef CSS_GRAMMAR_H
#define CSS_GRAMMAR_H

#include <cstdint>

#include "CSSParserActions.h"
#include "CSSScanner.h"

class CCSSParseTree;
struct CSSParserState;

class CSSGrammar {
public:
    // Deeper nesting of functions or at-rule blocks makes the parse give
    // up, as a parser stack limit would; it keeps recursion bounded.
    static const int kMaxNesting = 1000;

    CSSGrammar(CSSScanner& scanner, CCSSParseTree& tree, CSSParserState& state);

    // The sheet of the whole text, or null when the parse gave up.
    CSSStyleSheet* parseStyleSheet();
    // The declarations of a text that is one block "{...}" and nothing
    // else, read as parseStyleSheet reads that block; null when the text
    // is anything else or the parse gives up.
    Owned<CSSStyleDeclaration> parseLoneBlock();

private:
    struct SyntaxError {};
    struct GiveUp {};
    enum class Level { TopLevel, AtRuleBody, MediaBody };

    uint32_t look();
    Owned<CSSParserToken> shift();
    void discard() { m_haveLook = false; }
    void expect(uint32_t code);
    [[noreturn]] void syntaxError();
    void enterNesting();

    void spacing();
    Owned<CSSRule> charsetRest();
    Owned<CSSRule> importRule();
    Owned<CSSRuleList> ruleList(Level level);
    Owned<CSSRule> rule(Level level);
    Owned<CSSRule> mediaRule();
    Owned<CSSRule> pageRule();
    Owned<CSSRule> blockRule(uint32_t keyword);
    void unknownAtRule();
    Owned<MediaList> mediumList();
    Owned<CSSRule> rulesetWithSelectors(Level level);
    Owned<CSSRule> rulesetWithoutSelectors();
    Owned<CSSStyleDeclaration> declarationList();
    Owned<CSSPropertyDeclaration> declarationOpt();
    void skipToEndOfDeclaration();

    Owned<CSSSelectorList> selectorList();
    Owned<CSSSelector> selector();
    Owned<CSSSimpleSelector> simpleSelector();
    Owned<CSSSimpleSelectorModifier> modifier();
    Owned<CSSSimpleSelectorModifier> attributeSelector();
    Owned<CSSSimpleSelectorModifier> pseudoClass();
    void spaceOpt();

    Owned<CSSValue> expr();
    Owned<CSSValue> term();
    Owned<CSSValue> functionCall();

    static bool isTermStart(uint32_t code);
    static bool isNumeric(uint32_t code);
    static bool isModifierStart(uint32_t code);

    CSSScanner& m_scanner;
    CCSSParseTree& m_tree;
    CSSParserState& m_state;
    CSSScannedToken m_look;
    bool m_haveLook = false;
    // Tokens still to be shifted before errors are reported again; 3 right
    // after an error. A fresh error at 3 first drops the look-ahead token.
    int m_errorStatus = 0;
    int m_nesting = 0;
};

#endif // CSS_GRAMMAR_H
