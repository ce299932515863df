/*
 * Turns the tokens and partial results of a CSS parse into object model objects: values become
 * declarations, declarations fill blocks, selectors and blocks form rules, and the rules end up in
 * the sheet that the parse tree makes. Parts arrive in Owned holders. Where a constructor takes
 * them as raw pointers, the holder is released only once the new object exists, so a throwing
 * constructor leaves the part with its holder. The rule functions also compose each rule's text
 * from the texts of its parts, and must do so while those parts are still at hand.
 */
#include "CSSParserActions.h"

#include "CSSAtoms.h"
#include "CSSParseOptionalAttributeValue.h"
#include "CSSParseTree.h"
#include "CSSParserToken.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSSelectorModifiers.h"
#include "CSSSerialization.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "XPStringUtils.h"

namespace {

// An optional token that was left out reads as a default-constructed string, so callers need no
// null check.
XPString textOf(const Owned<CSSParserToken>& token)
{
    return token ? token->getText() : XPString();
}

// The declarations' texts separated by ";".
XPString blockText(const CSSStyleDeclaration* block)
{
    XPString text = XPString::emptyNonNullXPString();
    if (block == nullptr)
        return text;
    for (unsigned long i = 0; i < block->getLength(); ++i) {
        // The separator stands only between two texts: a single declaration gets none, and none
        // follows the last.
        if (i != 0)
            text += ";";
        text += block->getPropertyDeclaration(i)->getCSSText();
    }
    return text;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Builds a rule from objects it takes over once the rule exists.
template <class Rule, class... Args>
Owned<CSSRule> makeRule(Args&&... args)
{
    // Callers pass raw pointers from holders they still own and must release those holders after
    // this returns. Releasing earlier would leak the parts if the allocation threw; not releasing
    // would delete them twice.
    return Owned<CSSRule>(new Rule(std::forward<Args>(args)...));
}

// An at-rule that is nothing but a declaration block: its text is the
// keyword, a blank and the block in braces.
template <class Rule>
Owned<CSSRule> makeBlockRule(const char* keyword, Owned<CSSStyleDeclaration> block)
{
    XPString cssText(keyword);
    cssText += " {";
    cssText += blockText(block.get());
    cssText += "}";
    Owned<CSSRule> rule = makeRule<Rule>(block.get(), cssText, nullptr, nullptr);
    block.release();
    return rule;
}

} // namespace

CSSStyleSheet* CSSParserActions::createCSSStyleSheet(CCSSParseTree& tree, Owned<CSSRule> charset,
                                                     Owned<CSSRuleList> imports, Owned<CSSRuleList> rules)
{
    if (charset) {
        // Index 0 puts the charset rule ahead of every import. The imports list must not be null
        // when there is a charset rule.
        imports->insertRule(charset.get(), 0);
        charset.release();
    }
    CSSRuleList* target = imports.release();
    CSSRuleList* source = rules.release();
    CSSRuleList* merged = nullptr;
    // The merge gets the addresses of both raw pointers, as no holder guards the lists any more.
    // The catch block needs each pointer to be either null or a list that still has to be deleted.
    try {
        merged = CSSRuleList::MergeAndDeleteCSSRuleLists(&target, &source);
    } catch (...) {
        delete target;
        delete source;
        throw;
    }
    // The tree's method takes the merged list into a holder first, so nothing has to be deleted
    // here when making the sheet fails.
    return tree.createCSSStyleSheet(merged);
}

void CSSParserActions::appendRule(CSSRuleList& list, Owned<CSSRule> rule)
{
    // A null rule is skipped, so callers can pass on the result of a construct that gave no rule.
    if (rule)
        list.appendRule(rule.release());
}

Owned<CSSRule> CSSParserActions::createCSSCharsetRule(Owned<CSSParserToken> encoding)
{
    // The rule keeps the encoding name as the token gave it; only the composed text carries the
    // quoted form.
    const XPString text = textOf(encoding);
    XPString cssText("@charset ");
    cssText += CSSQuotedString(text);
    cssText += ";";
    return makeRule<CSSCharsetRule>(text, cssText, nullptr, nullptr);
}

Owned<CSSRule> CSSParserActions::createCSSImportRule(Owned<CSSParserToken> target, Owned<MediaList> media)
{
    XPString location = textOf(target);
    // A string token has already lost its quotes in createParseNode, while a URI token still holds
    // its whole lexeme. With this step, "a.css" and url(a.css) both give the location a.css.
    if (target && target->getCode() == kCSSURI)
        location = addressOfURI(location);
    XPString cssText("@import url(");
    cssText += CSSQuotedString(location);
    cssText += ")";
    // An empty list is treated like a missing one, which avoids a stray blank before the
    // semicolon.
    if (media && media->getLength() != 0) {
        cssText += " ";
        cssText += media->getMediaText();
    }
    cssText += ";";
    Owned<CSSRule> rule = makeRule<CSSImportRule>(location, media.get(), cssText, nullptr, nullptr);
    media.release();
    return rule;
}

void CSSParserActions::appendMedium(MediaList& list, Owned<CSSParserToken> medium)
{
    list.appendMedium(textOf(medium));
}

Owned<CSSRule> CSSParserActions::createCSSMediaRule(Owned<MediaList> media, Owned<CSSRuleList> rules)
{
    XPString cssText("@media ");
    if (media)
        cssText += media->getMediaText();
    cssText += "{";
    // A blank follows each rule, the last one included: rules with the texts r1 and r2 under the
    // medium print give "@media print{r1 r2 }". A null rule list gives empty braces.
    for (unsigned long i = 0; rules && i < rules->getLength(); ++i) {
        cssText += rules->item(i)->getCSSText();
        cssText += " ";
    }
    cssText += "}";
    Owned<CSSRule> rule = makeRule<CSSMediaRule>(media.get(), rules.get(), cssText, nullptr, nullptr);
    media.release();
    rules.release();
    return rule;
}

Owned<CSSRule> CSSParserActions::createCSSPageRule(Owned<CSSParserToken> name,
                                                   Owned<CSSParserToken> pseudoPage,
                                                   Owned<CSSStyleDeclaration> block)
{
    // The name "toc" with the pseudo page "first" gives the selector "toc:first" and a text
    // starting "@page toc:first {". With neither, the selector is empty and the text starts "@page
    // {", without a second blank.
    XPString selectorText = XPString::emptyNonNullXPString();
    if (name)
        selectorText += name->getText();
    if (pseudoPage) {
        selectorText += ":";
        selectorText += pseudoPage->getText();
    }
    XPString cssText("@page ");
    if (!selectorText.empty()) {
        cssText += selectorText;
        cssText += " ";
    }
    cssText += "{";
    cssText += blockText(block.get());
    cssText += "}";
    Owned<CSSRule> rule = makeRule<CSSPageRule>(selectorText, block.get(), cssText, nullptr, nullptr);
    block.release();
    return rule;
}

Owned<CSSRule> CSSParserActions::createCSSFontFaceRule(Owned<CSSStyleDeclaration> block)
{
    return makeBlockRule<CSSFontFaceRule>("@font-face", std::move(block));
}

Owned<CSSRule> CSSParserActions::createCSSColorProfileRule(Owned<CSSStyleDeclaration> block)
{
    return makeBlockRule<CSSColorProfileRule>("@color-profile", std::move(block));
}

Owned<CSSRule> CSSParserActions::createCSSStyleRule(Owned<CSSSelectorList> selectors,
                                                    Owned<CSSStyleDeclaration> block)
{
    // The selectors h1 and p give a text starting "h1,p {". Without a selector list the text
    // starts directly with the brace.
    XPString cssText = XPString::emptyNonNullXPString();
    if (selectors) {
        for (unsigned long i = 0; i < selectors->getLength(); ++i) {
            if (i != 0)
                cssText += ",";
            cssText += selectors->item(i)->getText();
        }
        cssText += " ";
    }
    cssText += "{";
    cssText += blockText(block.get());
    cssText += "}";
    Owned<CSSRule> rule = makeRule<CSSStyleRule>(selectors.get(), block.get(), cssText, nullptr, nullptr);
    selectors.release();
    block.release();
    return rule;
}

void CSSParserActions::appendSelector(CSSSelectorList& list, Owned<CSSSelector> selector)
{
    // The holder lets go only after append has returned, so it still deletes the selector if
    // append throws.
    list.append(selector.get());
    selector.release();
}

void CSSParserActions::appendSimpleSelector(CSSSelector& selector, char combinator,
                                            Owned<CSSSimpleSelector> simple)
{
    selector.appendSimpleSelector(combinator, simple.release());
}

Owned<CSSSimpleSelector> CSSParserActions::createCSSSimpleSelector(
    Owned<CSSParserToken> name, Owned<CSSSimpleSelectorModifierList> modifiers)
{
    // A selector without an element name applies to any element, so ".note" is stored as "*" with
    // one class modifier.
    const XPString elementName = name ? name->getText() : XPString("*");
    Owned<CSSSimpleSelector> simple(new CSSSimpleSelector(elementName, modifiers.get()));
    modifiers.release();
    return simple;
}

void CSSParserActions::appendModifier(CSSSimpleSelectorModifierList& list,
                                      Owned<CSSSimpleSelectorModifier> modifier)
{
    list.appendModifier(modifier.release());
}

Owned<CSSSimpleSelectorModifier> CSSParserActions::createCSSIDSelector(Owned<CSSParserToken> hash)
{
    const XPString text = textOf(hash);
    // The token text still begins with "#", so "#logo" gives the id "logo". Empty text starts at 0
    // instead, because position 1 would lie past its end.
    return Owned<CSSSimpleSelectorModifier>(new CSSIDSelector(text.substr(text.empty() ? 0 : 1)));
}

Owned<CSSSimpleSelectorModifier> CSSParserActions::createCSSClassSelector(Owned<CSSParserToken> ident)
{
    return Owned<CSSSimpleSelectorModifier>(new CSSClassSelector(textOf(ident)));
}

Owned<CSSParseOptionalAttributeValue> CSSParserActions::createCSSAttributeOptionalValue(
    char operatorChar, Owned<CSSParserToken> value)
{
    Owned<CSSParseOptionalAttributeValue> result(
        new CSSParseOptionalAttributeValue(operatorChar, value.get()));
    value.release();
    return result;
}

Owned<CSSSimpleSelectorModifier> CSSParserActions::createCSSAttributeSelector(
    Owned<CSSParserToken> ident, Owned<CSSParseOptionalAttributeValue> value)
{
    // "[title]" has no value part and gets an empty operator and an empty value; "[title~=x]" gets
    // "~=" and "x".
    const XPString empty = XPString::emptyNonNullXPString();
    return Owned<CSSSimpleSelectorModifier>(
        new CSSAttributeSelector(textOf(ident), value ? value->getAttributeIs() : empty,
                                 value ? value->getAttributeValue() : empty));
}

Owned<CSSSimpleSelectorModifier> CSSParserActions::createCSSPsuedoClassSelector(
    Owned<CSSParserToken> token, Owned<CSSParserToken> argument)
{
    // The token must not be null, while the argument may be. A code without a case below stays an
    // unknown identifier, and its name is still kept from the token's text.
    unsigned long kind = CSSPsuedoClassSelector::kUnknownIdentifier;
    switch (token->getCode()) {
    case kCSSFunction: kind = CSSPsuedoClassSelector::kUnknownFunction; break;
    case kCSSFirstChild: kind = CSSPsuedoClassSelector::kFirstChild; break;
    case kCSSLink: kind = CSSPsuedoClassSelector::kLink; break;
    case kCSSVisited: kind = CSSPsuedoClassSelector::kVisited; break;
    case kCSSActive: kind = CSSPsuedoClassSelector::kActive; break;
    case kCSSHover: kind = CSSPsuedoClassSelector::kHover; break;
    case kCSSFocus: kind = CSSPsuedoClassSelector::kFocus; break;
    case kCSSLang: kind = CSSPsuedoClassSelector::kLang; break;
    default: break;
    }
    // Only these two kinds take an argument; for the others any argument is dropped. In
    // ":lang(en)" the token text is "lang", as createParseNode cut the parenthesis, and the
    // parameter is "en".
    const bool function = kind == CSSPsuedoClassSelector::kUnknownFunction ||
                          kind == CSSPsuedoClassSelector::kLang;
    const XPString parameter = function ? textOf(argument) : XPString::emptyNonNullXPString();
    return Owned<CSSSimpleSelectorModifier>(
        new CSSPsuedoClassSelector(kind, token->getText(), parameter));
}

void CSSParserActions::appendDeclaration(CSSStyleDeclaration& block,
                                         Owned<CSSPropertyDeclaration> declaration)
{
    // A null declaration adds nothing to the block.
    if (declaration)
        block.appendPropertyDeclaration(declaration.release());
}

Owned<CSSPropertyDeclaration> CSSParserActions::createCSSPropertyDeclaration(
    Owned<CSSParserToken> property, Owned<CSSValue> value, Owned<CSSParserToken> priority)
{
    // Property names are not case-sensitive: "FILL" in a sheet is fill,
    // and the cascade looks names up by their lower-case atoms.
    XPString name(textOf(property));
    XPStringUtils::tolower(name);
    // A missing priority becomes an empty string, and a missing value is passed on as null.
    Owned<CSSPropertyDeclaration> declaration(
        new CSSPropertyDeclaration(name, value.get(), textOf(priority)));
    value.release();
    return declaration;
}

Owned<CSSValue> CSSParserActions::createCSSValue(Owned<CSSParserToken> token)
{
    const XPString& text = token->getText();
    // The numeric codes below only choose a unit. The value is then built from that unit and the
    // full lexeme, so "12px" arrives as CSS_PX with the text "12px". Codes without a case keep
    // CSS_UNKNOWN, and their text is not lost.
    unsigned long unit = CSS_UNKNOWN;
    switch (token->getCode()) {
    case kCSSString:
        return Owned<CSSValue>(new CSSValue(CSS_STRING, text));
    case kCSSIdent:
        return createCSSIdentValue(text);
    case kCSSURI:
        return Owned<CSSValue>(new CSSValue(CSS_URI, addressOfURI(text)));
    case kCSSUnicodeRange:
        return Owned<CSSValue>(new CSSValue(CSS_UNICODE_RANGE, text));
    case kCSSNumber: unit = CSS_NUMBER; break;
    case kCSSPercentage: unit = CSS_PERCENTAGE; break;
    case kCSSEms: unit = CSS_EMS; break;
    case kCSSExs: unit = CSS_EXS; break;
    case kCSSPx: unit = CSS_PX; break;
    case kCSSCm: unit = CSS_CM; break;
    case kCSSMm: unit = CSS_MM; break;
    case kCSSIn: unit = CSS_IN; break;
    case kCSSPt: unit = CSS_PT; break;
    case kCSSPc: unit = CSS_PC; break;
    case kCSSDeg: unit = CSS_DEG; break;
    case kCSSRad: unit = CSS_RAD; break;
    case kCSSGrad: unit = CSS_GRAD; break;
    case kCSSMs: unit = CSS_MS; break;
    case kCSSSecs: unit = CSS_S; break;
    case kCSSHz: unit = CSS_HZ; break;
    case kCSSKhz: unit = CSS_KHZ; break;
    default: break;
    }
    return Owned<CSSValue>(new CSSValue(unit, text));
}

Owned<CSSValue> CSSParserActions::createCSSIdentValue(const XPString& text)
{
    // The lowered copy serves the comparison only. "Inherit" becomes CSS_INHERIT, whereas "Red" is
    // stored as written.
    XPString lowered(text);
    XPStringUtils::tolower(lowered);
    if (lowered == CSSAtomText(kCSSAtomInherit))
        return Owned<CSSValue>(new CSSValue(CSS_INHERIT));
    return Owned<CSSValue>(new CSSValue(CSS_IDENT, text));
}

Owned<CSSValue> CSSParserActions::createPotentiallyNegatedValue(char operatorChar, Owned<CSSValue> value)
{
    // Any operator other than a minus leaves the value as it is. The range test relies on the
    // numeric types lying between CSS_NUMBER and CSS_DIMENSION, so an identifier passes through
    // unchanged. Reading and writing with the value's own type avoids a unit conversion: 5px
    // becomes -5px.
    if (operatorChar == '-') {
        const unsigned short type = value->getPrimitiveType();
        if (type >= CSS_NUMBER && type <= CSS_DIMENSION)
            value->setFloatValue(type, -value->getFloatValue(type));
    }
    return value;
}

Owned<CSSValue> CSSParserActions::createLinkedCSSValues(Owned<CSSValue> value, char operatorChar,
                                                        Owned<CSSValue> term)
{
    // For three terms a, b and c, the first call builds a list of a and b, and the second finds
    // that list and appends c to it.
    if (value->isListValue()) {
        value->appendValue(term.release(), operatorChar);
        return value;
    }
    Owned<CSSValue> list(new CSSValue(CSS_VALUE_LIST));
    // Each entry is stored with the operator that stood before it. The first term has none, so it
    // gets a comma.
    list->appendValue(value.release(), ',');
    list->appendValue(term.release(), operatorChar);
    return list;
}

Owned<CSSValue> CSSParserActions::createCSSFunctionValue(Owned<CSSParserToken> function,
                                                         Owned<CSSValue> arguments)
{
    // Functions with a unit keep their arguments as a value, counters are reduced to three
    // strings, and other functions survive as text only. Neither the function token nor the
    // arguments may be null.
    unsigned long unit = CSS_UNKNOWN;
    switch (function->getCode()) {
    case kCSSAttrFunc: unit = CSS_ATTR; break;
    case kCSSRectFunc: unit = CSS_RECT; break;
    case kCSSRGBFunc: unit = CSS_RGBCOLOR; break;
    case kCSSFormatFunc: unit = CSS_FORMAT; break;
    case kCSSLocalFunc: unit = CSS_LOCAL; break;
    case kCSSICCColorFunc: unit = CSS_ICC_COLOR; break;
    case kCSSCounterFunc:
    case kCSSCountersFunc: {
        const bool counters = function->getCode() == kCSSCountersFunc;
        XPString identifier;
        XPString listStyle("decimal");
        XPString separator = XPString::emptyNonNullXPString();
        // An argument that is neither a string nor an identifier counts as
        // left out, so the counter never shows an empty list style.
        const unsigned long n = arguments->getLength();
        // Overwrites word only when the argument exists and is a string or an identifier;
        // otherwise the preset stays. "counter(item)" thus gives "item", "decimal" and an empty
        // separator.
        const auto words = [&](unsigned long index, XPString& word) {
            const CSSValue* argument = index < n ? arguments->item(index) : nullptr;
            const unsigned short type = argument ? argument->getPrimitiveType() : 0u;
            if (type == CSS_STRING || type == CSS_IDENT)
                word = argument->getStringValue();
        };
        identifier = XPString::emptyNonNullXPString();
        words(0, identifier);
        // The two functions order their arguments differently: counters(item, ".", circle) has the
        // separator at index 1 and the style at index 2, while counter(item, circle) has the style
        // at index 1.
        words(counters ? 2 : 1, listStyle);
        if (counters)
            words(1, separator);
        return Owned<CSSValue>(new CSSValue(CSS_COUNTER, identifier, listStyle, separator));
    }
    default: {
        // createParseNode keeps a function's name without its parenthesis, so both parentheses are
        // put back around the arguments.
        XPString text(function->getText());
        text += "(";
        text += arguments->getCSSText();
        text += ")";
        return Owned<CSSValue>(new CSSValue(CSS_UNKNOWN, text));
    }
    }
    Owned<CSSValue> value(new CSSValue(unit, arguments.get()));
    arguments.release();
    return value;
}

Owned<CSSValue> CSSParserActions::createRGBColorFromHASH(Owned<CSSParserToken> hash)
{
    return createRGBColorFromHashText(hash->getText());
}

Owned<CSSValue> CSSParserActions::createRGBColorFromHashText(const XPString& text)
{
    // Stays black unless all three components parse. A length other than 4 or 7, or a character
    // that is no hex digit, gives 0, 0, 0, while the value still keeps the original text.
    float rgb[3] = {0, 0, 0};
    const XPString::size_type length = text.length();
    if (length == 4 || length == 7) {
        const int digits = length == 4 ? 1 : 2;
        // Collected apart from rgb, so a bad digit in the last component does not leave a
        // half-read colour.
        float parsed[3];
        bool valid = true;
        for (int i = 0; i < 3 && valid; ++i) {
            int component = 0;
            for (int d = 0; d < digits; ++d) {
                // The 1 skips the "#". In "#ff8000" the second component (i = 1) reads positions 3
                // and 4.
                const int v = XPStringUtils::hexDigitValue(text[XPString::size_type(1 + i * digits + d)]);
                if (v < 0)
                    valid = false;
                component = component * 16 + v;
            }
            // Multiplying by 17 doubles a single digit: "#f80" gives 15 * 17 = 255, 8 * 17 = 136
            // and 0. Two digits are used as they are, so "80" gives 8 * 16 + 0 = 128.
            parsed[i] = float(digits == 1 ? component * 17 : component);
        }
        if (valid) {
            for (int i = 0; i < 3; ++i)
                rgb[i] = parsed[i];
        }
    }
    return Owned<CSSValue>(new CSSValue(CSS_RGBCOLOR, rgb[0], rgb[1], rgb[2], text));
}

XPString CSSParserActions::addressOfURI(const XPString& lexeme)
{
    // For url( "a.png" ), 14 characters long, the range starts as 4 to 13, shrinks to 5 to 12
    // without the blanks and to 6 to 11 without the quotes, which leaves a.png.
    XPString::size_type begin = 4;  // after "url("
    XPString::size_type end = lexeme.length() > 0 ? lexeme.length() - 1 : 0;  // before ")"
    // A lexeme of fewer than five characters has no room for an address. Leaving here also keeps
    // the unsigned end - begin from wrapping around.
    if (end < begin)
        return XPString::emptyNonNullXPString();
    while (begin < end && isSpace(lexeme[begin]))
        ++begin;
    while (end > begin && isSpace(lexeme[end - 1]))
        --end;
    // At least two characters are required, or a lone quote would count as both the opening and
    // the closing one. Quotes that do not match stay part of the address.
    if (end - begin >= 2 && (lexeme[begin] == '"' || lexeme[begin] == '\'') &&
        lexeme[end - 1] == lexeme[begin]) {
        ++begin;
        --end;
    }
    return lexeme.substr(begin, end - begin);
}
