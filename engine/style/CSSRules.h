// The rule classes. Every rule owns the objects in its fields; a rule that
// holds a declaration block is the block's parent rule.
#ifndef CSS_RULES_H
#define CSS_RULES_H

#include "CSSRule.h"

class CSSRuleList;
class CSSSelectorList;
class CSSStyleDeclaration;
class MediaList;
class XPElement;

class CSSUnknownRule : public CSSRule {
public:
    CSSUnknownRule(const XPString& cssText, CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    int getClass() const override { return 39; }
};

class CSSStyleRule : public CSSRule {
public:
    // Takes ownership of both (either may be null).
    CSSStyleRule(CSSSelectorList* selectorList, CSSStyleDeclaration* style, const XPString& cssText,
                 CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    ~CSSStyleRule() override;

    int getClass() const override { return 33; }
    // Forgets the block without deleting it.
    virtual void nullifyStyle();

    XPString getSelectorText() const;
    // Selectors do not change after parsing.
    void setSelectorText(const XPString&) {}
    CSSSelectorList* getSelectorList() const { return m_selectorList; }
    CSSStyleDeclaration* getStyle() const { return m_style; }
    bool elementIsSubject(const XPElement* element, unsigned long* specificity) const;

    // Deletes the rule and hands its block to the caller.
    static CSSStyleDeclaration* deleteAndReturnStyle(CSSStyleRule* rule);

private:
    CSSSelectorList* m_selectorList;
    CSSStyleDeclaration* m_style;
};

class CSSCharsetRule : public CSSRule {
public:
    CSSCharsetRule(const XPString& encoding, const XPString& cssText,
                   CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    int getClass() const override { return 38; }
    XPString getEncoding() const { return m_encoding; }
    void setEncoding(const XPString& encoding) { m_encoding = encoding; }

private:
    XPString m_encoding;
};

class CSSImportRule : public CSSRule {
public:
    // Takes ownership of the media list. The sheet is loaded by whoever
    // holds the rule's sheet (the document), and handed in once parsed.
    CSSImportRule(const XPString& href, MediaList* media, const XPString& cssText,
                  CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    ~CSSImportRule() override;

    int getClass() const override { return 37; }
    XPString getHRef() const { return m_href; }
    MediaList* getMedia() const { return m_media; }
    CSSStyleSheet* getStyleSheet() const { return m_styleSheet; }
    // Drops the imported sheet.
    void refreshStyleSheet();
    // The imported sheet becomes this one (owned; null: none); the earlier
    // one is deleted.
    void setStyleSheet(CSSStyleSheet* sheet);

private:
    XPString m_href;
    MediaList* m_media;
    CSSStyleSheet* m_styleSheet = nullptr;
};

class CSSMediaRule : public CSSRule {
public:
    // Takes ownership of both; a null rule list is replaced by an empty one.
    CSSMediaRule(MediaList* media, CSSRuleList* cssRules, const XPString& cssText,
                 CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    ~CSSMediaRule() override;

    int getClass() const override { return 34; }
    MediaList* getMedia() const { return m_media; }
    CSSRuleList* getCSSRules() const { return m_cssRules; }
    unsigned long insertRule(const XPString& rule, unsigned long index);
    void deleteRule(unsigned long index);
    // True when any medium is the given one or "all"; false for no media.
    bool AppliesToMedia(const XPString& medium) const;

private:
    MediaList* m_media;
    CSSRuleList* m_cssRules;
};

// The rules whose body is a declaration block and nothing else.
class CSSDeclarationBlockRule : public CSSRule {
public:
    CSSStyleDeclaration* getStyle() const { return m_style; }

protected:
    CSSDeclarationBlockRule(unsigned short type, CSSStyleDeclaration* style,
                            const XPString& cssText, CSSStyleSheet* parentStyleSheet,
                            CSSRule* parentRule);
    ~CSSDeclarationBlockRule() override;

private:
    CSSStyleDeclaration* m_style;
};

class CSSFontFaceRule : public CSSDeclarationBlockRule {
public:
    CSSFontFaceRule(CSSStyleDeclaration* style, const XPString& cssText,
                    CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    int getClass() const override { return 35; }
};

// Scripts see it as a plain rule.
class CSSColorProfileRule : public CSSDeclarationBlockRule {
public:
    CSSColorProfileRule(CSSStyleDeclaration* style, const XPString& cssText,
                        CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
};

class CSSPageRule : public CSSDeclarationBlockRule {
public:
    CSSPageRule(const XPString& selectorText, CSSStyleDeclaration* style, const XPString& cssText,
                CSSStyleSheet* parentStyleSheet, CSSRule* parentRule);
    int getClass() const override { return 36; }
    XPString getSelectorText() const { return m_selectorText; }
    void setSelectorText(const XPString& text) { m_selectorText = text; }

private:
    XPString m_selectorText;
};

#endif // CSS_RULES_H
