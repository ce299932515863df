// The entry points through which CSS text becomes CSS objects: whole
// sheets, style attributes, single rules, values and declarations. Results
// belong to the caller. Only the first error of a parse is reported, as a
// localised message; a sheet may come back together with a message about
// the parts that were skipped. One parse runs at a time: a call made while
// another parse is running answers null.
#ifndef CSS_PARSER_H
#define CSS_PARSER_H

#include "XPString.h"
#include "XPZString.h"

class CSSPropertyDeclaration;
class CSSRule;
class CSSStyleDeclaration;
class CSSStyleSheet;
class CSSValue;
class MediaList;
class XPNode;

class CSSParser {
public:
    // length -1: the text runs to its NUL. Takes ownership of the media
    // list, which the new sheet keeps (and which is deleted when no sheet
    // results).
    static CSSStyleSheet* parseString(const char* text, long length, XPZString& errorMessage,
                                      XPNode* ownerNode, CSSStyleSheet* parentStyleSheet,
                                      const XPString& href, const XPString& title, MediaList* media);
    // The declarations of the text read as a block "{" text "}".
    static CSSStyleDeclaration* parseStyleAttribute(const XPString& text, XPZString& errorMessage);
    // The first rule of the text.
    static CSSRule* parseRule(const XPString& text, XPZString& errorMessage);
    // The value of "a:" text.
    static CSSValue* parseCSSValue(const XPString& text);
    // The first declaration of the text.
    static CSSPropertyDeclaration* parsePropertyDeclaration(const XPString& text);
    // "property:value", plus " !priority" when the priority is not empty.
    static CSSPropertyDeclaration* parsePropertyDeclaration_Prop_Value_Priority(
        const XPString& property, const XPString& value, const XPString& priority);
    // "property:" followed by a value that may end in "!" and a priority.
    static CSSPropertyDeclaration* parsePropertyDeclaration_Prop_ValueAndPriority(
        const XPString& property, const XPString& valueAndPriority);
    // What parseStyleAttribute gives as the lone declaration of
    // "property:value", read directly when the property is a plain
    // lower-case name and the value one of the forms most attribute values
    // take: a "#" colour of three or six hex digits, an unsigned number
    // without unit or exponent, or a plain ASCII identifier. Null for
    // anything else, which needs the full parse.
    static CSSPropertyDeclaration* parsePlainDeclaration(const XPString& property,
                                                         const XPString& value);

    // Whether a parse left a message: what `xp_string().empty()` tells,
    // without converting the text.
    static bool leftMessage(const XPZString& errorMessage);

    // The message of a recorded error id (1 to 10); empty for others.
    static XPZString messageForError(int id);

private:
    static CSSStyleDeclaration* styleAttributeBlock(const XPString& text, XPZString& errorMessage);
    static CSSRule* firstRule(const XPString& text, XPZString& errorMessage);
};

#endif // CSS_PARSER_H
