// The base of every rule of a sheet: its type, its text as the parser gave
// it, and back references to the sheet and rule that hold it.
#ifndef CSS_RULE_H
#define CSS_RULE_H

#include <cstdint>

#include "CSSObject.h"
#include "XPString.h"

class CSSStyleSheet;

class CSSRule : public CSSObject {
public:
    enum RuleType : uint16_t {
        UNKNOWN_RULE = 0,
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        FONT_FACE_RULE = 5,
        PAGE_RULE = 6,
        COLOR_PROFILE_RULE = 7
    };

    CSSRule(unsigned short type, const XPString& cssText, CSSStyleSheet* parentStyleSheet,
            CSSRule* parentRule);
    CSSRule(const CSSRule&) = delete;
    CSSRule& operator=(const CSSRule&) = delete;
    ~CSSRule() override = default;

    int getClass() const override { return 32; }

    unsigned short getType() const { return m_type; }
    XPString getCSSText() const { return m_cssText; }
    // Stores the text only: the rule's selectors, declarations and media
    // stay as they are.
    void setCSSText(const XPString& text) { m_cssText = text; }
    CSSStyleSheet* getParentStyleSheet() const { return m_parentStyleSheet; }
    CSSRule* getParentRule() const { return m_parentRule; }
    void setParentStyleSheet(CSSStyleSheet* sheet) { m_parentStyleSheet = sheet; }
    void setParentRule(CSSRule* rule) { m_parentRule = rule; }

private:
    CSSStyleSheet* m_parentStyleSheet;
    CSSRule* m_parentRule;
    XPString m_cssText;
    uint16_t m_type;
};

#endif // CSS_RULE_H
