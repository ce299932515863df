/*
 * Stores a rule's type and text, and back pointers that it does not own.
 */
#include "CSSRule.h"

CSSRule::CSSRule(unsigned short type, const XPString& cssText, CSSStyleSheet* parentStyleSheet,
                 CSSRule* parentRule)
    : m_parentStyleSheet(parentStyleSheet),
      m_parentRule(parentRule),
      m_cssText(cssText),
      m_type(type)
{
}
