// The computed CSS properties of an element: the animated block's value,
// inherited along the parent chain (or the use-instance links) while it
// says so, and the property's default past the top.
#include "SVGElementImpl.h"

#include <vector>

#include "CParentLink.h"
#include "CTraitContainer.h"
#include "SVGLength.h"
#include "SVGPaint.h"
#include "TraitAtoms.h"

namespace {

// Reads a property by value. T is deduced from the fallback argument and must be exactly the type
// that convertAndStoreProperty stores for the atom, because the pointer is cast unchecked. The
// fallback is used only when the lookup yields no value at all.
template <class T>
T computed(const SVGElementImpl* element, int atom, const CParentLink* link, T fallback)
{
    const void* value = element->getComputedTraitValue(atom, link, true, false);
    return value ? *static_cast<const T*>(value) : fallback;
}

// Like computed, but hands out the stored value itself, so null reaches the caller and has to be
// checked. The pointer is borrowed: do not keep it across a store, since setPropertyToBeInherited
// shows that a block may move when a slot is added.
template <class T>
const T* computedPointer(const SVGElementImpl* element, int atom, const CParentLink* link)
{
    return static_cast<const T*>(element->getComputedTraitValue(atom, link, true, false));
}

// A keyword property whose relative keywords (bolder, wider) are resolved
// against the parent's computed value: climbs to the first absolute
// value, or past the top where `topCode` holds, then applies the relative
// keywords met on the way from the outermost in. A loop, not a call per
// level: relative keywords may nest as deep as the document.
template <class Absolute, class Relative>
int32_t resolvedKeyword(const SVGElementImpl* element, int atom, const CParentLink* link,
                        int32_t topCode, Absolute absoluteCode, Relative applyRelative)
{
    // Indexed without the checks getComputedTraitValue makes, so the atom must be in range and
    // have a container.
    const CTraitContainer* container = CTraitContainer::m_pGlobalTraitContainers[atom];
    std::vector<int32_t> relative;
    // If the climb runs out of parents, this is the value the collected keywords are applied to.
    int32_t code = topCode;
    const SVGTraitElement* current = element;
    while (current) {
        // Filled in by the lookup: the element whose value was used, which may lie above current
        // because the lookup itself follows inherit, and the link from which the climb goes on.
        const SVGTraitElement* found = nullptr;
        const CParentLink* next = nullptr;
        const auto* value = static_cast<const int32_t*>(container->getComputedTraitValue(
            current, kAnimatedValues, true, false, link, &found, &next));
        int32_t absolute = 0;
        // absoluteCode returns false for a relative keyword. No value at all counts as the top of
        // the chain, with topCode as the result.
        if (!value || absoluteCode(*value, &absolute)) {
            code = value ? absolute : topCode;
            break;
        }
        // Pushed from the innermost element outwards, which is why the loop at the end runs
        // backwards.
        relative.push_back(*value);
        // With no element to climb from, code is still topCode and the keywords gathered so far
        // apply to it.
        if (!found)
            break;
        // Goes on above the element that supplied the keyword, not above the one asked, or an
        // inherited keyword would be counted again. A link takes precedence over the document
        // parent, so the climb leaves a use instance through the element that refers to it.
        current = next ? next->parent : found->getParentTraitElement();
        // Moves past the link just used; once there is none, the rest of the climb follows plain
        // parents.
        link = next ? next->next : nullptr;
    }
    // Order matters. Take bolder inside lighter inside 700: the list is bolder, lighter. From the
    // back, lighter turns 700 into 400 and bolder turns that into 700. From the front it would be
    // 900 and then 600.
    for (auto keyword = relative.rbegin(); keyword != relative.rend(); ++keyword)
        code = applyRelative(*keyword, code);
    return code;
}

} // namespace

SVGFontWeight SVGElementImpl::getFontWeight(const CParentLink* link) const
{
    // Normal and bold become 400 and 700 here, so the relative step below only has to deal with
    // numeric weights.
    const auto absolute = [](int32_t stored, int32_t* out) {
        if (stored == kSVGFontWeightBolder || stored == kSVGFontWeightLighter)
            return false;
        if (stored == kSVGFontWeightNormal)
            *out = kSVGFontWeight400;
        else if (stored == kSVGFontWeightBold)
            *out = kSVGFontWeight700;
        else
            *out = stored;
        return true;
    };
    // Three steps of 100 up or down, within 100 to 900.
    const auto relative = [](int32_t keyword, int32_t parent) -> int32_t {
        // The weight codes must be consecutive, one for each 100: adding 1 to the code for 400
        // gives 500, and a step of 3 codes is 300 in weight.
        const int32_t weight500 = kSVGFontWeight400 + 1;
        const int32_t weight600 = kSVGFontWeight400 + 2;
        // Bolder turns 500 into 800, while 600 and up give 900. Lighter turns 500 into 200, while
        // 400 and below give 100. The limits are tested before stepping, so a code cannot leave
        // the range.
        if (keyword == kSVGFontWeightBolder)
            return parent < weight600 ? parent + 3 : kSVGFontWeight900;
        return parent < weight500 ? kSVGFontWeight100 : parent - 3;
    };
    // 400 holds past the top, so bolder on a root element gives 700 and lighter gives 100.
    return static_cast<SVGFontWeight>(resolvedKeyword(this, kTraitAtomFontWeight, link,
                                                      kSVGFontWeight400, absolute, relative));
}

SVGFontStretch SVGElementImpl::getFontStretch(const CParentLink* link) const
{
    // The output is written for relative keywords too, but resolvedKeyword reads it only when the
    // result is true.
    const auto absolute = [](int32_t stored, int32_t* out) {
        *out = stored;
        return stored != kSVGFontStretchNarrower && stored != kSVGFontStretchWider;
    };
    // One step per keyword, staying put at either end: wider on ultra-expanded remains
    // ultra-expanded. This relies on the codes being consecutive from ultra-condensed to
    // ultra-expanded. Anything but narrower is taken as wider, since absolute lets only those two
    // through.
    const auto relative = [](int32_t keyword, int32_t parent) -> int32_t {
        if (keyword == kSVGFontStretchNarrower)
            return parent > kSVGFontStretchUltraCondensed ? parent - 1 : parent;
        return parent < kSVGFontStretchUltraExpanded ? parent + 1 : parent;
    };
    return static_cast<SVGFontStretch>(resolvedKeyword(this, kTraitAtomFontStretch, link,
                                                       kSVGFontStretchNormal, absolute, relative));
}

// For callers that do not need to know which element supplied the value.
const void* SVGElementImpl::getComputedTraitValue(int atom, const CParentLink* link, bool isCSS,
                                                  bool unused) const
{
    return getComputedTraitValue(atom, link, isCSS, unused, nullptr);
}

// The lookup behind the plain getters. foundOn may be null; if given, it is written only once the
// container has been asked, so a caller must initialise it to cover an atom out of range or
// without a container.
const void* SVGElementImpl::getComputedTraitValue(int atom, const CParentLink* link, bool isCSS,
                                                  bool unused,
                                                  const SVGElementImpl** foundOn) const
{
    if (atom < 0 || atom >= SVGAtom::kAtomCount)
        return nullptr;
    const CTraitContainer* container = CTraitContainer::m_pGlobalTraitContainers[atom];
    if (!container)
        return nullptr;
    const SVGTraitElement* found = nullptr;
    // Reads the animated block, and leaves following inherit and the links to the container.
    const void* value =
        container->getComputedTraitValue(this, kAnimatedValues, isCSS, unused, link, &found);
    // The downcast relies on the elements of the chain being SVGElementImpl objects; a null found
    // stays null.
    if (foundOn)
        *foundOn = static_cast<const SVGElementImpl*>(found);
    return value;
}

// Unlike getStrokeWidth and its like, this reads the element's own animated value or the default
// and does not climb. The link serves only the unit conversion.
float SVGElementImpl::getSVGLengthTrait(SVGPort* port, const CParentLink* link, int atom,
                                        bool isCSS, SVGPort::LengthType type) const
{
    const auto* length = static_cast<const SVGLength*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, isCSS));
    // No value and no default gives 0, which a caller cannot tell from a length of zero.
    return length ? convertSVGLength(port, link, *length, type) : 0;
}

float SVGElementImpl::convertSVGLength(SVGPort* port, const CParentLink* link,
                                       const SVGLength& length, SVGPort::LengthType type) const
{
    // User units need no conversion, so port, link and type go unused: a length of 12 user units
    // returns 12. Other units depend on those arguments.
    if (length.unit == kSVGLengthUserUnits)
        return length.value;
    return convertSVGLengthUnits(port, link, length, type);
}

// The fallback 1 means fully opaque, the initial value SVG gives the opacity properties; the other
// opacity getters use it as well.
float SVGElementImpl::getFillOpacity(const CParentLink* link) const
{
    return computed(this, kTraitAtomFillOpacity, link, 1.0f);
}

float SVGElementImpl::getStrokeOpacity(const CParentLink* link) const
{
    return computed(this, kTraitAtomStrokeOpacity, link, 1.0f);
}

float SVGElementImpl::getOpacity(const CParentLink* link) const
{
    return computed(this, kTraitAtomOpacity, link, 1.0f);
}

// Untyped because convertAndStoreProperty hands this property's CSS value to the container without
// converting it. The caller has to know what it points to; the same holds for the share, clip and
// baseline getters.
const void* SVGElementImpl::getKnockout(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomKelvoKnockout, link, true, false);
}

const void* SVGElementImpl::getKelvoFillOpacityShare(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomKelvoFillOpacityShare, link, true, false);
}

const void* SVGElementImpl::getKelvoStrokeOpacityShare(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomKelvoStrokeOpacityShare, link, true, false);
}

const void* SVGElementImpl::getKelvoOpacityShare(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomKelvoOpacityShare, link, true, false);
}

float SVGElementImpl::getFloodOpacity(const CParentLink* link) const
{
    return computed(this, kTraitAtomFloodOpacity, link, 1.0f);
}

float SVGElementImpl::getStopOpacity(const CParentLink* link) const
{
    return computed(this, kTraitAtomStopOpacity, link, 1.0f);
}

// 4 is the initial miter limit in SVG.
float SVGElementImpl::getStrokeMiterLimit(const CParentLink* link) const
{
    return computed(this, kTraitAtomStrokeMiterlimit, link, 4.0f);
}

// A stored 0 and a missing value look alike to the caller.
float SVGElementImpl::getFontSizeAdjust(const CParentLink* link) const
{
    return computed(this, kTraitAtomFontSizeAdjust, link, 0.0f);
}

// The length comes back in its stored unit. Pass it through convertSVGLength before using it as a
// distance; isStroke takes it as it is.
const SVGLength* SVGElementImpl::getStrokeWidth(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomStrokeWidth, link);
}

const SVGLength* SVGElementImpl::getBaselineShift(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomBaselineShift, link);
}

const SVGLength* SVGElementImpl::getKerning(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomKerning, link);
}

const void* SVGElementImpl::getClip(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomClip, link, true, false);
}

const SVGLength* SVGElementImpl::getStrokeDashOffset(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomStrokeDashoffset, link);
}

// The entries are not converted here, so their units are still the caller's concern.
const SVGDashArray* SVGElementImpl::getStrokeDashArray(const CParentLink* link) const
{
    return computedPointer<SVGDashArray>(this, kTraitAtomStrokeDasharray, link);
}

// Returned as stored, unit included. Unlike the font weight, nothing relative is worked out
// against the parent here.
const SVGLength* SVGElementImpl::getFontSize(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomFontSize, link);
}

const SVGLength* SVGElementImpl::getLetterSpacing(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomLetterSpacing, link);
}

const SVGLength* SVGElementImpl::getWordSpacing(const CParentLink* link) const
{
    return computedPointer<SVGLength>(this, kTraitAtomWordSpacing, link);
}

// The enum getters that fall back on an empty initialiser return the enumerator with value zero
// when nothing is found, so reordering such an enum would change what a missing value means.
SVGCSSVisibility SVGElementImpl::getVisibility(const CParentLink* link) const
{
    return computed(this, kTraitAtomVisibility, link, SVGCSSVisibility{});
}

SVGOverflow SVGElementImpl::getOverflow(const CParentLink* link) const
{
    return computed(this, kTraitAtomOverflow, link, SVGOverflow{});
}

SVGCSSDisplay SVGElementImpl::getDisplay(const CParentLink* link) const
{
    return computed(this, kTraitAtomDisplay, link, SVGCSSDisplay{});
}

SVGPointerEvents SVGElementImpl::getPointerEvents(const CParentLink* link) const
{
    return computed(this, kTraitAtomPointerEvents, link, SVGPointerEvents{});
}

SVGLineCap SVGElementImpl::getStrokeLineCap(const CParentLink* link) const
{
    return computed(this, kTraitAtomStrokeLinecap, link, SVGLineCap{});
}

SVGLineJoin SVGElementImpl::getStrokeLineJoin(const CParentLink* link) const
{
    return computed(this, kTraitAtomStrokeLinejoin, link, SVGLineJoin{});
}

// Shares its type with getFillRule but has an atom of its own, so the two rules are read
// independently.
SVGFillRule SVGElementImpl::getClipRule(const CParentLink* link) const
{
    return computed(this, kTraitAtomClipRule, link, SVGFillRule{});
}

SVGFillRule SVGElementImpl::getFillRule(const CParentLink* link) const
{
    return computed(this, kTraitAtomFillRule, link, SVGFillRule{});
}

SVGShapeRendering SVGElementImpl::getShapeRendering(const CParentLink* link) const
{
    return computed(this, kTraitAtomShapeRendering, link, SVGShapeRendering{});
}

SVGColorInterpolation SVGElementImpl::getColorInterpolation(const CParentLink* link) const
{
    return computed(this, kTraitAtomColorInterpolation, link, SVGColorInterpolation{});
}

SVGColorInterpolation SVGElementImpl::getColorInterpolationFilters(const CParentLink* link) const
{
    return computed(this, kTraitAtomColorInterpolationFilters, link, SVGColorInterpolation{});
}

SVGColorRendering SVGElementImpl::getColorRendering(const CParentLink* link) const
{
    return computed(this, kTraitAtomColorRendering, link, SVGColorRendering{});
}

SVGTextRendering SVGElementImpl::getTextRendering(const CParentLink* link) const
{
    return computed(this, kTraitAtomTextRendering, link, SVGTextRendering{});
}

SVGImageRendering SVGElementImpl::getImageRendering(const CParentLink* link) const
{
    return computed(this, kTraitAtomImageRendering, link, SVGImageRendering{});
}

SVGWritingMode SVGElementImpl::getWritingMode(const CParentLink* link) const
{
    return computed(this, kTraitAtomWritingMode, link, SVGWritingMode{});
}

SVGDirection SVGElementImpl::getDirection(const CParentLink* link) const
{
    return computed(this, kTraitAtomDirection, link, SVGDirection{});
}

SVGUnicodeBidi SVGElementImpl::getUnicodeBidi(const CParentLink* link) const
{
    return computed(this, kTraitAtomUnicodeBidi, link, SVGUnicodeBidi{});
}

SVGTextAnchor SVGElementImpl::getTextAnchor(const CParentLink* link) const
{
    return computed(this, kTraitAtomTextAnchor, link, SVGTextAnchor{});
}

const void* SVGElementImpl::getDominantBaseline(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomDominantBaseline, link, true, false);
}

const void* SVGElementImpl::getAlignmentBaseline(const CParentLink* link) const
{
    return getComputedTraitValue(kTraitAtomAlignmentBaseline, link, true, false);
}

SVGFontStyle SVGElementImpl::getFontStyle(const CParentLink* link) const
{
    return computed(this, kTraitAtomFontStyle, link, SVGFontStyle{});
}

SVGFontVariant SVGElementImpl::getFontVariant(const CParentLink* link) const
{
    return computed(this, kTraitAtomFontVariant, link, SVGFontVariant{});
}

// The cast matters: computed takes T from the fallback, and a plain 0 would make it an int,
// reading four bytes where one was stored.
unsigned char SVGElementImpl::getTextDecoration(const CParentLink* link) const
{
    return computed(this, kTraitAtomTextDecoration, link, static_cast<unsigned char>(0));
}

// Gives the stored string, not the filter element; looking that up is left to the caller, as with
// the clip path, mask and marker getters.
const XPString* SVGElementImpl::getFilter(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomFilter, link);
}

const XPString* SVGElementImpl::getClipPath(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomClipPath, link);
}

const XPString* SVGElementImpl::getMask(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomMask, link);
}

const SVGStringList* SVGElementImpl::getFontFamily(const CParentLink* link) const
{
    return computedPointer<SVGStringList>(this, kTraitAtomFontFamily, link);
}

SVGGlyphOrientation SVGElementImpl::getGlyphOrientationHorizontal(const CParentLink* link) const
{
    return computed(this, kTraitAtomGlyphOrientationHorizontal, link, SVGGlyphOrientation{});
}

SVGGlyphOrientation SVGElementImpl::getGlyphOrientationVertical(const CParentLink* link) const
{
    return computed(this, kTraitAtomGlyphOrientationVertical, link, SVGGlyphOrientation{});
}

// A stop colour is stored as SVGColor, while flood and text colour are stored as SVGRGBAQuad;
// reading one with the other's type would misread the memory.
const SVGColor* SVGElementImpl::getStopColor(const CParentLink* link) const
{
    return computedPointer<SVGColor>(this, kTraitAtomStopColor, link);
}

const SVGRGBAQuad* SVGElementImpl::getFloodColor(const CParentLink* link) const
{
    return computedPointer<SVGRGBAQuad>(this, kTraitAtomFloodColor, link);
}

const SVGRGBAQuad* SVGElementImpl::getColor(const CParentLink* link) const
{
    return computedPointer<SVGRGBAQuad>(this, kTraitAtomColor, link);
}

// Check for null before passing the result on: isFill takes a reference.
const SVGPaint* SVGElementImpl::getFill(const CParentLink* link) const
{
    return computedPointer<SVGPaint>(this, kTraitAtomFill, link);
}

// Goes together with getStrokeWidth as input to isStroke; each of the two can be null.
const SVGPaint* SVGElementImpl::getStroke(const CParentLink* link) const
{
    return computedPointer<SVGPaint>(this, kTraitAtomStroke, link);
}

const XPString* SVGElementImpl::getMarkerStart(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomMarkerStart, link);
}

const XPString* SVGElementImpl::getMarkerMid(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomMarkerMid, link);
}

const XPString* SVGElementImpl::getMarkerEnd(const CParentLink* link) const
{
    return computedPointer<XPString>(this, kTraitAtomMarkerEnd, link);
}

const CEnableBackground* SVGElementImpl::getEnableBackground(const CParentLink* link) const
{
    return computedPointer<CEnableBackground>(this, kTraitAtomEnableBackground, link);
}

// Only the paint none counts as unfilled. Opacity is not looked at, so a fully transparent fill
// still returns true.
bool SVGElementImpl::isFill(const SVGPaint& paint) const
{
    return !paint.hasNone();
}

// The width is compared in its stored unit, since only its sign matters here. Zero, as SVG has it,
// and negative widths give no stroke: 0.5 with a colour is stroked, 0 with the same colour is not,
// and neither is 0.5 with none.
bool SVGElementImpl::isStroke(const SVGPaint& paint, const SVGLength& width) const
{
    return width.value > 0 && isFill(paint);
}
