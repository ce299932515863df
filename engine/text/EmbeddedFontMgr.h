// The process-wide keeper of the font engine's font context, which the
// fonts of every document are found in. It is also to hold the fonts that
// documents download; until it does, it holds none, and a font it is
// given back that it does not hold is left alone.
#ifndef EMBEDDED_FONT_MGR_H
#define EMBEDDED_FONT_MGR_H

#include "FontaneInterfaces.h"
#include "SVGFontContextHolder.h"
#include "XPString.h"

class EmbeddedFontMgr final : public SVGFontContextHolder {
public:
    EmbeddedFontMgr() = default;
    EmbeddedFontMgr(const EmbeddedFontMgr&) = delete;
    EmbeddedFontMgr& operator=(const EmbeddedFontMgr&) = delete;
    ~EmbeddedFontMgr();

    // Makes the font context once the maker's libraries are running, and
    // asks to be told before they stop; nothing when it has one.
    void createFontContext();
    void* getFontContext() const { return m_fontContext; }
    // Drops the fonts nobody uses, deletes the context with the font
    // engine and forgets it.
    void releaseFontContext() override;
    // Forgets the context without deleting it (the font engine is gone).
    void KillFontContext() { m_fontContext = nullptr; }

    // The engine font of a downloaded font, with one more reference; none
    // while no font is downloaded.
    WynFontDict* acquireFont(const XPString& url);
    // Gives back a reference taken with acquireFont.
    void releaseFont(WynFontDict* font);
    // Deletes the downloaded fonts that only the manager references.
    void purgeUnreferencedFonts();
    void reportLeakedFonts() {}

private:
    void* m_fontContext = nullptr;
    bool m_registered = false;
};

extern EmbeddedFontMgr gEmbeddedFontMgr;

#endif // EMBEDDED_FONT_MGR_H
