// How the document reads the declaration-block rules of its own style
// sheets (@font-face, @color-profile): the sheets in order, each sheet's
// top-level rules of one type in order; the user style sheet is not read.
#ifndef SVG_SHEET_RULES_H
#define SVG_SHEET_RULES_H

#include <vector>

#include "XPString.h"

class CSSStyleDeclaration;
class CSSValue;
class StyleSheetList;

// The declarations of the rules of the type (CSSRule::RuleType) in the
// CSS sheets of the list.
std::vector<CSSStyleDeclaration*> SVGSheetRuleDeclarations(const StyleSheetList* sheets,
                                                           unsigned short ruleType);

// Whether the value is a string or an identifier.
bool SVGIsStringOrIdentifier(const CSSValue* value);

// The first item of the declaration's property when it is a string or an
// identifier (its text, lower-cased when asked); empty otherwise.
XPString SVGFirstWord(const CSSStyleDeclaration& declaration, const char* property, bool lower);

// The text of a function's parameters, local(...) among them: a single
// string or identifier as its text, anything else as written.
XPString SVGParameterText(const CSSValue* parameters);

#endif // SVG_SHEET_RULES_H
