// The default status text: the document's start, retrieval and parse
// error messages compete by priority (lower wins, 0 always), and the
// winner is shown through the host's caption support.
#include "SVGScriptableRenderer.h"

#include <string>

#include "XPUString.h"
#include "XPZString.h"

void SVGScriptableRenderer::setDefaultStatus(const unsigned short* text, unsigned long priority)
{
    if (priority != 0 && priority >= m_defaultStatusPriority)
        return;
    m_defaultStatus = text ? XPUString(text, -1, false).getXPString() : XPString("");
    m_defaultStatusPriority = priority;
    showDefaultStatus();
}

void SVGScriptableRenderer::showDefaultStatus()
{
    if (m_captionSupport)
        m_captionSupport->setDefaultStatus(m_defaultStatus);
}

void SVGScriptableRenderer::clearDefaultStatus()
{
    m_defaultStatus = XPString();
    m_defaultStatusPriority = kNoStatusPriority;
    showDefaultStatus();
}

XPString SVGScriptableRenderer::getLocalizedString(const XPString& key, const XPString& defaultText) const
{
    std::string message = "$$$/";
    message.append(key.c_str(), key.length());
    message += '=';
    message.append(defaultText.c_str(), defaultText.length());
    return XPZString(message.data(), message.size()).xp_string();
}
