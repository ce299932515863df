/*
 * Turns lexemes into the tokens a parse works with and, at its end, wraps the finished rule list
 * in a style sheet with the stored context. The media list belongs to the tree until a sheet has
 * been made.
 */
#include "CSSParseTree.h"

#include <memory>

#include "CSSParserToken.h"
#include "CSSRuleList.h"
#include "MediaList.h"
#include "StyleSheet.h"

CCSSParseTree::CCSSParseTree(XPNode* ownerNode, CSSStyleSheet* parentStyleSheet,
                             const XPString& href, const XPString& title, MediaList* media)
    : m_ownerNode(ownerNode), m_parentStyleSheet(parentStyleSheet), m_href(href), m_title(title),
      m_media(media)
{
}

CCSSParseTree::~CCSSParseTree()
{
    delete m_media;
}

CSSStyleSheet* CCSSParseTree::createCSSStyleSheet(CSSRuleList* rules)
{
    std::unique_ptr<CSSRuleList> ownedRules(rules);
    CSSStyleSheet* sheet = new CSSStyleSheet(false, m_ownerNode, nullptr, m_parentStyleSheet, m_href,
                                             m_title, m_media, rules);
    // Both hand-overs wait until the sheet exists: if making it throws, ownedRules deletes the
    // rules and the tree's destructor the media list. Afterwards a media pointer left here would
    // be deleted twice.
    ownedRules.release();
    m_media = nullptr;
    m_root = sheet;
    return sheet;
}

CSSParserToken* CCSSParseTree::createParseNode(uint32_t code, const char* lexeme, std::size_t length)
{
    if (code == kCSSLang || code == kCSSFunction || isSpecialFunctionToken(code)) {
        // The name without its "(".
        return new CSSParserToken(code, XPString(lexeme, XPString::size_type(length - 1)));
    }
    // These tokens carry no text of their own, so callers get null.
    switch (code) {
    case kCSSCDO:
    case kCSSCDC:
    case kCSSImportSym:
    case kCSSPageSym:
    case kCSSMediaSym:
    case kCSSFontFaceSym:
    case kCSSCharsetSym:
    case kCSSColorProfileSym:
        return nullptr;
    case kCSSString:
        // The text between the quotes.
        return new CSSParserToken(code, XPString(lexeme + 1, XPString::size_type(length - 2)));
    default:
        return new CSSParserToken(code, XPString(lexeme, XPString::size_type(length)));
    }
}
