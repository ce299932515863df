#include "EmbeddedFontMgr.h"

#include "SVGZygPortStatics.h"

EmbeddedFontMgr gEmbeddedFontMgr;

EmbeddedFontMgr::~EmbeddedFontMgr()
{
    // The libraries' stop must not call back into a manager that is gone.
    if (m_registered)
        SVGZygPortStatics::setFontContextHolder(nullptr);
}

void EmbeddedFontMgr::createFontContext()
{
    if (m_fontContext || !SVGZygPortStatics::VelmarIsInitialized())
        return;
    m_fontContext = SVGZygPortStatics::WynCreateFontContext();
    if (m_fontContext && !m_registered) {
        SVGZygPortStatics::setFontContextHolder(this);
        m_registered = true;
    }
}

void EmbeddedFontMgr::releaseFontContext()
{
    purgeUnreferencedFonts();
    if (m_fontContext)
        SVGZygPortStatics::WynDeleteFontContext(m_fontContext);
    m_fontContext = nullptr;
}

WynFontDict* EmbeddedFontMgr::acquireFont(const XPString&)
{
    return nullptr;
}

void EmbeddedFontMgr::releaseFont(WynFontDict*)
{
}

void EmbeddedFontMgr::purgeUnreferencedFonts()
{
}
