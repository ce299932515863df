// The construction actions of the CSS grammar: each builds one object of
// the CSS object model from the tokens and objects of a production (which
// it takes over) and fixes the object's CSS text.
#ifndef CSS_PARSER_ACTIONS_H
#define CSS_PARSER_ACTIONS_H

#include <memory>

#include "XPString.h"

class CCSSParseTree;
class CSSParseOptionalAttributeValue;
class CSSParserToken;
class CSSPropertyDeclaration;
class CSSRule;
class CSSRuleList;
class CSSSelector;
class CSSSelectorList;
class CSSSimpleSelector;
class CSSSimpleSelectorModifier;
class CSSSimpleSelectorModifierList;
class CSSStyleDeclaration;
class CSSStyleSheet;
class CSSValue;
class MediaList;

template <class T>
using Owned = std::unique_ptr<T>;

class CSSParserActions {
public:
    static CSSStyleSheet* createCSSStyleSheet(CCSSParseTree& tree, Owned<CSSRule> charset,
                                              Owned<CSSRuleList> imports, Owned<CSSRuleList> rules);
    // Null items (dropped rules) are left out.
    static void appendRule(CSSRuleList& list, Owned<CSSRule> rule);
    static Owned<CSSRule> createCSSCharsetRule(Owned<CSSParserToken> encoding);
    static Owned<CSSRule> createCSSImportRule(Owned<CSSParserToken> target, Owned<MediaList> media);
    static void appendMedium(MediaList& list, Owned<CSSParserToken> medium);
    static Owned<CSSRule> createCSSMediaRule(Owned<MediaList> media, Owned<CSSRuleList> rules);
    static Owned<CSSRule> createCSSPageRule(Owned<CSSParserToken> name, Owned<CSSParserToken> pseudoPage,
                                            Owned<CSSStyleDeclaration> block);
    static Owned<CSSRule> createCSSFontFaceRule(Owned<CSSStyleDeclaration> block);
    static Owned<CSSRule> createCSSColorProfileRule(Owned<CSSStyleDeclaration> block);
    static Owned<CSSRule> createCSSStyleRule(Owned<CSSSelectorList> selectors,
                                             Owned<CSSStyleDeclaration> block);

    static void appendSelector(CSSSelectorList& list, Owned<CSSSelector> selector);
    static void appendSimpleSelector(CSSSelector& selector, char combinator,
                                     Owned<CSSSimpleSelector> simple);
    static Owned<CSSSimpleSelector> createCSSSimpleSelector(Owned<CSSParserToken> name,
                                                            Owned<CSSSimpleSelectorModifierList> modifiers);
    static void appendModifier(CSSSimpleSelectorModifierList& list,
                               Owned<CSSSimpleSelectorModifier> modifier);
    static Owned<CSSSimpleSelectorModifier> createCSSIDSelector(Owned<CSSParserToken> hash);
    static Owned<CSSSimpleSelectorModifier> createCSSClassSelector(Owned<CSSParserToken> ident);
    static Owned<CSSParseOptionalAttributeValue> createCSSAttributeOptionalValue(char operatorChar,
                                                                                Owned<CSSParserToken> value);
    static Owned<CSSSimpleSelectorModifier> createCSSAttributeSelector(
        Owned<CSSParserToken> ident, Owned<CSSParseOptionalAttributeValue> value);
    static Owned<CSSSimpleSelectorModifier> createCSSPsuedoClassSelector(Owned<CSSParserToken> token,
                                                                        Owned<CSSParserToken> argument);

    static void appendDeclaration(CSSStyleDeclaration& block, Owned<CSSPropertyDeclaration> declaration);
    static Owned<CSSPropertyDeclaration> createCSSPropertyDeclaration(Owned<CSSParserToken> property,
                                                                      Owned<CSSValue> value,
                                                                      Owned<CSSParserToken> priority);

    static Owned<CSSValue> createCSSValue(Owned<CSSParserToken> token);
    // operatorChar '-' negates a number; '+' and 0 leave it.
    static Owned<CSSValue> createPotentiallyNegatedValue(char operatorChar, Owned<CSSValue> value);
    static Owned<CSSValue> createLinkedCSSValues(Owned<CSSValue> value, char operatorChar,
                                                 Owned<CSSValue> term);
    static Owned<CSSValue> createCSSFunctionValue(Owned<CSSParserToken> function, Owned<CSSValue> arguments);
    static Owned<CSSValue> createRGBColorFromHASH(Owned<CSSParserToken> hash);
    // The value of an identifier token's text: inherit in any case, or the
    // identifier as written.
    static Owned<CSSValue> createCSSIdentValue(const XPString& text);
    // The colour of a hash token's text, "#" included.
    static Owned<CSSValue> createRGBColorFromHashText(const XPString& text);

    // The address inside "url(" ... ")" without surrounding white space and
    // without enclosing quotes.
    static XPString addressOfURI(const XPString& lexeme);
};

#endif // CSS_PARSER_ACTIONS_H
