/*
 * Builds a style sheet, or the declarations of one lone block, by recursive descent: the
 * productions look one token ahead, take tokens with shift() and hand the finished parts to
 * CSSParserActions. The look-ahead is scanned only when it is asked for, so a flag set in m_state
 * right after a shift is in place before the next token is scanned. SyntaxError travels up to the
 * nearest production that can drop or mend its construct, while GiveUp passes them all and ends
 * the parse with null. What a failed production leaves unread becomes the input of the next one.
 */
#include "CSSGrammar.h"

#include "CSSParseOptionalAttributeValue.h"
#include "CSSParseTree.h"
#include "CSSParserState.h"
#include "CSSParserToken.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSSelectorModifiers.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "MediaList.h"

namespace {

// Counts one level of nesting for the lifetime of a scope.
class NestingScope {
public:
    explicit NestingScope(int& nesting) : m_nesting(nesting) { ++m_nesting; }
    ~NestingScope() { --m_nesting; }
    // A copy would count down a second time for one count up.
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    int& m_nesting;
};

} // namespace

CSSGrammar::CSSGrammar(CSSScanner& scanner, CCSSParseTree& tree, CSSParserState& state)
    : m_scanner(scanner), m_tree(tree), m_state(state)
{
}

uint32_t CSSGrammar::look()
{
    if (!m_haveLook) {
        m_look = m_scanner.next();
        m_haveLook = true;
    }
    return m_look.code;
}

Owned<CSSParserToken> CSSGrammar::shift()
{
    // The caller may not have looked yet, so this makes sure there is a token to take. After an
    // error three shifts bring m_errorStatus from 3 back to 0, but a single one is enough for the
    // next error to keep its look-ahead token.
    look();
    m_haveLook = false;
    if (m_errorStatus > 0)
        --m_errorStatus;
    return Owned<CSSParserToken>(m_tree.createParseNode(m_look.code, m_look.lexeme, m_look.length));
}

void CSSGrammar::expect(uint32_t code)
{
    // syntaxError() throws, so a wrong token is not shifted. It stays the look-ahead for the
    // production that recovers, unless m_errorStatus was already 3.
    if (look() != code)
        syntaxError();
    shift();
}

void CSSGrammar::syntaxError()
{
    // When `@import 5;` fails, the 5 is still unread and the status is 3. The selector tried next
    // fails on the same 5, and it is discarded here; without that, a recovery that shifts nothing
    // could meet one token again and again.
    if (m_errorStatus == 3) {
        // Just recovered and failed again on the same token: drop it, or
        // give up when it is the end of the input.
        if (look() == kCSSEndOfInput)
            throw GiveUp();
        discard();
    }
    m_errorStatus = 3;
    throw SyntaxError();
}

void CSSGrammar::enterNesting()
{
    // Call this before making the NestingScope. With m_nesting at 999 the 1000th level still
    // opens, and at 1000 the next one gives up. Media blocks need no count, because their bodies
    // cannot hold another at-rule.
    if (m_nesting >= kMaxNesting)
        throw GiveUp();
}

CSSStyleSheet* CSSGrammar::parseStyleSheet()
{
    try {
        Owned<CSSRule> charset;
        if (look() == kCSSCharsetSym) {
            shift();
            charset = charsetRest();
        } else {
            m_state.finished_charset = true;
        }
        spacing();
        Owned<CSSRuleList> imports(new CSSRuleList);
        while (look() == kCSSImportSym) {
            shift();
            // A failed import comes back as null. The loop goes on if the next unread token is
            // another import keyword; otherwise the rest of the failed rule is left for ruleList()
            // to read.
            CSSParserActions::appendRule(*imports, importRule());
            spacing();
        }
        // By now the look-ahead has proved not to be an import; the tokens after it are scanned
        // with the flag set.
        m_state.finished_imports = true;
        Owned<CSSRuleList> rules = ruleList(Level::TopLevel);
        return CSSParserActions::createCSSStyleSheet(m_tree, std::move(charset), std::move(imports),
                                                     std::move(rules));
    } catch (const SyntaxError&) {
        // No construct around the error has an error production.
        return nullptr;
    } catch (const GiveUp&) {
        return nullptr;
    }
}

Owned<CSSStyleDeclaration> CSSGrammar::parseLoneBlock()
{
    try {
        if (look() != '{')
            return nullptr;
        // The state parseStyleSheet is in when it reaches the first rule.
        m_state.finished_charset = true;
        m_state.finished_imports = true;
        // Both flags are set before this point, so the tokens behind the brace are scanned with
        // them. The brace itself needs no parse node.
        discard();
        Owned<CSSStyleDeclaration> block = declarationList();
        expect('}');
        // A bad declaration inside the block is merely dropped and the block still comes back, but
        // a token behind the closing brace turns the answer into null.
        if (look() != kCSSEndOfInput)
            return nullptr;
        return block;
    } catch (const SyntaxError&) {
        return nullptr;
    } catch (const GiveUp&) {
        return nullptr;
    }
}

void CSSGrammar::spacing()
{
    // These are the HTML comment marks, which CSS allows between the statements of a sheet.
    while (look() == kCSSCDO || look() == kCSSCDC)
        shift();
}

Owned<CSSRule> CSSGrammar::charsetRest()
{
    try {
        if (look() != kCSSString)
            syntaxError();
        Owned<CSSParserToken> encoding = shift();
        expect(';');
        m_state.finished_charset = true;
        return CSSParserActions::createCSSCharsetRule(std::move(encoding));
    } catch (const SyntaxError&) {
        // Set on this path too, so that the sheet goes on in the same state whether the rule was
        // good or bad.
        m_state.finished_charset = true;
        m_state.setErrorStringID(kCSSErrBadCharsetRule);
        return nullptr;
    }
}

Owned<CSSRule> CSSGrammar::importRule()
{
    try {
        if (look() != kCSSString && look() != kCSSURI)
            syntaxError();
        Owned<CSSParserToken> target = shift();
        // Stays null when the import names no medium.
        Owned<MediaList> media;
        if (look() == kCSSIdent)
            media = mediumList();
        expect(';');
        return CSSParserActions::createCSSImportRule(std::move(target), std::move(media));
    } catch (const SyntaxError&) {
        m_state.setErrorStringID(kCSSErrBadImportRule);
        return nullptr;
    }
}

Owned<CSSRuleList> CSSGrammar::ruleList(Level level)
{
    Owned<CSSRuleList> list(new CSSRuleList);
    for (;;) {
        const uint32_t code = look();
        // The end token is left unread, so a nested caller can expect its "}". End of input inside
        // a nested body does not end the list: it goes on to rule(), where the search for a "{"
        // meets it and gives up.
        if (level == Level::TopLevel && code == kCSSEndOfInput)
            return list;
        if (level != Level::TopLevel && code == '}')
            return list;
        CSSParserActions::appendRule(*list, rule(level));
        // In a media block the HTML comment marks are not skipped, and one that stands before a
        // selector spoils it.
        if (level != Level::MediaBody)
            spacing();
    }
}

Owned<CSSRule> CSSGrammar::rule(Level level)
{
    // A media rule holds style rules only; anything else there is read as
    // the start of a selector, which fails.
    if (level == Level::MediaBody)
        return look() == '{' ? rulesetWithoutSelectors() : rulesetWithSelectors(level);
    switch (look()) {
    case kCSSMediaSym:
        shift();
        return mediaRule();
    case kCSSPageSym:
        shift();
        return pageRule();
    case kCSSFontFaceSym:
    case kCSSColorProfileSym: {
        // Saved before the shift, after which look() answers the token behind the keyword.
        const uint32_t keyword = look();
        shift();
        return blockRule(keyword);
    }
    case kCSSAtKeyword:
        shift();
        unknownAtRule();
        return nullptr;
    case '{':
        return rulesetWithoutSelectors();
    default:
        return rulesetWithSelectors(level);
    }
}

Owned<CSSRule> CSSGrammar::mediaRule()
{
    try {
        Owned<MediaList> media = mediumList();
        expect('{');
        Owned<CSSRuleList> rules = ruleList(Level::MediaBody);
        expect('}');
        return CSSParserActions::createCSSMediaRule(std::move(media), std::move(rules));
    } catch (const SyntaxError&) {
        // Only a bad header ends up here: broken selectors and declarations are dealt with where
        // they occur, and an unclosed block gives up. The rest of the rule is not skipped; the
        // next rule starts at the unread token.
        m_state.setErrorStringID(kCSSErrBadMediaRule);
        return nullptr;
    }
}

Owned<CSSRule> CSSGrammar::pageRule()
{
    try {
        // `@page a:b{` gives name a and pseudoPage b. Either may be missing and then stays null,
        // but a ":" must be followed by an identifier.
        Owned<CSSParserToken> name;
        if (look() == kCSSIdent)
            name = shift();
        Owned<CSSParserToken> pseudoPage;
        if (look() == ':') {
            shift();
            if (look() != kCSSIdent)
                syntaxError();
            pseudoPage = shift();
        }
        expect('{');
        Owned<CSSStyleDeclaration> block = declarationList();
        expect('}');
        return CSSParserActions::createCSSPageRule(std::move(name), std::move(pseudoPage), std::move(block));
    } catch (const SyntaxError&) {
        m_state.setErrorStringID(kCSSErrBadPageRule);
        return nullptr;
    }
}

Owned<CSSRule> CSSGrammar::blockRule(uint32_t keyword)
{
    const bool fontFace = keyword == kCSSFontFaceSym;
    try {
        expect('{');
        Owned<CSSStyleDeclaration> block = declarationList();
        expect('}');
        return fontFace ? CSSParserActions::createCSSFontFaceRule(std::move(block))
                        : CSSParserActions::createCSSColorProfileRule(std::move(block));
    } catch (const SyntaxError&) {
        m_state.setErrorStringID(fontFace ? kCSSErrBadFontFaceRule : kCSSErrBadColorProfileRule);
        return nullptr;
    }
}

void CSSGrammar::unknownAtRule()
{
    // Read and dropped; it has no error production of its own.
    if (isTermStart(look()))
        expr();
    if (look() == ';') {
        shift();
        return;
    }
    // Nothing between here and parseStyleSheet() catches this error, so `@x }` ends the whole
    // parse with a null sheet instead of losing one rule.
    if (look() != '{')
        syntaxError();
    shift();
    enterNesting();
    NestingScope scope(m_nesting);
    // The list is freed at the end of this statement. The body is still parsed as rules, so that
    // braces of inner blocks are not taken for the closing one.
    ruleList(Level::AtRuleBody);
    expect('}');
}

Owned<MediaList> CSSGrammar::mediumList()
{
    if (look() != kCSSIdent)
        syntaxError();
    Owned<MediaList> media(new MediaList);
    CSSParserActions::appendMedium(*media, shift());
    while (look() == ',') {
        shift();
        if (look() != kCSSIdent)
            syntaxError();
        CSSParserActions::appendMedium(*media, shift());
    }
    return media;
}

Owned<CSSRule> CSSGrammar::rulesetWithSelectors(Level level)
{
    // A "}" where a rule should start is a stray closing brace.
    const bool strayBrace = level == Level::TopLevel && look() == '}';
    // White space matters between selectors: a kCSSS token tells `a .b`, two simple selectors,
    // from `a.b`, which is one. The first token has already been scanned, so space before it is
    // not reported.
    m_state.report_ws = true;
    bool recovering = false;
    for (;;) {
        try {
            // Made anew on each pass, so the selectors of a failed pass are freed. With
            // `a,{fill:red}` the second selector fails at "{", the next pass finds that brace at
            // once, reads the block and creates the rule with null selectors.
            Owned<CSSSelectorList> selectors;
            if (!recovering) {
                selectors = selectorList();
                expect('{');
            } else {
                // Skip to the rule's block and still read it.
                while (look() != '{') {
                    if (look() == kCSSEndOfInput) {
                        // `a{fill:red} }` keeps its one rule, while `a{fill:red} b` gives up.
                        if (!strayBrace)
                            throw GiveUp();
                        // A stray "}" after the last rule is dropped as CSS
                        // error recovery does; the rules before it stay.
                        m_state.report_ws = false;
                        m_state.setErrorStringID(kCSSErrBadSelector);
                        return nullptr;
                    }
                    discard();
                }
                shift();
            }
            // Turned off after "{" is taken and before the next token is scanned, since a kCSSS
            // token would end a value early and spoil its declaration.
            m_state.report_ws = false;
            Owned<CSSStyleDeclaration> block = declarationList();
            expect('}');
            if (recovering)
                m_state.setErrorStringID(kCSSErrBadSelector);
            return CSSParserActions::createCSSStyleRule(std::move(selectors), std::move(block));
        } catch (const SyntaxError&) {
            recovering = true;
        }
    }
}

Owned<CSSRule> CSSGrammar::rulesetWithoutSelectors()
{
    // rule() has already seen the "{", so this cannot fail.
    expect('{');
    Owned<CSSStyleDeclaration> block = declarationList();
    expect('}');
    return CSSParserActions::createCSSStyleRule(nullptr, std::move(block));
}

Owned<CSSStyleDeclaration> CSSGrammar::declarationList()
{
    Owned<CSSStyleDeclaration> block(new CSSStyleDeclaration);
    for (;;) {
        // `fill:red;;x:y;` before a "}" appends four times: a declaration, null, a declaration and
        // null. Apart from ";", declarationOpt() leaves "}" or the end of input, so the caller's
        // expect("}") can fail only at the end of input, where the parse gives up.
        CSSParserActions::appendDeclaration(*block, declarationOpt());
        if (look() != ';')
            return block;
        shift();
    }
}

Owned<CSSPropertyDeclaration> CSSGrammar::declarationOpt()
{
    if (look() == ';' || look() == '}')
        return nullptr;  // an empty declaration
    try {
        if (look() != kCSSIdent)
            syntaxError();
        Owned<CSSParserToken> property = shift();
        expect(':');
        Owned<CSSValue> value = expr();
        Owned<CSSParserToken> priority;
        // Any identifier passes after "!"; its spelling is not compared here.
        if (look() == '!') {
            shift();
            if (look() != kCSSIdent)
                syntaxError();
            priority = shift();
        }
        // Whatever else follows spoils this declaration only, not the rule
        // around it.
        if (look() != ';' && look() != '}')
            syntaxError();
        return CSSParserActions::createCSSPropertyDeclaration(std::move(property), std::move(value),
                                                              std::move(priority));
    } catch (const SyntaxError&) {
        skipToEndOfDeclaration();
        m_state.setErrorStringID(kCSSErrBadDeclaration);
        return nullptr;
    }
}

void CSSGrammar::skipToEndOfDeclaration()
{
    // In `b}` the error is met at "}", which must stay so that the block can close. m_haveLook is
    // tested instead of calling look(), because syntaxError() may have dropped the token and a new
    // one must not be scanned before the backup flag is set.
    if (m_haveLook && (m_look.code == ';' || m_look.code == '}'))
        return;
    // A token kept here would be answered by look() after the scanner had moved past it.
    discard();
    // The scanner answers the end of input at the next ";" or "}" and
    // leaves it unread. Brackets are not balanced.
    m_state.backup_semicolon_or_closecurly = true;
    while (m_scanner.next().code != kCSSEndOfInput) {
    }
    m_state.backup_semicolon_or_closecurly = false;
}

Owned<CSSSelectorList> CSSGrammar::selectorList()
{
    Owned<CSSSelectorList> list(new CSSSelectorList);
    CSSParserActions::appendSelector(*list, selector());
    while (look() == ',') {
        shift();
        CSSParserActions::appendSelector(*list, selector());
    }
    return list;
}

Owned<CSSSelector> CSSGrammar::selector()
{
    Owned<CSSSelector> result(new CSSSelector);
    // The first simple selector has nothing before it and gets a blank as combinator: `a>b c` is
    // stored as blank a, ">" b, blank c. A combinator must be followed by a simple selector, so
    // `a>{` is an error.
    CSSParserActions::appendSimpleSelector(*result, ' ', simpleSelector());
    for (;;) {
        const uint32_t code = look();
        char combinator;
        if (code == '+' || code == '>')
            combinator = char(code);
        else if (code == kCSSS)
            combinator = ' ';
        else
            return result;
        shift();
        CSSParserActions::appendSimpleSelector(*result, combinator, simpleSelector());
    }
}

Owned<CSSSimpleSelector> CSSGrammar::simpleSelector()
{
    Owned<CSSParserToken> name;
    // Tells "*" from a missing name, as both leave name null. `*` may stand without modifiers,
    // while an unnamed selector needs at least one; `*.c` and `.c` end up with the same arguments
    // below.
    bool named = false;
    if (look() == kCSSIdent) {
        name = shift();
        named = true;
    } else if (look() == '*') {
        shift();
        named = true;
    } else if (!isModifierStart(look())) {
        syntaxError();
    }
    Owned<CSSSimpleSelectorModifierList> modifiers;
    if (!named || isModifierStart(look())) {
        modifiers.reset(new CSSSimpleSelectorModifierList);
        do
            CSSParserActions::appendModifier(*modifiers, modifier());
        while (isModifierStart(look()));
    }
    return CSSParserActions::createCSSSimpleSelector(std::move(name), std::move(modifiers));
}

Owned<CSSSimpleSelectorModifier> CSSGrammar::modifier()
{
    // The callers have checked isModifierStart(), so the default case is ":". A start added there
    // needs a case here.
    switch (look()) {
    case kCSSHash:
        return CSSParserActions::createCSSIDSelector(shift());
    case '.':
        shift();
        if (look() != kCSSIdent)
            syntaxError();
        return CSSParserActions::createCSSClassSelector(shift());
    case '[':
        return attributeSelector();
    default:
        return pseudoClass();
    }
}

Owned<CSSSimpleSelectorModifier> CSSGrammar::attributeSelector()
{
    expect('[');
    // White space is still reported while selectors are read, so each place that allows it must
    // take it explicitly.
    spaceOpt();
    if (look() != kCSSIdent)
        syntaxError();
    Owned<CSSParserToken> name = shift();
    spaceOpt();
    // Stays null for `[a]`, which tests only that the attribute is present. `[a~=b]` gives the
    // operator "~" and the value b.
    Owned<CSSParseOptionalAttributeValue> value;
    const uint32_t op = look();
    if (op == '=' || op == kCSSIncludes || op == kCSSDashMatch) {
        shift();
        spaceOpt();
        if (look() != kCSSIdent && look() != kCSSString)
            syntaxError();
        const char operatorChar = op == '=' ? '=' : op == kCSSIncludes ? '~' : '|';
        value = CSSParserActions::createCSSAttributeOptionalValue(operatorChar, shift());
        spaceOpt();
    }
    expect(']');
    return CSSParserActions::createCSSAttributeSelector(std::move(name), std::move(value));
}

Owned<CSSSimpleSelectorModifier> CSSGrammar::pseudoClass()
{
    expect(':');
    switch (look()) {
    case kCSSFirstChild:
    case kCSSLink:
    case kCSSVisited:
    case kCSSActive:
    case kCSSHover:
    case kCSSFocus:
    case kCSSIdent:
        return CSSParserActions::createCSSPsuedoClassSelector(shift(), nullptr);
    case kCSSLang:
    case kCSSFunction: {
        // No "(" is expected because the function token already includes it. Exactly one
        // identifier is allowed as argument, so `:lang(en)` passes and a number in its place is a
        // syntax error.
        Owned<CSSParserToken> function = shift();
        spaceOpt();
        if (look() != kCSSIdent)
            syntaxError();
        Owned<CSSParserToken> argument = shift();
        spaceOpt();
        expect(')');
        return CSSParserActions::createCSSPsuedoClassSelector(std::move(function), std::move(argument));
    }
    default:
        syntaxError();
    }
}

void CSSGrammar::spaceOpt()
{
    if (look() == kCSSS)
        shift();
}

Owned<CSSValue> CSSGrammar::expr()
{
    enterNesting();
    NestingScope scope(m_nesting);
    // Values are linked from the left: `a b,c` first joins a and b with a blank, then that result
    // and c with ",". A sign starts a new term, so `1 -2` is two values and no subtraction. Long
    // lists loop here and add no nesting.
    Owned<CSSValue> value = term();
    for (;;) {
        const uint32_t code = look();
        char operatorChar;
        if (code == '/' || code == ',') {
            operatorChar = char(code);
            shift();
        } else if (isTermStart(code)) {
            operatorChar = ' ';
        } else {
            return value;
        }
        Owned<CSSValue> next = term();
        value = CSSParserActions::createLinkedCSSValues(std::move(value), operatorChar, std::move(next));
    }
}

Owned<CSSValue> CSSGrammar::term()
{
    const uint32_t code = look();
    switch (code) {
    case '-':
    case '+': {
        shift();
        // `-5px` shifts the sign, makes a value of 5px and passes "-" along with it. isNumeric()
        // includes kCSSFunction, so a plain function may carry a sign too.
        if (!isNumeric(look()))
            syntaxError();  // the special functions and colours take no sign
        Owned<CSSValue> value = look() == kCSSFunction ? functionCall()
                                                        : CSSParserActions::createCSSValue(shift());
        return CSSParserActions::createPotentiallyNegatedValue(char(code), std::move(value));
    }
    case kCSSString:
    case kCSSIdent:
    case kCSSURI:
    case kCSSUnicodeRange:
        return CSSParserActions::createCSSValue(shift());
    case kCSSHash:
        return CSSParserActions::createRGBColorFromHASH(shift());
    case kCSSFunction:
        return functionCall();
    default:
        if (isSpecialFunctionToken(code))
            return functionCall();
        if (isNumeric(code))
            return CSSParserActions::createCSSValue(shift());
        syntaxError();
    }
}

Owned<CSSValue> CSSGrammar::functionCall()
{
    Owned<CSSParserToken> function = shift();
    // expr() needs at least one term, so an empty argument list is a syntax error. It also counts
    // the nesting, which bounds the recursion through term().
    Owned<CSSValue> arguments = expr();
    expect(')');
    return CSSParserActions::createCSSFunctionValue(std::move(function), std::move(arguments));
}

bool CSSGrammar::isNumeric(uint32_t code)
{
    // Relies on the token codes from kCSSEms to kCSSKhz being consecutive numeric units; a code
    // placed between them counts as numeric.
    return (code >= kCSSEms && code <= kCSSKhz) || code == kCSSPercentage || code == kCSSNumber ||
           code == kCSSFunction;
}

bool CSSGrammar::isTermStart(uint32_t code)
{
    // Must name the same codes that term() accepts: one missing here ends a value early, and one
    // too many makes term() fail.
    switch (code) {
    case '-':
    case '+':
    case kCSSString:
    case kCSSIdent:
    case kCSSURI:
    case kCSSUnicodeRange:
    case kCSSHash:
        return true;
    default:
        return isSpecialFunctionToken(code) || isNumeric(code);
    }
}

bool CSSGrammar::isModifierStart(uint32_t code)
{
    return code == kCSSHash || code == '.' || code == '[' || code == ':';
}
