// The one door through which the object model turns text into CSS objects
// (a style attribute for setCSSText, a rule for insertRule, a value, a
// single declaration for setProperty, a media list for setMediaText). The
// CSS parser installs itself here; until it does, every call answers null,
// so each caller leaves its object unchanged as it does for rejected text.
// Parse messages are not part of this door: every object-model caller
// discards them.
#ifndef CSS_TEXT_PARSER_H
#define CSS_TEXT_PARSER_H

#include "XPString.h"

class CSSPropertyDeclaration;
class CSSRule;
class CSSStyleDeclaration;
class CSSStyleSheet;
class CSSValue;
class MediaList;
class XPNode;

class ICSSTextParser {
public:
    virtual ~ICSSTextParser() = default;
    // Each result is new and belongs to the caller; null when the text does
    // not parse.
    // The declarations of text wrapped in "{" and "}".
    virtual CSSStyleDeclaration* parseStyleAttribute(const XPString& text) = 0;
    // The first rule of the text.
    virtual CSSRule* parseRule(const XPString& text) = 0;
    virtual CSSValue* parseCSSValue(const XPString& text) = 0;
    // The first declaration of a style text such as "fill:red !important".
    virtual CSSPropertyDeclaration* parsePropertyDeclaration(const XPString& text) = 0;
    // A whole sheet.
    virtual CSSStyleSheet* parseString(const char* text, long length, XPNode* ownerNode,
                                       CSSStyleSheet* parentStyleSheet, const XPString& href,
                                       const XPString& title, MediaList* media) = 0;
};

class CSSTextParser {
public:
    // The installed parser, or the stand-in that rejects every text.
    static ICSSTextParser& get();
    // Null restores the stand-in. The caller keeps ownership.
    static void install(ICSSTextParser* parser);

    // "property:value", plus " !priority" when the priority is not empty.
    static CSSPropertyDeclaration* parsePropertyDeclaration_Prop_Value_Priority(
        const XPString& property, const XPString& value, const XPString& priority);
    // "property:" followed by a value that may end in "!" and a priority.
    static CSSPropertyDeclaration* parsePropertyDeclaration_Prop_ValueAndPriority(
        const XPString& property, const XPString& valueAndPriority);

    // The declaration texts that the two calls above parse.
    static XPString declarationText(const XPString& property, const XPString& value,
                                    const XPString& priority);
    static XPString declarationText(const XPString& property, const XPString& valueAndPriority);
};

#endif // CSS_TEXT_PARSER_H
