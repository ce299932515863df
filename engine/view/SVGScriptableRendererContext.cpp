// Host-context answers that reach the host: the status line and title,
// binary preferences, the user's language, focus, debugging boxes, the
// update-check hooks and the document's viewer options.
#include "SVGScriptableRenderer.h"

#include <cstring>

#include "EmbeddedFontMgr.h"
#include "SVGAutoUpdate.h"
#include "SVGDrawDocument.h"
#include "SVGKelvoVistanePIImpl.h"
#include "SVGPreferenceStruct.h"
#include "XPUString.h"
#include "XPZString.h"

namespace {

// Takes a null-terminated message, since its length comes from strlen. The messages passed here
// hold a key path, then after the equals sign the English text; callers turn the result into an
// XPString with xp_string().
XPZString localised(const char* message)
{
    return XPZString(message, std::strlen(message));
}

} // namespace

void* SVGScriptableRenderer::getFontContext()
{
    // Our font engine finds no fonts without a font context, so the
    // documents of a view use the process's one, which font look-ups make
    // on first use; answering none would leave every text of a window
    // empty.
    gEmbeddedFontMgr.createFontContext();
    return gEmbeddedFontMgr.getFontContext();
}

void SVGScriptableRenderer::showStatus(const unsigned short* text)
{
    // A null text still reaches the host, as an empty status; without caption support the call
    // does nothing.
    if (m_captionSupport)
        m_captionSupport->setStatus(text ? XPUString(text, -1, false).getXPString() : XPString(""));
}

void SVGScriptableRenderer::setTitle(const XPString& title)
{
    if (m_captionSupport)
        m_captionSupport->setTitle(title);
}

bool SVGScriptableRenderer::getPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                                                unsigned long size)
{
    if (!buffer)
        return false;
    // The structure is kept as a text preference, so this must stay the inverse of the encoding in
    // setPreferenceStruct, and callers should pass the same size to both.
    return SVGDecodePreferenceStruct(getPreferenceString(section, key), buffer, size);
}

bool SVGScriptableRenderer::setPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                                                unsigned long size)
{
    if (!buffer || size == 0)
        return false;
    setPreferenceString(section, key, SVGEncodePreferenceStruct(buffer, size));
    // True means only that the encoded text was handed to setPreferenceString, not that the host
    // stored it.
    return true;
}

XPString SVGScriptableRenderer::getUserSystemLanguage()
{
    // The answer is looked up once and kept, fallback included: with no preference set, the first
    // call stores "en,eng" and later calls return it without asking again, even if the preference
    // has since been set.
    if (m_userSystemLanguage.empty()) {
        m_userSystemLanguage = getPreferenceString(XPString("Locale"), XPString("systemLanguage"));
        if (m_userSystemLanguage.empty())
            m_userSystemLanguage = XPString("en,eng");
    }
    return m_userSystemLanguage;
}

void SVGScriptableRenderer::debugModeAlert(const char* text)
{
    if (m_messageBoxSupport)
        m_messageBoxSupport->messageBox(MESSAGE_BOX_INFO, XPString(""), XPString("Debugging info"), XPString(text));
}

bool SVGScriptableRenderer::setFocus(bool focus)
{
    // False also covers a host without focus support, so callers cannot tell that from a refusal.
    return m_focusSupport ? m_focusSupport->setFocus(focus) : false;
}

void SVGScriptableRenderer::switchOffAutoUpdateForThisSession()
{
    SVGAutoUpdate::DisableAutoUpdate();
}

bool SVGScriptableRenderer::autoUpdateIsPermittedOnHostInThisSituation()
{
    // Without host properties the answer is no.
    return m_hostProperties && m_hostProperties->autoUpdateIsPermittedOnHostInThisSituation();
}

bool SVGScriptableRenderer::queryUserToUpgrade()
{
    if (!m_messageBoxSupport)
        return false;
    const XPString title = localised("$$$/String/Windows/IDS_KELVO_VISTANE=Kelvo Vistane").xp_string();
    const XPString question =
        localised("$$$/String/Windows/IDS_AUTOUPDATE_QUERY=You are using an old version of the Kelvo Vistane. "
                  "Would you like to install the updated version?")
            .xp_string();
    // Only a result of 1 counts as consent; every other result, like a missing message box, means
    // no upgrade.
    return m_messageBoxSupport->messageBox(MESSAGE_BOX_YES_NO, XPString(""), title, question) == 1;
}

// Searches the document's direct children in order, and the first non-empty value wins. If the
// first instruction gives an empty value for the name and the second gives "a", the result is "a".
// An empty result means no document or no value found.
XPString SVGScriptableRenderer::getProcessingOption(const XPString& name) const
{
    if (m_document) {
        for (XPNode* child = m_document->getXPFirstChild(); child; child = child->getXPNextSibling()) {
            const auto* options = dynamic_cast<const SVGKelvoVistanePIImpl*>(child);
            if (!options)
                continue;
            const XPString value = options->getOption(name);
            if (!value.empty())
                return value;
        }
    }
    return XPString("");
}

bool SVGScriptableRenderer::supportsUTF8InHTML() const
{
    if (!m_hostProperties)
        return false;
    const XPString supports = m_hostProperties->getProperty(XPString("SupportsUTF8InHTML"));
    // The null test must come before strcmp, which needs a real string. The match is exact, so
    // "Yes" or "true" gives false.
    return !supports.isNull() && std::strcmp(supports.c_str(), "yes") == 0;
}
