/*
 * Builds the concrete rule kinds on the common base and manages what they own: selectors,
 * declaration blocks, media lists, nested rules and imported sheets. A rule that takes a block
 * makes itself the block's parent, and a style rule undoes that link when it lets the block go.
 * Destructors that delete fields call retirePeers first, while those fields still exist. Matching,
 * media tests and nested rule edits are passed on to the owned objects.
 */
#include "CSSRules.h"

#include "CSSRuleList.h"
#include "CSSSelector.h"
#include "CSSStyleDeclaration.h"
#include "MediaList.h"
#include "StyleSheet.h"

namespace {

// A block handed on must not keep pointing at the rule that let it go.
void releaseBlock(CSSStyleDeclaration* style, const CSSRule* rule)
{
    // The parent is cleared only if it is still this rule; a block that has since been given to
    // another rule keeps its new parent.
    if (style != nullptr && style->getParentRule() == rule)
        style->setParentRule(nullptr);
}

} // namespace

CSSUnknownRule::CSSUnknownRule(const XPString& cssText, CSSStyleSheet* parentStyleSheet,
                               CSSRule* parentRule)
    : CSSRule(UNKNOWN_RULE, cssText, parentStyleSheet, parentRule)
{
}

CSSStyleRule::CSSStyleRule(CSSSelectorList* selectorList, CSSStyleDeclaration* style,
                           const XPString& cssText, CSSStyleSheet* parentStyleSheet,
                           CSSRule* parentRule)
    : CSSRule(STYLE_RULE, cssText, parentStyleSheet, parentRule),
      m_selectorList(selectorList),
      m_style(style)
{
    // The back reference lets code that holds only the block find its rule. It does not own the
    // rule, so it has to be cleared if the block outlives it.
    if (m_style != nullptr)
        m_style->setParentRule(this);
}

CSSStyleRule::~CSSStyleRule()
{
    retirePeers();
    delete m_selectorList;
    delete m_style;
}

void CSSStyleRule::nullifyStyle()
{
    // Has to come before m_style is cleared, which is the rule's only pointer to the block.
    releaseBlock(m_style, this);
    m_style = nullptr;
}

XPString CSSStyleRule::getSelectorText() const
{
    return m_selectorList ? m_selectorList->getText() : XPString::emptyNonNullXPString();
}

bool CSSStyleRule::elementIsSubject(const XPElement* element, unsigned long* specificity) const
{
    if (m_selectorList == nullptr) {
        // The weight is set to 0 even without selectors, so a caller that passes a pointer does
        // not read a stale number. The pointer itself may be null.
        if (specificity != nullptr)
            *specificity = 0;
        return false;
    }
    return m_selectorList->elementIsSubject(element, specificity);
}

CSSStyleDeclaration* CSSStyleRule::deleteAndReturnStyle(CSSStyleRule* rule)
{
    if (rule == nullptr)
        return nullptr;
    CSSStyleDeclaration* style = rule->m_style;
    // Detaches the block in both directions: the destructor finds a null m_style and leaves the
    // block alone, and the block no longer points at the deleted rule.
    rule->nullifyStyle();
    delete rule;
    return style;
}

CSSCharsetRule::CSSCharsetRule(const XPString& encoding, const XPString& cssText,
                               CSSStyleSheet* parentStyleSheet, CSSRule* parentRule)
    : CSSRule(CHARSET_RULE, cssText, parentStyleSheet, parentRule), m_encoding(encoding)
{
}

CSSImportRule::CSSImportRule(const XPString& href, MediaList* media, const XPString& cssText,
                             CSSStyleSheet* parentStyleSheet, CSSRule* parentRule)
    : CSSRule(IMPORT_RULE, cssText, parentStyleSheet, parentRule), m_href(href), m_media(media)
{
    // m_styleSheet is already null through its initializer, so nothing is deleted here and the
    // rule starts without an imported sheet.
    refreshStyleSheet();
}

CSSImportRule::~CSSImportRule()
{
    retirePeers();
    delete m_styleSheet;
    delete m_media;
}

void CSSImportRule::refreshStyleSheet()
{
    setStyleSheet(nullptr);
}

void CSSImportRule::setStyleSheet(CSSStyleSheet* sheet)
{
    // The new sheet is in place before the old one is deleted, so getStyleSheet does not return a
    // half-destroyed sheet while the old destructor runs.
    CSSStyleSheet* old = m_styleSheet;
    m_styleSheet = sheet;
    delete old;
}

CSSMediaRule::CSSMediaRule(MediaList* media, CSSRuleList* cssRules, const XPString& cssText,
                           CSSStyleSheet* parentStyleSheet, CSSRule* parentRule)
    : CSSRule(MEDIA_RULE, cssText, parentStyleSheet, parentRule),
      m_media(media),
      m_cssRules(cssRules ? cssRules : new CSSRuleList())
{
}

CSSMediaRule::~CSSMediaRule()
{
    retirePeers();
    delete m_media;
    delete m_cssRules;
}

unsigned long CSSMediaRule::insertRule(const XPString& rule, unsigned long index)
{
    // No null check is needed, because the constructor puts an empty list in place of a null one.
    // Text that does not parse gives CSSRuleList::kNoIndex.
    return m_cssRules->insertRule(rule, index);
}

void CSSMediaRule::deleteRule(unsigned long index)
{
    m_cssRules->deleteRule(index);
}

bool CSSMediaRule::AppliesToMedia(const XPString& medium) const
{
    // A null media list makes the rule apply to no medium at all, not to every medium.
    return m_media != nullptr && m_media->containsMediumOrAll(medium);
}

CSSDeclarationBlockRule::CSSDeclarationBlockRule(unsigned short type, CSSStyleDeclaration* style,
                                                 const XPString& cssText,
                                                 CSSStyleSheet* parentStyleSheet,
                                                 CSSRule* parentRule)
    : CSSRule(type, cssText, parentStyleSheet, parentRule), m_style(style)
{
    // The same parent link as in CSSStyleRule, made once here for font-face, colour-profile and
    // page rules.
    if (m_style != nullptr)
        m_style->setParentRule(this);
}

CSSDeclarationBlockRule::~CSSDeclarationBlockRule()
{
    retirePeers();
    delete m_style;
}

CSSFontFaceRule::CSSFontFaceRule(CSSStyleDeclaration* style, const XPString& cssText,
                                 CSSStyleSheet* parentStyleSheet, CSSRule* parentRule)
    : CSSDeclarationBlockRule(FONT_FACE_RULE, style, cssText, parentStyleSheet, parentRule)
{
}

CSSColorProfileRule::CSSColorProfileRule(CSSStyleDeclaration* style, const XPString& cssText,
                                         CSSStyleSheet* parentStyleSheet, CSSRule* parentRule)
    : CSSDeclarationBlockRule(COLOR_PROFILE_RULE, style, cssText, parentStyleSheet, parentRule)
{
}

// The selector text is kept apart from the rule's CSS text, so changing one later leaves the other
// as it was.
CSSPageRule::CSSPageRule(const XPString& selectorText, CSSStyleDeclaration* style,
                         const XPString& cssText, CSSStyleSheet* parentStyleSheet,
                         CSSRule* parentRule)
    : CSSDeclarationBlockRule(PAGE_RULE, style, cssText, parentStyleSheet, parentRule),
      m_selectorText(selectorText)
{
}
