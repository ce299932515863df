/*
 * Collects the declarations of one rule type from a list of style sheets and turns single CSS
 * values into plain text. Both text readers share one test for what counts as a word: a string or
 * an identifier. A missing list, sheet, rule or value gives an empty result, not an error.
 */
#include "SVGSheetRules.h"

#include "CSSPrimitiveValue.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "XPStringUtils.h"

std::vector<CSSStyleDeclaration*> SVGSheetRuleDeclarations(const StyleSheetList* sheets,
                                                           unsigned short ruleType)
{
    std::vector<CSSStyleDeclaration*> declarations;
    for (unsigned long i = 0; sheets && i < sheets->getLength(); ++i) {
        const auto* sheet = dynamic_cast<const CSSStyleSheet*>(sheets->item(i));
        const CSSRuleList* rules = sheet ? sheet->getCSSRules() : nullptr;
        for (unsigned long j = 0; rules && j < rules->getLength(); ++j) {
            const CSSRule* rule = rules->item(j);
            if (!rule || rule->getType() != ruleType)
                continue;
            // Only declaration-block rules carry the types asked for.
            const auto* block = dynamic_cast<const CSSDeclarationBlockRule*>(rule);
            if (block && block->getStyle())
                declarations.push_back(block->getStyle());
        }
    }
    return declarations;
}

bool SVGIsStringOrIdentifier(const CSSValue* value)
{
    // A null value gets type 0, which is neither constant below, so callers can pass a missing
    // item unchecked.
    const unsigned short type = value ? value->getPrimitiveType() : 0u;
    return type == CSS_STRING || type == CSS_IDENT;
}

XPString SVGFirstWord(const CSSStyleDeclaration& declaration, const char* property, bool lower)
{
    const CSSValue* value = declaration.getPropertyCSSValue(XPString(property));
    // Only item 0 counts: the items a, b give a, while a number followed by b gives an empty
    // string.
    const CSSValue* first = value && value->getLength() > 0 ? value->item(0) : nullptr;
    if (!SVGIsStringOrIdentifier(first))
        return XPString();
    XPString word = first->getStringValue();
    if (lower)
        XPStringUtils::tolower(word);
    return word;
}

XPString SVGParameterText(const CSSValue* parameters)
{
    if (!parameters)
        return XPString();
    if (parameters->getLength() == 1 && SVGIsStringOrIdentifier(parameters->item(0)))
        return parameters->item(0)->getStringValue();
    // Two words, or one number, end up here.
    return parameters->getCSSText();
}
