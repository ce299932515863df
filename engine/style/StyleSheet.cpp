/*
 * Implements the sheet base and its CSS form. A sheet owns its media list, a CSS sheet also its
 * rule list, while owner node, parent sheet and owner rule are only borrowed. Rule edits pass
 * straight to the rule list.
 */
#include "StyleSheet.h"

#include "CSSRuleList.h"
#include "MediaList.h"

StyleSheet::StyleSheet(const XPString& type, bool disabled, XPNode* ownerNode,
                       StyleSheet* parentStyleSheet, const XPString& href, const XPString& title,
                       MediaList* media)
    : m_type(type),
      m_href(href),
      m_title(title),
      m_ownerNode(ownerNode),
      m_parentStyleSheet(parentStyleSheet),
      m_media(media),
      m_disabled(disabled)
{
}

StyleSheet::~StyleSheet()
{
    retirePeers();
    delete m_media;
}

MediaList* StyleSheet::getMedia()
{
    // The new list is kept and deleted with the sheet, so later calls return the same pointer.
    if (m_media == nullptr)
        m_media = new MediaList();
    return m_media;
}

CSSStyleSheet::CSSStyleSheet(bool disabled, XPNode* ownerNode, CSSRule* ownerRule,
                             StyleSheet* parentStyleSheet, const XPString& href,
                             const XPString& title, MediaList* media, CSSRuleList* cssRules)
    : StyleSheet(XPString("text/css"), disabled, ownerNode, parentStyleSheet, href, title, media),
      m_ownerRule(ownerRule),
      m_cssRules(cssRules ? cssRules : new CSSRuleList())
{
}

CSSStyleSheet::~CSSStyleSheet()
{
    // Runs while the rules still exist; the base destructor repeats the call afterwards.
    retirePeers();
    delete m_cssRules;
}

unsigned long CSSStyleSheet::insertRule(const XPString& rule, unsigned long index)
{
    return m_cssRules->insertRule(rule, index);
}

void CSSStyleSheet::deleteRule(unsigned long index)
{
    m_cssRules->deleteRule(index);
}
