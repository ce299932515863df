// What one parse works in: the context a new style sheet gets (owner node,
// parent sheet, href, title, media) and the last object the parse built.
#ifndef CSS_PARSE_TREE_H
#define CSS_PARSE_TREE_H

#include <cstddef>
#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class CSSObject;
class CSSParserToken;
class CSSRuleList;
class CSSStyleSheet;
class MediaList;
class XPNode;

class CSSParseTree : public XPAllocated {
public:
    virtual CSSObject* getRoot() const = 0;
    virtual ~CSSParseTree() = default;
};

class CCSSParseTree : public CSSParseTree {
public:
    // Takes ownership of the media list; a sheet made here takes it over.
    CCSSParseTree(XPNode* ownerNode, CSSStyleSheet* parentStyleSheet, const XPString& href,
                  const XPString& title, MediaList* media);
    ~CCSSParseTree() override;
    CCSSParseTree(const CCSSParseTree&) = delete;
    CCSSParseTree& operator=(const CCSSParseTree&) = delete;

    // Not owned: the object belongs to whoever the parse hands it to.
    CSSObject* getRoot() const override { return m_root; }
    void setRoot(CSSObject* root) { m_root = root; }
    const XPString& getErrorMessage() const { return m_errorMessage; }
    void setErrorMessage(const XPString& message) { m_errorMessage = message; }

    // A new sheet with this context that owns the rule list.
    CSSStyleSheet* createCSSStyleSheet(CSSRuleList* rules);
    // The semantic value of a token from its lexeme.
    CSSParserToken* createParseNode(uint32_t code, const char* lexeme, std::size_t length);

private:
    CSSObject* m_root = nullptr;
    XPString m_errorMessage;
    XPNode* m_ownerNode;
    CSSStyleSheet* m_parentStyleSheet;
    XPString m_href;
    XPString m_title;
    MediaList* m_media;
};

#endif // CSS_PARSE_TREE_H
