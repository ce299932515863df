// A style sheet with its media, location and owner; a CSS style sheet also
// holds its rules.
#ifndef STYLE_SHEET_H
#define STYLE_SHEET_H

#include "CSSObject.h"
#include "XPString.h"

class CSSRule;
class CSSRuleList;
class MediaList;
class XPNode;

class StyleSheet : public CSSObject {
public:
    // Takes ownership of the media list, which may be null.
    StyleSheet(const XPString& type, bool disabled, XPNode* ownerNode,
               StyleSheet* parentStyleSheet, const XPString& href, const XPString& title,
               MediaList* media);
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;
    ~StyleSheet() override;

    int getClass() const override { return 26; }

    virtual XPString getType() const { return m_type; }
    virtual bool getDisabled() const { return m_disabled; }
    // A disabled sheet takes no part in the cascade.
    virtual void setDisabled(bool disabled) { m_disabled = disabled; }
    virtual XPNode* getOwnerNode() const { return m_ownerNode; }
    virtual StyleSheet* getParentStyleSheet() const { return m_parentStyleSheet; }
    virtual XPString getHRef() const { return m_href; }
    // Where the sheet was loaded from: the base of its own references.
    void setHRef(const XPString& href) { m_href = href; }
    virtual XPString getTitle() const { return m_title; }
    // Made empty on the first request when the sheet has none.
    virtual MediaList* getMedia();

    // The media list without making one; null when there is none.
    const MediaList* peekMedia() const { return m_media; }

private:
    XPString m_type;
    XPString m_href;
    XPString m_title;
    XPNode* m_ownerNode;
    StyleSheet* m_parentStyleSheet;
    MediaList* m_media;
    bool m_disabled;
};

class CSSStyleSheet : public StyleSheet {
public:
    // A sheet of type "text/css"; takes ownership of the media and rule
    // lists, and a null rule list is replaced by an empty one.
    CSSStyleSheet(bool disabled, XPNode* ownerNode, CSSRule* ownerRule,
                  StyleSheet* parentStyleSheet, const XPString& href, const XPString& title,
                  MediaList* media, CSSRuleList* cssRules);
    ~CSSStyleSheet() override;

    int getClass() const override { return 44; }

    CSSRule* getOwnerRule() const { return m_ownerRule; }
    CSSRuleList* getCSSRules() const { return m_cssRules; }
    // 0xFFFFFFFF for text that does not parse; CSSListIndexError beyond the end.
    unsigned long insertRule(const XPString& rule, unsigned long index);
    void deleteRule(unsigned long index);

private:
    CSSRule* m_ownerRule;
    CSSRuleList* m_cssRules;
};

#endif // STYLE_SHEET_H
