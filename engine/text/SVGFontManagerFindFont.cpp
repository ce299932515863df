// One family's font: the faces the document declares for it first, then
// the installed fonts.
#include <climits>
#include <cstring>
#include <new>

#include "EmbeddedFontMgr.h"
#include "FontUtils.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGFontManagerImpl.h"
#include "SVGFontTable.h"
#include "SVGSVGFont.h"
#include "SVGWynFont.h"
#include "SVGWynFontValues.h"
#include "XPStringUtils.h"

namespace {

// The problem reported for a family the font engine does not know.
constexpr SVGAnomalyType kUnknownFontAnomaly = 3;
constexpr long kUnknownFontCode = 0x30003;

constexpr uint32_t kFontNameSize = 256;

// A source that names a font file, rather than a font element of the
// document ("#" and its id) or nothing.
bool isURLSource(const XPString& source)
{
    return !source.empty() && source.c_str()[0] != '#';
}

SVGFontProperties withoutVariant(const SVGFontProperties& request)
{
    SVGFontProperties properties = request;
    properties.variant = kSVGFontVariantNormal;
    return properties;
}

// The other name of the sans-serif family that systems install under one
// of two names; null for any other family.
const char* aliasOf(const XPString& family)
{
    XPString lower = family;
    XPStringUtils::tolower(lower);
    if (lower.compare("helvetica") == 0)
        return "arial";
    if (lower.compare("arial") == 0)
        return "helvetica";
    return nullptr;
}

} // namespace

bool SVGFontManagerImpl::makeEntryFont(SVGFontTableEntry& entry)
{
    if (entry.font)
        return true;
    if (!entry.faceName.empty()) {
        WynFontDict* engineFont = FontUtils::FindFont(getContext(), entry.faceName, nullptr);
        if (!engineFont)
            return false;
        entry.font = new (std::nothrow)
            SVGWynFont(entry.name, entry.properties, false, engineFont, false, entry.faceName);
        return true;
    }
    if (!entry.svgFont && isURLSource(entry.source))
        takeDownloadedFont(entry);
    else if (!entry.svgFont && !entry.source.empty())
        entry.svgFont = fontElementNamedBy(entry.source);
    if (!entry.font && entry.svgFont)
        entry.font = new (std::nothrow) SVGSVGFont(entry.name, entry.properties, entry.svgFont);
    return true;
}

SVGElementImpl* SVGFontManagerImpl::fontElementNamedBy(const XPString& source) const
{
    // "#" and the id of a font element of this document (one the document
    // would register itself); any other element gives no font.
    SVGDocument* document = getDocument();
    if (!document || source.length() < 2)
        return nullptr;
    XPElement* node = document->getElementById(XPString(source.c_str() + 1));
    if (!node || !node->isInNamespace(SVGDocument::kSVGNamespace)
        || !node->isLocalNameEqual(XPString("font")))
        return nullptr;
    return SVGElementImpl::toSVGElementImpl(node);
}

void SVGFontManagerImpl::takeDownloadedFont(SVGFontTableEntry& entry)
{
    if (WynFontDict* engineFont = gEmbeddedFontMgr.acquireFont(entry.source)) {
        entry.font = new (std::nothrow)
            SVGWynFont(entry.name, entry.properties, false, engineFont, true, XPString());
        // The reference goes back with the font; without one, at once.
        if (!entry.font)
            gEmbeddedFontMgr.releaseFont(engineFont);
    }
}

void SVGFontManagerImpl::downloadFont(SVGFontTableEntry& entry,
                                      SVGDrawTextContainerElement* textElement)
{
    takeDownloadedFont(entry);
    if (entry.font)
        return;
    // The file may arrive at once (a data: URL); otherwise the element is
    // laid out again when it does.
    gEmbeddedFontMgr.requestFont(entry.name, entry.source, textElement);
    takeDownloadedFont(entry);
}

WynFontDict* SVGFontManagerImpl::findInstalledFont(const XPString& family,
                                                   const SVGFontProperties& request,
                                                   SVGFontProperties* found, int* quality,
                                                   XPString* faceName, bool* askedByName)
{
    XPString searchFamily = family;
    // Only a plain request may take the font the family names: a name
    // says nothing of the face's style, weight or stretch.
    if (request == kSVGDefaultFontProperties) {
        *askedByName = true;
        if (WynFontDict* engineFont = FontUtils::FindFont(getContext(), family, nullptr)) {
            int32_t axisCount = 0;
            readFontValues(engineFont, "numdesignaxes", &axisCount, 1);
            const bool instanceName = std::strchr(family.c_str(), '_') != nullptr;
            if (axisCount <= 0 || instanceName) {
                *faceName = axisCount <= 0 ? readFontText(engineFont, "fontname", kFontNameSize) : family;
                *found = request;
                *quality = 0;
                return engineFont;
            }
            // A multiple-master base font: its instance for the request is
            // chosen among its family's faces.
            const XPString familyName = readFontText(engineFont, "familyname", kFontNameSize);
            if (!familyName.empty())
                searchFamily = familyName;
        }
    }
    // The faces are matched without the variant: small capitals are made
    // from a normal face.
    *found = withoutVariant(request);
    void* fontContext = getFontContext();
    WynFontDict* engineFont =
        FontUtils::FindFontByFamily(fontContext, searchFamily, found, quality, faceName);
    const char* alias = engineFont ? nullptr : aliasOf(searchFamily);
    if (alias)
        engineFont = FontUtils::FindFontByFamily(fontContext, XPString(alias), found, quality, faceName);
    // How well the face meets the whole request, as the table answers it
    // from now on: a normal face for small capitals is no exact match.
    if (engineFont)
        *quality = FontUtils::MatchQuality(*found, request);
    return engineFont;
}

SVGAbstractFont* SVGFontManagerImpl::findFont(const XPString& family,
                                              const SVGFontProperties& request,
                                              SVGDrawTextContainerElement* textElement,
                                              int* quality)
{
    update();
    SVGFontTableEntry* best = nullptr;
    int bestQuality = INT_MAX;
    SVGFontTableEntry* candidate = nullptr;
    int candidateQuality = INT_MAX;
    // A name the font engine did not know, either a face's local name or
    // the family's.
    bool unknownName = false;

    for (SVGFontTableEntry* entry = m_table ? m_table->find(family) : nullptr; entry;
         entry = entry->next) {
        // The chains are keyed by the name up to any NUL.
        if (entry->name != family)
            continue;
        const int entryQuality = FontUtils::MatchQuality(entry->properties, request);
        if (entryQuality >= bestQuality)
            continue;
        if (!makeEntryFont(*entry))
            unknownName = true;
        // A font file still to arrive may yet serve; a font element or a
        // local name that gave no font will not.
        if (entryQuality <= candidateQuality && (entry->font || isURLSource(entry->source))) {
            candidate = entry;
            candidateQuality = entryQuality;
        }
        if (entry->font) {
            best = entry;
            bestQuality = entryQuality;
            if (bestQuality == 0)
                break;
        }
    }

    if (candidate && candidateQuality < bestQuality && !candidate->font) {
        downloadFont(*candidate, textElement);
        if (candidate->font) {
            best = candidate;
            bestQuality = candidateQuality;
        }
    }

    // The installed fonts, unless the document's face is as good as any
    // could be: a small-caps request is never met better than by a
    // normal face (the variant is synthesised).
    if (bestQuality > 0 && bestQuality > FontUtils::MatchQuality(withoutVariant(request), request)) {
        SVGFontProperties found = request;
        int foundQuality = bestQuality;
        XPString faceName;
        bool askedByName = false;
        WynFontDict* engineFont =
            findInstalledFont(family, request, &found, &foundQuality, &faceName, &askedByName);
        unknownName = unknownName || askedByName;
        if (engineFont) {
            auto* font = new (std::nothrow) SVGWynFont(family, found, false, engineFont, false, faceName);
            if (font) {
                if (SVGFontTableEntry* entry = m_table ? m_table->insert(family) : nullptr) {
                    entry->properties = found;
                    entry->font = font;
                    font->addRef();
                }
                if (quality)
                    *quality = foundQuality;
                return font;
            }
        }
    }

    if (quality)
        *quality = bestQuality;
    if (unknownName) {
        if (SVGContext* context = getContext())
            context->reportAnomaly(kUnknownFontAnomaly, kUnknownFontCode, 0, 0, family);
    }
    if (!best)
        return nullptr;
    best->font->addRef();
    return best->font;
}
