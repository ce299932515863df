// The face of a family that best matches a request. A multiple-master
// font offers every weight and width within its axes' limits: the request
// is clamped into them and the instance is named by its axis values
// ("FooMM_700_wt_500_wd"), which the font object reads back when it makes
// the instance.
#include "FontUtils.h"

#include <cstdio>
#include <cstring>

#include "SVGWynFontValues.h"
#include "SVGZygPortStatics.h"

namespace {

const int kMaxDesignAxes = 4;
const uint32_t kFaceNameSize = 256;
const uint32_t kFinalFaceNameSize = kMaxFontTextSize;

// The integer part of a 16.16 value, towards 0.
int32_t truncated(int32_t fixed)
{
    return fixed / 65536;
}

// Never out of the limits, even when the engine gives them reversed.
int clampInto(int value, int low, int high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}

// A width class (1 to 9) as a stretch code.
int stretchFromWidthClass(int widthClass)
{
    return clampInto(widthClass, 1, 9) + 1;
}

template <class T>
bool readValue(WynFontDict* font, const char* key, T& value)
{
    return SVGZygPortStatics::WynGetVal(font, key, &value, sizeof value) != 0;
}

void appendPiece(XPString& name, const char* format, long value)
{
    char piece[32];
    std::snprintf(piece, sizeof piece, format, value);
    name += piece;
}

struct Candidate {
    SVGFontProperties properties = kSVGDefaultFontProperties;
    XPString name;
};

// Fills the candidate from the design axes of a multiple-master font:
// false when the font is none or its axes cannot be read in full. Sets
// the flags of the axes it met.
bool describeDesignAxes(WynFontDict* font, const SVGFontProperties& request, Candidate& candidate,
                        bool& hasWeightAxis, bool& hasWidthAxis)
{
    int32_t axisCount = 0;
    const char* axisNames[kMaxDesignAxes] = {};
    int32_t limits[2 * kMaxDesignAxes] = {};
    int32_t defaults[kMaxDesignAxes] = {};
    char fontName[kFaceNameSize] = {};
    if (!readValue(font, "numdesignaxes", axisCount) || axisCount < 1 || !readValue(font, "designaxes", axisNames)
        || !readValue(font, "designaxeslimits", limits) || !readValue(font, "defaultdesignvector", defaults)
        || !SVGZygPortStatics::WynGetVal(font, "fontname", fontName, sizeof fontName))
        return false;
    fontName[sizeof fontName - 1] = '\0';
    candidate.name = fontName;
    const int axes = axisCount < kMaxDesignAxes ? axisCount : kMaxDesignAxes;
    for (int axis = 0; axis < axes; ++axis) {
        const char* axisName = axisNames[axis] ? axisNames[axis] : "";
        const int32_t low = truncated(limits[2 * axis]);
        const int32_t high = truncated(limits[2 * axis + 1]);
        if (std::strcmp(axisName, "Weight") == 0) {
            hasWeightAxis = true;
            candidate.properties.weight = static_cast<SVGFontWeight>(
                clampInto(request.weight, FontUtils::WeightFromWeightClass(low), FontUtils::WeightFromWeightClass(high)));
            // Back to the weight value: 7 (normal) is 400.
            appendPiece(candidate.name, "_%ld_wt", candidate.properties.weight * 100L - 300);
        } else if (std::strcmp(axisName, "Width") == 0) {
            hasWidthAxis = true;
            candidate.properties.stretch = static_cast<SVGFontStretch>(
                clampInto(request.stretch, stretchFromWidthClass(low / 100), stretchFromWidthClass(high / 100)));
            // Back to the width value: 6 (normal) is 500.
            appendPiece(candidate.name, "_%ld_wd", candidate.properties.stretch * 100L - 100);
        } else {
            appendPiece(candidate.name, "_%ld_xx", static_cast<long>(truncated(defaults[axis])));
        }
    }
    return true;
}

Candidate describe(WynFontDict* font, const SVGFontProperties& request)
{
    Candidate candidate;
    bool hasWeightAxis = false;
    bool hasWidthAxis = false;
    if (!describeDesignAxes(font, request, candidate, hasWeightAxis, hasWidthAxis)) {
        // Read in part, the axes count for nothing.
        candidate = Candidate();
        hasWeightAxis = hasWidthAxis = false;
    }
    int32_t weightClass = 0;
    if (!hasWeightAxis && readValue(font, "weightclass", weightClass))
        candidate.properties.weight = FontUtils::WeightFromWeightClass(weightClass);
    int32_t angleClass = 0;
    if (readValue(font, "angleclass", angleClass))
        candidate.properties.style = angleClass == 1 ? kSVGFontStyleItalic
                                   : angleClass == 2 ? kSVGFontStyleOblique
                                                     : kSVGFontStyleNormal;
    int32_t widthClass = 0;
    if (!hasWidthAxis && readValue(font, "widthclass", widthClass))
        candidate.properties.stretch = static_cast<SVGFontStretch>(stretchFromWidthClass(widthClass));
    return candidate;
}

} // namespace

WynFontDict* FontUtils::FindFontByFamily(void* fontContext, const XPString& family, SVGFontProperties* properties,
                                         int* quality, XPString* faceName)
{
    if (!properties || !quality)
        return nullptr;
    WynFontGroup* groups[kMaxFontGroups] = {};
    int groupCount = 0;
    if (WynFontGroup* generic = GetGenericFontGroup(fontContext, family)) {
        groups[0] = generic;
        groupCount = 1;
    } else {
        groupCount = kMaxFontGroups;
        GetFontGroups(fontContext, family.c_str(), groups, &groupCount);
    }

    // Only a strictly better face than the caller already has is taken.
    int best = *quality;
    WynFontDict* bestFont = nullptr;
    Candidate bestCandidate;
    for (int g = 0; g < groupCount && best >= 1; ++g) {
        const int32_t fontCount = SVGZygPortStatics::WynGetNumFontsInGroup(fontContext, groups[g]);
        for (int32_t i = 0; i < fontCount && best >= 1; ++i) {
            WynFontDict* font = SVGZygPortStatics::WynGetIndexedFont(fontContext, groups[g], i);
            if (!font)
                continue;
            Candidate candidate = describe(font, *properties);
            const int candidateQuality = MatchQuality(candidate.properties, *properties);
            if (candidateQuality < best) {
                best = candidateQuality;
                bestFont = font;
                bestCandidate = candidate;
            }
        }
    }
    if (!bestFont)
        return nullptr;
    *quality = best;
    *properties = bestCandidate.properties;
    if (faceName)
        *faceName = bestCandidate.name.empty() ? readFontText(bestFont, "fontname", kFinalFaceNameSize)
                                               : bestCandidate.name;
    return bestFont;
}
