#include "EmbeddedFontMgr.h"

#include <algorithm>
#include <new>

#include "EmbeddedFont.h"
#include "SVGDocument.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGZygPortStatics.h"

EmbeddedFontMgr gEmbeddedFontMgr;

EmbeddedFontMgr::~EmbeddedFontMgr()
{
    // The libraries' stop must not call back into a manager that is gone.
    if (m_registered)
        SVGZygPortStatics::setFontContextHolder(nullptr);
    std::vector<EmbeddedFont*> fonts;
    fonts.swap(m_fonts);
    for (EmbeddedFont* font : fonts)
        delete font;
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
    trimUnusedFonts(0);
    if (m_fontContext)
        SVGZygPortStatics::WynDeleteFontContext(m_fontContext);
    m_fontContext = nullptr;
}

EmbeddedFont* EmbeddedFontMgr::findFont(const XPString& url) const
{
    for (EmbeddedFont* font : m_fonts) {
        if (font->getURL() == url)
            return font;
    }
    return nullptr;
}

EmbeddedFont* EmbeddedFontMgr::findFont(const WynFontDict* engineFont) const
{
    if (!engineFont)
        return nullptr;
    for (EmbeddedFont* font : m_fonts) {
        if (font->getFont() == engineFont)
            return font;
    }
    return nullptr;
}

bool EmbeddedFontMgr::requestFont(const XPString& name, const XPString& url,
                                  SVGDrawTextContainerElement* text)
{
    SVGDocument* document = text ? dynamic_cast<SVGDocument*>(text->getXPOwnerDocument()) : nullptr;
    SVGContext* context = document ? document->getSVGContext() : nullptr;
    EmbeddedFont* font = findFont(url);
    if (!font) {
        createFontContext();
        if (!context || !m_fontContext)
            return false;
        font = new (std::nothrow) EmbeddedFont(context, m_fontContext, name, url, this);
        if (!font)
            return false;
        m_fonts.push_back(font);
        // The oldest unused fonts make room before the transfer starts, so
        // that this one is not among them.
        trimUnusedFonts(kMaxUnusedFonts);
        font->startDownload();
        if (font->hasFont())
            return true;
    } else if (font->canRestart()) {
        font->restart(context);
        if (font->hasFont())
            return false;
    }
    // Only a transfer still running will tell the element; one that ended
    // would leave it (and its document's load) waiting for ever.
    if (font->isLoading()) {
        font->Attach(text);
        text->IncrementAncestors();
    }
    return false;
}

WynFontDict* EmbeddedFontMgr::acquireFont(const XPString& url)
{
    EmbeddedFont* font = findFont(url);
    if (!font || !font->hasFont())
        return nullptr;
    font->acquire();
    return font->getFont();
}

void EmbeddedFontMgr::releaseFont(WynFontDict* engineFont)
{
    releaseFontCore(findFont(engineFont));
}

void EmbeddedFontMgr::releaseFontCore(EmbeddedFont* font)
{
    // The manager's own reference stays: a font goes only when it is
    // purged, never while it is listed as in use.
    if (font && font->getRefCount() > 1)
        font->release();
}

void EmbeddedFontMgr::forgetContext(SVGContext* context)
{
    if (!context)
        return;
    // Copied: stopping a transfer tells its observers, who may ask for
    // fonts again.
    const std::vector<EmbeddedFont*> fonts = m_fonts;
    for (EmbeddedFont* font : fonts) {
        if (std::find(m_fonts.begin(), m_fonts.end(), font) != m_fonts.end()
            && font->getContext() == context)
            font->forgetContext();
    }
}

void EmbeddedFontMgr::trimUnusedFonts(size_t kept)
{
    size_t unused = 0;
    for (EmbeddedFont* font : m_fonts) {
        if (!font->isShared() && !font->isBusy())
            ++unused;
    }
    for (auto it = m_fonts.begin(); it != m_fonts.end() && unused > kept;) {
        EmbeddedFont* font = *it;
        if (font->isShared() || font->isBusy()) {
            ++it;
            continue;
        }
        it = m_fonts.erase(it);
        --unused;
        delete font;
    }
}
