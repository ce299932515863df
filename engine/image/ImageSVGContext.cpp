#include "ImageSVGContext.h"

#include "SVGDrawImage.h"

namespace {

const unsigned short kNoStatus[1] = {0};

} // namespace

ImageSVGContext::ImageSVGContext(SVGContext* parent, SVGDrawImage* drawImage, const XPString& url)
    : m_parent(parent)
    , m_drawImage(drawImage)
    , m_url(url)
{
    if (m_parent)
        m_parent->appendChildContext(this);
}

SVGLength ImageSVGContext::getEmbeddedWidth()
{
    return m_drawImage ? m_drawImage->getEmbeddedWidth() : SVGLength();
}

SVGLength ImageSVGContext::getEmbeddedHeight()
{
    return m_drawImage ? m_drawImage->getEmbeddedHeight() : SVGLength();
}

// Forwarded to the showing document's host; the adapter's answer without
// one.
#define FORWARD(call, fallback) return m_parent ? m_parent->call : fallback

void ImageSVGContext::nodeDeleted(XPNode* node)
{
    if (m_parent)
        m_parent->nodeDeleted(node);
}
XPDOMImplementation* ImageSVGContext::getDOMImplementation() { FORWARD(getDOMImplementation(), nullptr); }
void* ImageSVGContext::getFontContext() { FORWARD(getFontContext(), nullptr); }
XPString ImageSVGContext::getDefaultFontFamily() const
{
    FORWARD(getDefaultFontFamily(), SVGContextAdapter::getDefaultFontFamily());
}
float ImageSVGContext::getDefaultFontSize() const
{
    FORWARD(getDefaultFontSize(), SVGContextAdapter::getDefaultFontSize());
}
bool ImageSVGContext::getDefaultShapeAntiAlias() const { FORWARD(getDefaultShapeAntiAlias(), true); }
bool ImageSVGContext::getDefaultTextAntiAlias() const { FORWARD(getDefaultTextAntiAlias(), true); }
bool ImageSVGContext::getDefaultImageAntiAlias() const { FORWARD(getDefaultImageAntiAlias(), true); }
float ImageSVGContext::getDefaultGreekTextSize() const
{
    FORWARD(getDefaultGreekTextSize(), SVGContextAdapter::getDefaultGreekTextSize());
}
void ImageSVGContext::doSafeAutoUpdateCheck()
{
    if (m_parent)
        m_parent->doSafeAutoUpdateCheck();
}
void ImageSVGContext::switchOffAutoUpdateForThisSession()
{
    if (m_parent)
        m_parent->switchOffAutoUpdateForThisSession();
}
XPString ImageSVGContext::getAutoUpdatePlatformString()
{
    FORWARD(getAutoUpdatePlatformString(), XPString(""));
}
bool ImageSVGContext::autoUpdateIsPermittedOnHostInThisSituation()
{
    FORWARD(autoUpdateIsPermittedOnHostInThisSituation(), false);
}
bool ImageSVGContext::internetConnectionIsPresent() { FORWARD(internetConnectionIsPresent(), false); }
bool ImageSVGContext::queryUserToUpgrade() { FORWARD(queryUserToUpgrade(), false); }
void ImageSVGContext::clearPreferenceEntry(const XPString& section, const XPString& key)
{
    if (m_parent)
        m_parent->clearPreferenceEntry(section, key);
}
XPString ImageSVGContext::getPreferenceString(const XPString& section, const XPString& key) const
{
    FORWARD(getPreferenceString(section, key), XPString(""));
}
void ImageSVGContext::setPreferenceString(const XPString& section, const XPString& key,
                                          const XPString& value)
{
    if (m_parent)
        m_parent->setPreferenceString(section, key, value);
}
bool ImageSVGContext::getPreferenceStruct(const XPString& section, const XPString& key,
                                          void* buffer, unsigned long size)
{
    FORWARD(getPreferenceStruct(section, key, buffer, size), false);
}
bool ImageSVGContext::setPreferenceStruct(const XPString& section, const XPString& key,
                                          void* buffer, unsigned long size)
{
    FORWARD(setPreferenceStruct(section, key, buffer, size), false);
}
int64_t ImageSVGContext::getSystemTime() { FORWARD(getSystemTime(), 0); }
void ImageSVGContext::debugModeAlert(const char* text)
{
    if (m_parent)
        m_parent->debugModeAlert(text);
}
bool ImageSVGContext::setFocus(bool focus) { FORWARD(setFocus(focus), false); }
XPString ImageSVGContext::getMediaType() const
{
    FORWARD(getMediaType(), SVGContextAdapter::getMediaType());
}
void ImageSVGContext::setCursor(SVGCursor cursor)
{
    if (m_parent)
        m_parent->setCursor(cursor);
}
XPString ImageSVGContext::getUserSystemLanguage()
{
    FORWARD(getUserSystemLanguage(), SVGContextAdapter::getUserSystemLanguage());
}
float ImageSVGContext::getResolution() const
{
    FORWARD(getResolution(), SVGContextAdapter::getResolution());
}
void ImageSVGContext::gotoLocation(const XPString& url, const XPString& target)
{
    if (m_parent)
        m_parent->gotoLocation(url, target);
}
void ImageSVGContext::showStatus(const unsigned short* text)
{
    if (m_parent)
        m_parent->showStatus(text);
}
void ImageSVGContext::showDefaultStatus()
{
    if (m_parent)
        m_parent->showDefaultStatus();
}
void ImageSVGContext::setDefaultStatus(const unsigned short* text, unsigned long priority)
{
    if (m_parent)
        m_parent->setDefaultStatus(text, priority);
}
void ImageSVGContext::clearDefaultStatus()
{
    if (m_parent)
        m_parent->clearDefaultStatus();
}
const unsigned short* ImageSVGContext::getDefaultStatus() const
{
    FORWARD(getDefaultStatus(), kNoStatus);
}

#undef FORWARD

XPString ImageSVGContext::getReferrer() const
{
    return m_parent ? m_parent->getURL() : XPString("");
}
