/*
 * Answers a document's host calls by passing them on to a parent context, so that a nested context
 * shows the parent's settings, clock, preferences and status line. Each call looks at m_parent
 * afresh and nothing is cached here, so a change in the parent is seen at the next call. Without a
 * parent, questions get a fallback, either the adapter's own answer or a fixed neutral value, and
 * requests that return nothing are dropped silently.
 */
#include "SVGChildContext.h"

namespace {

// A lone terminating zero, that is, an empty UTF-16 text. Being static, it stays valid however
// long a caller keeps the pointer.
const unsigned short kNoStatus[1] = {0};

} // namespace

// Forwarded to the parent; the adapter's answer without one.
#define FORWARD(call, fallback) return m_parent ? m_parent->call : fallback

// FORWARD needs a fallback value to return, so methods returning nothing test m_parent by hand,
// here and below.
void SVGChildContext::nodeDeleted(XPNode* node)
{
    if (m_parent)
        m_parent->nodeDeleted(node);
}
XPDOMImplementation* SVGChildContext::getDOMImplementation() { FORWARD(getDOMImplementation(), nullptr); }
void* SVGChildContext::getFontContext() { FORWARD(getFontContext(), nullptr); }
XPString SVGChildContext::getDefaultFontFamily() const
{
    // The class name in the fallback is essential: it calls the adapter's version directly. An
    // unqualified call would dispatch back to this method and recurse without end when there is no
    // parent.
    FORWARD(getDefaultFontFamily(), SVGContextAdapter::getDefaultFontFamily());
}
float SVGChildContext::getDefaultFontSize() const
{
    FORWARD(getDefaultFontSize(), SVGContextAdapter::getDefaultFontSize());
}
bool SVGChildContext::getDefaultShapeAntiAlias() const { FORWARD(getDefaultShapeAntiAlias(), true); }
bool SVGChildContext::getDefaultTextAntiAlias() const { FORWARD(getDefaultTextAntiAlias(), true); }
bool SVGChildContext::getDefaultImageAntiAlias() const { FORWARD(getDefaultImageAntiAlias(), true); }
float SVGChildContext::getDefaultGreekTextSize() const
{
    FORWARD(getDefaultGreekTextSize(), SVGContextAdapter::getDefaultGreekTextSize());
}
void SVGChildContext::doSafeAutoUpdateCheck()
{
    if (m_parent)
        m_parent->doSafeAutoUpdateCheck();
}
void SVGChildContext::switchOffAutoUpdateForThisSession()
{
    if (m_parent)
        m_parent->switchOffAutoUpdateForThisSession();
}
XPString SVGChildContext::getAutoUpdatePlatformString()
{
    FORWARD(getAutoUpdatePlatformString(), XPString(""));
}
bool SVGChildContext::autoUpdateIsPermittedOnHostInThisSituation()
{
    FORWARD(autoUpdateIsPermittedOnHostInThisSituation(), false);
}
// With no parent this is false, as are the update permission above and the upgrade answer below,
// so a context on its own reports neither a connection nor consent.
bool SVGChildContext::internetConnectionIsPresent() { FORWARD(internetConnectionIsPresent(), false); }
bool SVGChildContext::queryUserToUpgrade() { FORWARD(queryUserToUpgrade(), false); }
void SVGChildContext::clearPreferenceEntry(const XPString& section, const XPString& key)
{
    if (m_parent)
        m_parent->clearPreferenceEntry(section, key);
}
XPString SVGChildContext::getPreferenceString(const XPString& section, const XPString& key) const
{
    // An empty answer may mean an empty entry or no parent; callers cannot tell which.
    FORWARD(getPreferenceString(section, key), XPString(""));
}
void SVGChildContext::setPreferenceString(const XPString& section, const XPString& key,
                                          const XPString& value)
{
    // Without a parent the value is lost and the caller is not told, unlike setPreferenceStruct,
    // which answers false.
    if (m_parent)
        m_parent->setPreferenceString(section, key, value);
}
bool SVGChildContext::getPreferenceStruct(const XPString& section, const XPString& key,
                                          void* buffer, unsigned long size)
{
    // On the false given without a parent, buffer is left untouched, so callers must not read it
    // unless the answer is true.
    FORWARD(getPreferenceStruct(section, key, buffer, size), false);
}
bool SVGChildContext::setPreferenceStruct(const XPString& section, const XPString& key,
                                          void* buffer, unsigned long size)
{
    FORWARD(setPreferenceStruct(section, key, buffer, size), false);
}
// Without a parent the clock stands at 0 and never advances, so differences between two readings
// are 0 as well.
int64_t SVGChildContext::getSystemTime() { FORWARD(getSystemTime(), 0); }
void SVGChildContext::debugModeAlert(const char* text)
{
    if (m_parent)
        m_parent->debugModeAlert(text);
}
bool SVGChildContext::setFocus(bool focus) { FORWARD(setFocus(focus), false); }
XPString SVGChildContext::getMediaType() const
{
    FORWARD(getMediaType(), SVGContextAdapter::getMediaType());
}
void SVGChildContext::setCursor(SVGCursor cursor)
{
    if (m_parent)
        m_parent->setCursor(cursor);
}
XPString SVGChildContext::getUserSystemLanguage()
{
    FORWARD(getUserSystemLanguage(), SVGContextAdapter::getUserSystemLanguage());
}
float SVGChildContext::getResolution() const
{
    FORWARD(getResolution(), SVGContextAdapter::getResolution());
}
void SVGChildContext::gotoLocation(const XPString& url, const XPString& target)
{
    if (m_parent)
        m_parent->gotoLocation(url, target);
}
void SVGChildContext::showStatus(const unsigned short* text)
{
    if (m_parent)
        m_parent->showStatus(text);
}
void SVGChildContext::showDefaultStatus()
{
    if (m_parent)
        m_parent->showDefaultStatus();
}
void SVGChildContext::setDefaultStatus(const unsigned short* text, unsigned long priority)
{
    // Text and priority go on as they are and no copy is kept here, which is why getDefaultStatus
    // has to ask the parent as well.
    if (m_parent)
        m_parent->setDefaultStatus(text, priority);
}
void SVGChildContext::clearDefaultStatus()
{
    if (m_parent)
        m_parent->clearDefaultStatus();
}
const unsigned short* SVGChildContext::getDefaultStatus() const
{
    // The parent's pointer is returned unchecked; only the fallback is certain to be non-null.
    FORWARD(getDefaultStatus(), kNoStatus);
}

#undef FORWARD
