// The process-wide keeper of downloaded fonts and of the font engine's
// font context, which the fonts of every document are found in. Documents
// naming one font URL share one transfer and one engine font; text
// elements waiting for a font are told when it arrives. Fonts nothing uses
// any more are kept for documents still to come, up to a limit, the oldest
// going first.
#ifndef EMBEDDED_FONT_MGR_H
#define EMBEDDED_FONT_MGR_H

#include <cstddef>
#include <vector>

#include "FontaneInterfaces.h"
#include "SVGFontContextHolder.h"
#include "XPString.h"

class EmbeddedFont;
class SVGContext;
class SVGDrawTextContainerElement;

class EmbeddedFontMgr final : public SVGFontContextHolder {
public:
    // How many fonts that nobody uses or waits for are kept.
    static constexpr size_t kMaxUnusedFonts = 64;

    EmbeddedFontMgr() = default;
    EmbeddedFontMgr(const EmbeddedFontMgr&) = delete;
    EmbeddedFontMgr& operator=(const EmbeddedFontMgr&) = delete;
    // Deletes every font.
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

    // The font of the URL (equal text), else null.
    EmbeddedFont* findFont(const XPString& url) const;
    // The font holding the engine font, else null.
    EmbeddedFont* findFont(const WynFontDict* font) const;
    // Fetches the font file of the URL for the text element, through the
    // context of the element's document, unless a font of the URL exists.
    // True only when a new font was made at once (the bytes were there, as
    // for a data: URL); otherwise, while the file is still arriving, the
    // element waits for it (counted as a pending resource of its
    // ancestors) and lays out again when it ends.
    bool requestFont(const XPString& name, const XPString& url, SVGDrawTextContainerElement* text);
    // The engine font of the URL, with one more reference; null when the
    // font is unknown or not loaded.
    WynFontDict* acquireFont(const XPString& url);
    // Gives back a reference taken with acquireFont; an engine font the
    // manager does not hold is left alone.
    void releaseFont(WynFontDict* font);
    void releaseFontCore(EmbeddedFont* font);
    // Deletes the oldest fonts that nobody uses beyond the kept number.
    void purgeUnreferencedFonts() { trimUnusedFonts(kMaxUnusedFonts); }
    void reportLeakedFonts() {}
    // A document whose context fetches fonts goes: their transfers stop
    // and the context is forgotten.
    void forgetContext(SVGContext* context);

    size_t fontCount() const { return m_fonts.size(); }

private:
    // Keeps at most `kept` unused fonts, the newest.
    void trimUnusedFonts(size_t kept);

    // Oldest first.
    std::vector<EmbeddedFont*> m_fonts;
    void* m_fontContext = nullptr;
    bool m_registered = false;
};

extern EmbeddedFontMgr gEmbeddedFontMgr;

#endif // EMBEDDED_FONT_MGR_H
