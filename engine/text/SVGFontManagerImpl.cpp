/*
 * Turns a family list into one referenced font and manages the lifetime of the two things lookups
 * share, the face table and the default font. Both are made lazily: the first lookup calls
 * update(), which creates the table and has the document fill it through addFontFace().
 * releaseFonts() drops both, so the next lookup collects the faces again. The list lookup asks the
 * single-family findFont() for each name and falls back to the host's default family, then the
 * default font.
 */
#include "SVGFontManagerImpl.h"

#include <climits>
#include <new>

#include "EmbeddedFontMgr.h"
#include "FontUtils.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGFontTable.h"
#include "SVGSVGFont.h"
#include "SVGStringList.h"
#include "SVGWynFont.h"

namespace {

SVGFontManager* makeManager(SVGDocument* document)
{
    return new (std::nothrow) SVGFontManagerImpl(document);
}

// What the default font is looked for as, in this order, when the host's
// default family is not installed.
const char* const kDefaultFontFamilies[] = {"helvetica", "arial", "sans-serif", "lucida",
                                            "lucidux",   "times", "orbenza",    "serif",
                                            "geneva",    "system", "courier"};

// Above any quality a face can have, so that any face is taken.
constexpr int kAnyQuality = (1 << 27) - 1;

} // namespace

SVGFontManagerImpl::~SVGFontManagerImpl()
{
    // This comes before the purge, so that downloaded fonts held only by this manager are already
    // unreferenced when it runs.
    releaseFonts();
    // Transfers this document started stop with it: its context goes too.
    gEmbeddedFontMgr.forgetContext(getContext());
    gEmbeddedFontMgr.purgeUnreferencedFonts();
}

void SVGFontManagerImpl::installFactory()
{
    SVGFontManager::setFactory(&makeManager);
}

SVGContext* SVGFontManagerImpl::getContext() const
{
    return getDocument() ? getDocument()->getSVGContext() : nullptr;
}

void* SVGFontManagerImpl::getFontContext() const
{
    SVGContext* context = getContext();
    return context ? context->getFontContext() : nullptr;
}

void SVGFontManagerImpl::update()
{
    if (m_table)
        return;
    // The table is stored before the faces are collected, because addFontFace() inserts into
    // m_table and would drop every face while it is null. If the allocation fails, the next call
    // tries again.
    m_table = new (std::nothrow) SVGFontTable;
    if (m_table && getDocument())
        getDocument()->collectFontFaces();
}

void SVGFontManagerImpl::addFontFace(const XPString& family, const SVGFontProperties& properties,
                                     const XPString& source, const XPString& faceName,
                                     SVGElementImpl* fontElement)
{
    // Faces are registered while the table is built; one registered at
    // another time is collected with the others when the table is next
    // built.
    SVGFontTableEntry* entry = m_table ? m_table->insert(family) : nullptr;
    if (!entry)
        return;
    // Only the description is kept here; makeEntryFont() makes the font when a lookup first needs
    // it, and a non-empty faceName then takes precedence over the source.
    entry->properties = properties;
    entry->source = source;
    entry->faceName = faceName;
    entry->svgFont = fontElement;
}

void SVGFontManagerImpl::releaseFonts()
{
    // Fonts are reference counted, so one a caller still holds outlives the table.
    delete m_table;
    m_table = nullptr;
    if (m_defaultFont)
        m_defaultFont->release();
    m_defaultFont = nullptr;
}

SVGAbstractFont* SVGFontManagerImpl::findFont(const SVGStringList* families,
                                              const SVGFontProperties& request,
                                              SVGDrawTextContainerElement* textElement)
{
    SVGAbstractFont* best = nullptr;
    int bestQuality = INT_MAX;
    // Every family is asked, even after an exact match: a later one wins
    // only when it is strictly better.
    for (auto* position = families ? families->GetHeadPosition() : nullptr; position;
         families->GetNext(position)) {
        const XPString* family = families->GetStringAt(position);
        if (!family)
            continue;
        int quality = INT_MAX;
        SVGAbstractFont* font = findFont(*family, request, textElement, &quality);
        if (!font)
            continue;
        // Lower is better and 0 is exact. With qualities 100, 0 and 0, the second font replaces
        // the first and the third is released. Each answer carries a reference, so the loser's
        // must be given back here.
        if (!best || quality < bestQuality) {
            if (best)
                best->release();
            best = font;
            bestQuality = quality;
        } else {
            font->release();
        }
    }
    if (best)
        return best;

    SVGContext* context = getContext();
    const XPString defaultFamily = context ? context->getDefaultFontFamily() : XPString();
    if (!defaultFamily.empty()) {
        // The default family is still matched against the request, whereas the default font below
        // ignores it.
        int quality = INT_MAX;
        if (SVGAbstractFont* font = findFont(defaultFamily, request, textElement, &quality))
            return font;
    }
    if (!m_defaultFont)
        allocDefaultFont();
    // The manager keeps its own reference for later lookups; this one is the caller's to release.
    if (m_defaultFont)
        m_defaultFont->addRef();
    return m_defaultFont;
}

void SVGFontManagerImpl::allocDefaultFont()
{
    update();
    const SVGFontProperties properties = kSVGDefaultFontProperties;
    SVGContext* context = getContext();
    XPString family = context ? context->getDefaultFontFamily() : XPString();
    if (family.empty())
        family = XPString("ArialMT");

    WynFontDict* engineFont = FontUtils::FindFont(context, family, nullptr);
    for (size_t i = 0; !engineFont && i < sizeof kDefaultFontFamilies / sizeof *kDefaultFontFamilies;
         ++i) {
        // FindFontByFamily() writes to these, so each family starts with fresh values.
        SVGFontProperties found = properties;
        int quality = kAnyQuality;
        XPString faceName;
        engineFont = FontUtils::FindFontByFamily(getFontContext(), XPString(kDefaultFontFamilies[i]),
                                                 &found, &quality, &faceName);
        // From here the font goes by the face found, not by the family that was missing.
        if (engineFont)
            family = faceName;
    }
    if (engineFont)
        m_defaultFont = new (std::nothrow) SVGWynFont(family, properties, true, engineFont, false, family);
    else
        m_defaultFont = new (std::nothrow) SVGSVGFont(XPString("Invalid"), properties, nullptr);
}
