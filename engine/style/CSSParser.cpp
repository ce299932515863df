#include "CSSParser.h"

#include <cstring>
#include <memory>

#include "CSSGrammar.h"
#include "CSSParseTree.h"
#include "CSSParserActions.h"
#include "CSSParserLocker.h"
#include "CSSParserState.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSScanner.h"
#include "CSSStyleDeclaration.h"
#include "CSSTextParser.h"
#include "CSSValue.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "XPStringUtils.h"

namespace {

const char* const kErrorKeys[] = {
    nullptr,
    "$$$/Error/CSS_BadStyleSheet=unable to parse CSS style sheet",
    "$$$/Error/CSS_BadStyleSheetPlusParam=unable to parse CSS style sheet: ^1",
    "$$$/Error/CSS_BadCharsetRule=bad CSS @charset rule",
    "$$$/Error/CSS_BadImportRule=bad CSS @import rule",
    "$$$/Error/CSS_BadMediaRule=bad CSS @media rule",
    "$$$/Error/CSS_BadPageRule=bad CSS @page rule",
    "$$$/Error/CSS_BadFontFaceRule=bad CSS @font-face rule",
    "$$$/Error/CSS_BadColorProfileRule=bad CSS @color-profile rule",
    "$$$/Error/CSS_BadSelector=bad CSS selector",
    "$$$/Error/CSS_BadDeclaration=bad CSS property or descriptor declaration",
};

// The process-wide state of the one parse that may run.
CSSParserState gParserState;

// A parse that finds another one running refuses instead of corrupting
// its state.
class ParseInProgress {
public:
    ParseInProgress() : m_entered(!s_running) { s_running = true; }
    ~ParseInProgress()
    {
        if (m_entered)
            s_running = false;
    }
    ParseInProgress(const ParseInProgress&) = delete;
    ParseInProgress& operator=(const ParseInProgress&) = delete;
    bool entered() const { return m_entered; }

private:
    bool m_entered;
    static bool s_running;
};

bool ParseInProgress::s_running = false;

// No result: the specific message (when there is one) becomes the
// parameter of the general one.
void wrapFailureMessage(XPZString& message)
{
    if (message.zstring().Length() != 0) {
        XPZString wrapped = CSSParser::messageForError(kCSSErrBadStyleSheetPlusParam);
        wrapped.zstring().Replace(1, message.zstring());
        message = wrapped;
    } else {
        message = CSSParser::messageForError(kCSSErrBadStyleSheet);
    }
}

// A failure outside the parse itself (memory ran out building the text or
// taking the result apart) still answers with the general message.
void failedOutsideTheParse(XPZString& message)
{
    try {
        message = CSSParser::messageForError(kCSSErrBadStyleSheet);
    } catch (...) {
    }
}

XPString emptyText()
{
    return XPString::emptyNonNullXPString();
}

// The declarations of a text that is one block "{...}" and nothing else,
// read without an error; null otherwise. Such a block needs no style sheet
// and rule around it.
CSSStyleDeclaration* loneBlockWithoutErrors(const XPString& text)
{
    CSSParserLocker locker;
    ParseInProgress inProgress;
    if (!inProgress.entered())
        return nullptr;
    gParserState.resetCSSParserState();
    Owned<CSSStyleDeclaration> block;
    try {
        CCSSParseTree tree(nullptr, nullptr, emptyText(), emptyText(), nullptr);
        gParserState.parseTree = &tree;
        CSSScanner scanner(text.data(), text.length(), gParserState);
        CSSGrammar grammar(scanner, tree, gParserState);
        block = grammar.parseLoneBlock();
    } catch (...) {
        block.reset();
    }
    gParserState.parseTree = nullptr;
    return gParserState.errorStringID == -1 ? block.release() : nullptr;
}

} // namespace

bool CSSParser::leftMessage(const XPZString& errorMessage)
{
    const ZString& text = errorMessage.zstring();
    return text.Length() != 0 && text.Units() && text.Units()[0] != 0;
}

XPZString CSSParser::messageForError(int id)
{
    if (id < 1 || id > kCSSErrBadDeclaration)
        return XPZString();
    return XPZString(kErrorKeys[id], std::strlen(kErrorKeys[id]));
}

CSSStyleSheet* CSSParser::parseString(const char* text, long length, XPZString& errorMessage,
                                      XPNode* ownerNode, CSSStyleSheet* parentStyleSheet,
                                      const XPString& href, const XPString& title, MediaList* media)
{
    CSSParserLocker locker;
    std::unique_ptr<MediaList> ownedMedia(media);
    ParseInProgress inProgress;
    if (!inProgress.entered()) {
        failedOutsideTheParse(errorMessage);
        return nullptr;
    }
    std::size_t size = 0;
    if (text != nullptr)
        size = length < 0 ? std::strlen(text) : std::size_t(length);

    CSSStyleSheet* sheet = nullptr;
    gParserState.resetCSSParserState();
    try {
        CCSSParseTree tree(ownerNode, parentStyleSheet, href, title, ownedMedia.get());
        ownedMedia.release();
        gParserState.parseTree = &tree;
        CSSScanner scanner(text ? text : "", size, gParserState);
        CSSGrammar grammar(scanner, tree, gParserState);
        sheet = grammar.parseStyleSheet();
    } catch (...) {
        // Out of memory (or a string limit) while parsing: no result.
        sheet = nullptr;
    }

    gParserState.parseTree = nullptr;
    try {
        if (gParserState.errorStringID != -1)
            errorMessage = messageForError(gParserState.errorStringID);
        if (sheet == nullptr)
            wrapFailureMessage(errorMessage);
    } catch (...) {
        // Without memory for the message the result still stands.
    }
    return sheet;
}

CSSStyleDeclaration* CSSParser::parseStyleAttribute(const XPString& text, XPZString& errorMessage)
{
    try {
        return styleAttributeBlock(text, errorMessage);
    } catch (...) {
        failedOutsideTheParse(errorMessage);
        return nullptr;
    }
}

CSSRule* CSSParser::parseRule(const XPString& text, XPZString& errorMessage)
{
    try {
        return firstRule(text, errorMessage);
    } catch (...) {
        failedOutsideTheParse(errorMessage);
        return nullptr;
    }
}

CSSValue* CSSParser::parseCSSValue(const XPString& text)
{
    try {
        XPZString ignored;
        XPString declaration("a:");
        declaration += text;
        std::unique_ptr<CSSStyleDeclaration> block(styleAttributeBlock(declaration, ignored));
        if (!block || block->getLength() == 0)
            return nullptr;
        CSSPropertyDeclaration* first = block->getPropertyDeclaration(0ul, true);
        return CSSPropertyDeclaration::deleteAndRemoveCSSValue(first);
    } catch (...) {
        return nullptr;
    }
}

CSSPropertyDeclaration* CSSParser::parsePropertyDeclaration(const XPString& text)
{
    try {
        XPZString ignored;
        std::unique_ptr<CSSStyleDeclaration> block(styleAttributeBlock(text, ignored));
        if (!block || block->getLength() == 0)
            return nullptr;
        return block->getPropertyDeclaration(0ul, true);
    } catch (...) {
        return nullptr;
    }
}

namespace {

bool isPlainPropertyName(const XPString& name)
{
    if (name.empty() || name[0] < 'a' || name[0] > 'z')
        return false;
    for (XPString::size_type i = 1; i < name.length(); ++i) {
        const char c = name[i];
        if ((c < 'a' || c > 'z') && c != '-')
            return false;
    }
    return true;
}

bool isShortOrLongHashColor(const XPString& value)
{
    const XPString::size_type length = value.length();
    if ((length != 4 && length != 7) || value[0] != '#')
        return false;
    for (XPString::size_type i = 1; i < length; ++i) {
        if (XPStringUtils::hexDigitValue(value[i]) < 0)
            return false;
    }
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Digits, with a fraction or without: one number token, unsigned.
bool isPlainNumber(const XPString& value)
{
    const XPString::size_type length = value.length();
    XPString::size_type i = 0;
    while (i < length && isDigit(value[i]))
        ++i;
    const XPString::size_type wholeDigits = i;
    if (i < length && value[i] == '.') {
        const XPString::size_type fraction = ++i;
        while (i < length && isDigit(value[i]))
            ++i;
        if (i == fraction)
            return false;
    } else if (wholeDigits == 0) {
        return false;
    }
    return i == length;
}

// An ASCII letter, then letters, digits and hyphens: one identifier token
// that is no function, address or range.
bool isPlainIdentifier(const XPString& value)
{
    if (value.empty() || !isLetter(value[0]))
        return false;
    for (XPString::size_type i = 1; i < value.length(); ++i) {
        const char c = value[i];
        if (!isLetter(c) && !isDigit(c) && c != '-')
            return false;
    }
    return true;
}

// "url(#" and a name of ASCII letters, digits, hyphens and underscores,
// then ")": a reference within the document, as clip paths, masks,
// markers, filters and paint servers are mostly named.
bool isPlainFragmentReference(const XPString& value)
{
    const XPString::size_type length = value.length();
    if (length < 7 || value.compare(0, 5, "url(#") != 0 || value[length - 1] != ')')
        return false;
    for (XPString::size_type i = 5; i + 1 < length; ++i) {
        const char c = value[i];
        if (!isLetter(c) && !isDigit(c) && c != '-' && c != '_')
            return false;
    }
    return true;
}

// The value the parser makes of a text of one of the plain forms; null for
// any other text.
Owned<CSSValue> plainValue(const XPString& value)
{
    if (isShortOrLongHashColor(value))
        return CSSParserActions::createRGBColorFromHashText(value);
    if (isPlainFragmentReference(value))
        return Owned<CSSValue>(new CSSValue(CSS_URI, CSSParserActions::addressOfURI(value)));
    if (isPlainNumber(value))
        return Owned<CSSValue>(new CSSValue(CSS_NUMBER, value));
    if (isPlainIdentifier(value))
        return CSSParserActions::createCSSIdentValue(value);
    return nullptr;
}

} // namespace

CSSPropertyDeclaration* CSSParser::parsePlainDeclaration(const XPString& property,
                                                         const XPString& value)
{
    if (!isPlainPropertyName(property))
        return nullptr;
    try {
        Owned<CSSValue> plain = plainValue(value);
        if (!plain)
            return nullptr;
        CSSPropertyDeclaration* declaration =
            new CSSPropertyDeclaration(property, plain.get(), XPString());
        plain.release();
        return declaration;
    } catch (...) {
        // Without memory the full parse decides and reports.
        return nullptr;
    }
}

CSSStyleDeclaration* CSSParser::styleAttributeBlock(const XPString& text, XPZString& errorMessage)
{
    XPString wrapped("{");
    wrapped += text;
    wrapped += "}";
    // Nearly every style attribute and presentation attribute is a plain
    // list of declarations. Whatever else a text holds (an error, more
    // after the block) is read as a whole style sheet, which gives the
    // messages and the result that text has always had.
    if (CSSStyleDeclaration* block = loneBlockWithoutErrors(wrapped))
        return block;
    std::unique_ptr<CSSStyleSheet> sheet(parseString(wrapped.data(), long(wrapped.length()),
                                                     errorMessage, nullptr, nullptr, emptyText(),
                                                     emptyText(), nullptr));
    if (!sheet)
        return nullptr;
    CSSRuleList* rules = sheet->getCSSRules();
    if (rules != nullptr && rules->getLength() != 0 &&
        rules->item(0)->getType() == CSSRule::STYLE_RULE) {
        CSSRule* rule = rules->removeRule(0);
        return CSSStyleRule::deleteAndReturnStyle(static_cast<CSSStyleRule*>(rule));
    }
    wrapFailureMessage(errorMessage);
    return nullptr;
}

CSSRule* CSSParser::firstRule(const XPString& text, XPZString& errorMessage)
{
    std::unique_ptr<CSSStyleSheet> sheet(parseString(text.data(), long(text.length()), errorMessage,
                                                     nullptr, nullptr, emptyText(), emptyText(),
                                                     nullptr));
    if (!sheet)
        return nullptr;
    CSSRuleList* rules = sheet->getCSSRules();
    if (rules != nullptr && rules->getLength() != 0)
        return rules->removeRule(0);
    wrapFailureMessage(errorMessage);
    return nullptr;
}

CSSPropertyDeclaration* CSSParser::parsePropertyDeclaration_Prop_Value_Priority(
    const XPString& property, const XPString& value, const XPString& priority)
{
    try {
        return parsePropertyDeclaration(CSSTextParser::declarationText(property, value, priority));
    } catch (...) {
        return nullptr;
    }
}

CSSPropertyDeclaration* CSSParser::parsePropertyDeclaration_Prop_ValueAndPriority(
    const XPString& property, const XPString& valueAndPriority)
{
    try {
        return parsePropertyDeclaration(CSSTextParser::declarationText(property, valueAndPriority));
    } catch (...) {
        return nullptr;
    }
}
