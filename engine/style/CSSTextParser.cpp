/*
 * Turns CSS text into objects for callers that need not know which parser does the work. Each
 * helper goes through get(), which picks the installed parser if there is one and otherwise
 * gParserDoor, a thin wrapper over the static functions of CSSParser. A property given apart from
 * its value is first joined with it into one declaration text, so a single parsing entry serves
 * both forms.
 */
#include "CSSTextParser.h"

#include "CSSParser.h"
#include "XPZString.h"

namespace {

// The CSS parser behind the door. The object-model callers discard parse
// messages.
class ParserDoor : public ICSSTextParser {
public:
    CSSStyleDeclaration* parseStyleAttribute(const XPString& text) override
    {
        XPZString message;
        return CSSParser::parseStyleAttribute(text, message);
    }
    CSSRule* parseRule(const XPString& text) override
    {
        XPZString message;
        return CSSParser::parseRule(text, message);
    }
    CSSValue* parseCSSValue(const XPString& text) override { return CSSParser::parseCSSValue(text); }
    CSSPropertyDeclaration* parsePropertyDeclaration(const XPString& text) override
    {
        return CSSParser::parsePropertyDeclaration(text);
    }
    CSSStyleSheet* parseString(const char* text, long length, XPNode* ownerNode,
                               CSSStyleSheet* parentStyleSheet, const XPString& href,
                               const XPString& title, MediaList* media) override
    {
        XPZString message;
        return CSSParser::parseString(text, length, message, ownerNode, parentStyleSheet, href,
                                      title, media);
    }
};

ParserDoor gParserDoor;
ICSSTextParser* gInstalledParser = nullptr;

} // namespace

// The choice is made anew on each call, so install() takes effect at the next one; a reference
// kept across install() may still name the parser that was replaced.
ICSSTextParser& CSSTextParser::get()
{
    if (gInstalledParser != nullptr)
        return *gInstalledParser;
    return gParserDoor;
}

// Only the pointer is stored, so the parser must stay alive until another pointer or null replaces
// it.
void CSSTextParser::install(ICSSTextParser* parser)
{
    gInstalledParser = parser;
}

CSSPropertyDeclaration* CSSTextParser::parsePropertyDeclaration_Prop_Value_Priority(
    const XPString& property, const XPString& value, const XPString& priority)
{
    return get().parsePropertyDeclaration(declarationText(property, value, priority));
}

CSSPropertyDeclaration* CSSTextParser::parsePropertyDeclaration_Prop_ValueAndPriority(
    const XPString& property, const XPString& valueAndPriority)
{
    return get().parsePropertyDeclaration(declarationText(property, valueAndPriority));
}

// For "fill", "red" and "important" the two-argument form gives "fill:red" and this one adds "
// !important".
XPString CSSTextParser::declarationText(const XPString& property, const XPString& value,
                                        const XPString& priority)
{
    XPString text = declarationText(property, value);
    // An empty priority would otherwise leave a bare " !" at the end of the text.
    if (!priority.empty()) {
        text += " !";
        text += priority;
    }
    return text;
}

XPString CSSTextParser::declarationText(const XPString& property, const XPString& valueAndPriority)
{
    XPString text(property);
    text += ":";
    text += valueAndPriority;
    return text;
}
