// What the @color-profile rules of the document's style sheets say of a
// profile name: where the profile comes from and its rendering intent.
#include "CSSPrimitiveValue.h"
#include "CSSRule.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "SVGDocument.h"
#include "SVGSheetRules.h"

// Answers questions about a colour profile name from the COLOR_PROFILE_RULE declarations in
// m_styleSheets. The lookup returns the first declaration whose name value is a string or
// identifier equal to the given name. The intent and source queries both go through it, so they
// agree on which rule counts. Without a match it gives null, which they turn into an empty string
// or false.
CSSStyleDeclaration* SVGDocument::getColorProfileCSSStyleDecl(const XPString& name) const
{
    for (CSSStyleDeclaration* rule :
         SVGSheetRuleDeclarations(m_styleSheets, CSSRule::COLOR_PROFILE_RULE)) {
        const CSSValue* ruleName = rule->getPropertyCSSValue(XPString("name"));
        if (SVGIsStringOrIdentifier(ruleName) && ruleName->getStringValue() == name)
            return rule;
    }
    return nullptr;
}

XPString SVGDocument::getColorProfileIntent(const XPString& name) const
{
    const CSSStyleDeclaration* rule = getColorProfileCSSStyleDecl(name);
    const CSSValue* intent =
        rule ? rule->getPropertyCSSValue(XPString("rendering-intent")) : nullptr;
    return SVGIsStringOrIdentifier(intent) ? intent->getStringValue() : XPString();
}

bool SVGDocument::getColorProfileSRC(const XPString& name, XPString& profileName, XPString& url,
                                     XPString& localName) const
{
    const CSSStyleDeclaration* rule = getColorProfileCSSStyleDecl(name);
    if (!rule)
        return false;
    const CSSValue* sources = rule->getPropertyCSSValue(XPString("src"));
    // A matching rule with no src still yields true, with all three outputs left as the caller set
    // them.
    if (!sources)
        return true;
    bool found = false;
    for (unsigned long i = 0; i < sources->getLength(); ++i) {
        const CSSValue* source = sources->item(i);
        if (!source || !source->isPrimitiveValue())
            return false;
        switch (source->getPrimitiveType()) {
        case CSS_STRING:
        case CSS_IDENT:
            // A later item of the same kind overwrites an earlier one, so the last string or
            // identifier wins.
            profileName = source->getStringValue();
            found = true;
            break;
        case CSS_URI:
            url = source->getStringValue();
            found = true;
            break;
        case CSS_LOCAL:
            localName = SVGParameterText(source->getLocalParameters());
            found = true;
            break;
        default:
            break;
        }
    }
    return found;
}
