// Finding a font by the name a document gives: a PostScript name, a full
// name, a menu name, or the instance name of a multiple-master font. The
// answers of the slow menu-name look-up are kept in the process-wide name
// cache, unknown names included, so that each name is asked about once.
#include "FontUtils.h"

#include <cstring>
#include <memory>
#include <new>

#include "EmbeddedFontMgr.h"
#include "SVGContext.h"
#include "SVGWynUtils.h"
#include "SVGZygPortStatics.h"

namespace {

const int32_t kFixedTen = 10 * 65536;
// The font engine's own request values, handed over as they are.
const int32_t kPolicyValues[9] = {0, 1, 3, 2147483647, kFixedTen, 0, 0, kFixedTen, 0};

// Where an instance name asks for its multiple-master base font: the name
// is cut after "MM" when "MM_" begins within this many characters.
const size_t kInstanceMarkerReach = 253;

const int32_t kPostScriptNameSize = 512;
// Nothing the engine reports needing beyond this is asked for.
const int32_t kLargestPostScriptNameSize = 65536;

tagFontPolicy& requestPolicy()
{
    static tagFontPolicy policy{kPolicyValues, {-1, -1, 0, 0, 0, 0}};
    return policy;
}

XPString baseFontName(const XPString& name)
{
    const size_t marker = name.find("MM_");
    if (marker != XPString::npos && marker < kInstanceMarkerReach)
        return name.substr(0, marker + 2);
    return name;
}

// The engine's PostScript name for the menu name, or an empty string when
// it has none: the first answer in a buffer of 512 bytes, or, when that is
// too small, in one of the size the engine asks for.
XPString postScriptNameOf(void* fontContext, const XPString& menuName)
{
    const int32_t length = static_cast<int32_t>(menuName.length());
    char buffer[kPostScriptNameSize] = {};
    // One byte is kept back for the terminator.
    int32_t size = kPostScriptNameSize - 1;
    uint8_t answer = SVGZygPortStatics::WynGetPSNameFromMenuName(fontContext, menuName.c_str(), &length, nullptr,
                                                                 buffer, &size, 2147483647, -1, 0);
    if (answer == kWynStatusOK) {
        buffer[kPostScriptNameSize - 1] = '\0';
        return XPString(buffer);
    }
    if (answer != kWynStatusBufferTooSmall || size <= 0 || size > kLargestPostScriptNameSize)
        return XPString();
    const int32_t allocated = size + 2;
    std::unique_ptr<char[]> larger(new (std::nothrow) char[allocated]());
    if (!larger)
        return XPString();
    size = allocated;
    answer = SVGZygPortStatics::WynGetPSNameFromMenuName(fontContext, menuName.c_str(), &length, nullptr,
                                                         larger.get(), &size, 2147483647, -1, 0);
    if (answer != kWynStatusOK)
        return XPString();
    larger[allocated - 1] = '\0';
    return XPString(larger.get());
}

} // namespace

WynFontDict* FontUtils::FindFont(SVGContext* context, const XPString& requested, tagWynFindOrFauxStatus* status)
{
    tagFontPolicy& policy = requestPolicy();
    gEmbeddedFontMgr.createFontContext();
    if (!context)
        return nullptr;
    void* fontContext = context->getFontContext();
    tagWynFindOrFauxStatus localStatus{};
    if (!status)
        status = &localStatus;

    const XPString name = baseFontName(requested);
    XPString cached;
    const bool wasCached = SVGWynUtils::PostScriptNameFromCache(name.c_str(), cached);
    if (wasCached && cached.empty())
        return nullptr;
    const XPString& lookup = wasCached ? cached : name;
    WynFontDict* font = SVGZygPortStatics::WynFindOrFauxFont(fontContext, lookup.c_str(), &policy, nullptr, status);
    if (font || wasCached)
        return font;

    const XPString postScriptName = postScriptNameOf(fontContext, name);
    if (postScriptName.empty()) {
        SVGWynUtils::RegisterUnknownFont(name.c_str());
        return nullptr;
    }
    SVGWynUtils::RegisterMenuNamePostScriptNamePair(name.c_str(), postScriptName.c_str());
    return SVGZygPortStatics::WynFindOrFauxFont(fontContext, postScriptName.c_str(), &policy, nullptr, status);
}
