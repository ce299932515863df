// Storing one cascaded property value into the element's base block, each
// property through its converter.
#include "SVGElementImpl.h"

#include <new>

#include "CGeometryTraitContainers.h"
#include "CSSValue.h"
#include "CTraitContainer.h"
#include "SVGChangeBracket.h"
#include "SVGColor.h"
#include "SVGDashArray.h"
#include "SVGElementValues.h"
#include "SVGLength.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"
#include "SVGStringList.h"
#include "TraitAtoms.h"

namespace {

// Converts into a value of type T and stores it, or the default when the
// converter rejects the value (or memory runs out); true when the stored
// value changed.
template <class T, class Convert>
bool convertAndStore(SVGElementImpl* element, const CTraitContainer* container,
                     const CSSValue& value, Convert convert)
{
    // Value-initialised, so an enum or float starts at zero even if a converter accepts a value
    // without writing it.
    T converted{};
    bool accepted = false;
    // Only the conversion is guarded, and only against memory running out: other exceptions pass
    // through, and so does anything thrown by the two stores below.
    try {
        accepted = convert(value, &converted);
    } catch (const std::bad_alloc&) {
        accepted = false;
    }
    // Nothing here checks that T is the type this property's container holds. The switch case
    // picks T and the id picks the container, so the two must be kept in step by hand.
    if (accepted)
        return container->setValueOpaque(element, kBaseValues, &converted);
    // A rejected value does not leave the earlier one in place: the property falls back to its
    // default, and the result tells whether that reset changed anything.
    return container->setDefault(element, kBaseValues);
}

} // namespace

// The gate for storing by id: gives null for an id outside the table, an empty table slot, or a
// trait that is not a CSS property. Callers treat the three alike.
const CTraitContainer* SVGElementImpl::getPropertyDescriptor(long id)
{
    // Must come before the table is indexed: valid ids run from 0 to kAtomCount - 1, so -1 fails
    // the first test and kAtomCount the second.
    if (id < 0 || id >= SVGAtom::kAtomCount)
        return nullptr;
    const CTraitContainer* container = CTraitContainer::m_pGlobalTraitContainers[id];
    return container && container->traitIsCSSProperty() ? container : nullptr;
}

// Two separate answers: the return value says whether the id has a case here, and *changed whether
// the stored value differs. A value the converter rejects still returns true. On false *changed is
// left untouched, so the caller has to initialise it.
bool SVGElementImpl::convertAndStoreProperty(long id, const CSSValue& value, bool* changed)
{
    const CTraitContainer* c = getPropertyDescriptor(id);
    if (!c)
        return false;
    SVGElementImpl* e = this;
    // Properties whose labels share a case share a type and a converter, but not storage: c was
    // looked up by id, so fill-rule and clip-rule each go through their own container.
    switch (id) {
    case kTraitAtomFillRule:
    case kTraitAtomClipRule:
        *changed = convertAndStore<SVGFillRule>(e, c, value, getSVGFillRuleFromCSSValue);
        return true;
    case kTraitAtomShapeRendering:
        *changed = convertAndStore<SVGShapeRendering>(e, c, value, getShapeRenderingFromCSSValue);
        return true;
    case kTraitAtomColorInterpolation:
    case kTraitAtomColorInterpolationFilters:
        *changed =
            convertAndStore<SVGColorInterpolation>(e, c, value, getColorInterpolationFromCSSValue);
        return true;
    case kTraitAtomColorRendering:
        *changed = convertAndStore<SVGColorRendering>(e, c, value, getColorRenderingFromCSSValue);
        return true;
    case kTraitAtomTextRendering:
        *changed = convertAndStore<SVGTextRendering>(e, c, value, getTextRenderingFromCSSValue);
        return true;
    case kTraitAtomImageRendering:
        *changed = convertAndStore<SVGImageRendering>(e, c, value, getImageRenderingFromCSSValue);
        return true;
    case kTraitAtomColor:
    case kTraitAtomFloodColor:
    case kTraitAtomLightingColor:
        *changed = convertAndStore<SVGRGBAQuad>(e, c, value, getSVGRGBAQuadFromCSSValue);
        return true;
    // This converter is a member called on the element, so a lambda carries the pointer. It runs
    // inside convertAndStore and does not outlive the call.
    case kTraitAtomStopColor:
        *changed = convertAndStore<SVGColor>(e, c, value, [e](const CSSValue& v, SVGColor* out) {
            return e->getSVGColorFromCSSValue(v, out);
        });
        return true;
    // Paint conversion also goes through the element, hence the same kind of lambda as for the
    // stop colour.
    case kTraitAtomFill:
    case kTraitAtomStroke:
        *changed = convertAndStore<SVGPaint>(e, c, value, [e](const CSSValue& v, SVGPaint* out) {
            return e->getSVGPaintFromCSSValue(v, out);
        });
        return true;
    case kTraitAtomColorProfile:
        *changed = convertAndStore<XPString>(e, c, value, getXPStringFromCSSValue);
        return true;
    case kTraitAtomFontFamily:
        *changed = convertAndStore<SVGStringList>(e, c, value, getSVGStringListFromCSSValue);
        return true;
    case kTraitAtomOpacity:
    case kTraitAtomFillOpacity:
    case kTraitAtomStrokeOpacity:
    case kTraitAtomFloodOpacity:
    case kTraitAtomStopOpacity:
        *changed = convertAndStore<float>(e, c, value, getOpacityFromCSSValue);
        return true;
    // Baseline shift, kerning, font size and spacing store an SVGLength like stroke width does,
    // but have converters of their own: CSS and SVG allow keywords for them that a plain length
    // does not have.
    case kTraitAtomBaselineShift:
        *changed = convertAndStore<SVGLength>(e, c, value, getBaselineShiftFromCSSValue);
        return true;
    case kTraitAtomKerning:
        *changed = convertAndStore<SVGLength>(e, c, value, getKerningFromCSSValue);
        return true;
    case kTraitAtomStrokeWidth:
    case kTraitAtomStrokeDashoffset:
        *changed = convertAndStore<SVGLength>(e, c, value, getSVGLengthFromCSSValue);
        return true;
    case kTraitAtomStrokeLinecap:
        *changed = convertAndStore<SVGLineCap>(e, c, value, getStrokeLineCapFromCSSValue);
        return true;
    case kTraitAtomStrokeLinejoin:
        *changed = convertAndStore<SVGLineJoin>(e, c, value, getStrokeLineJoinFromCSSValue);
        return true;
    case kTraitAtomStrokeMiterlimit:
        *changed = convertAndStore<float>(e, c, value, getStrokeMiterLimitFromCSSValue);
        return true;
    case kTraitAtomVisibility:
        *changed = convertAndStore<SVGCSSVisibility>(e, c, value, getVisibilityFromCSSValue);
        return true;
    case kTraitAtomOverflow:
        *changed = convertAndStore<SVGOverflow>(e, c, value, getOverflowFromCSSValue);
        return true;
    case kTraitAtomDisplay:
        *changed = convertAndStore<SVGCSSDisplay>(e, c, value, getDisplayFromCSSValue);
        return true;
    case kTraitAtomPointerEvents:
        *changed = convertAndStore<SVGPointerEvents>(e, c, value, getSVGPointerEventsFromCSSValue);
        return true;
    case kTraitAtomWritingMode:
        *changed = convertAndStore<SVGWritingMode>(e, c, value, getWritingModeFromCSSValue);
        return true;
    // Same stored type as the vertical case but another converter, since SVG allows auto only for
    // the vertical orientation.
    case kTraitAtomGlyphOrientationHorizontal:
        *changed = convertAndStore<SVGGlyphOrientation>(e, c, value,
                                                        getGlyphOrientationHorizontalFromCSSValue);
        return true;
    case kTraitAtomGlyphOrientationVertical:
        *changed = convertAndStore<SVGGlyphOrientation>(e, c, value,
                                                        getGlyphOrientationVerticalFromCSSValue);
        return true;
    case kTraitAtomDirection:
        *changed = convertAndStore<SVGDirection>(e, c, value, getDirectionFromCSSValue);
        return true;
    case kTraitAtomUnicodeBidi:
        *changed = convertAndStore<SVGUnicodeBidi>(e, c, value, getUnicodeBidiFromCSSValue);
        return true;
    case kTraitAtomTextAnchor:
        *changed = convertAndStore<SVGTextAnchor>(e, c, value, getTextAnchorFromCSSValue);
        return true;
    case kTraitAtomFontStyle:
        *changed = convertAndStore<SVGFontStyle>(e, c, value, getFontStyleFromCSSValue);
        return true;
    case kTraitAtomFontVariant:
        *changed = convertAndStore<SVGFontVariant>(e, c, value, getFontVariantFromCSSValue);
        return true;
    // Bolder and lighter can be stored as they are. getFontWeight resolves them on reading,
    // against the parent's weight at that time, so nothing has to be stored again here when an
    // ancestor changes.
    case kTraitAtomFontWeight:
        *changed = convertAndStore<SVGFontWeight>(e, c, value, getFontWeightFromCSSValue);
        return true;
    // Narrower and wider are likewise left for getFontStretch to resolve.
    case kTraitAtomFontStretch:
        *changed = convertAndStore<SVGFontStretch>(e, c, value, getFontStretchFromCSSValue);
        return true;
    case kTraitAtomFontSize:
        *changed = convertAndStore<SVGLength>(e, c, value, getFontSizeFromCSSValue);
        return true;
    case kTraitAtomFontSizeAdjust:
        *changed = convertAndStore<float>(e, c, value, getFontSizeAdjustFromCSSValue);
        return true;
    // Stored as a single byte; getTextDecoration reads it back with the same type, so change both
    // together.
    case kTraitAtomTextDecoration:
        *changed = convertAndStore<unsigned char>(e, c, value, getTextDecorationFromCSSValue);
        return true;
    case kTraitAtomLetterSpacing:
    case kTraitAtomWordSpacing:
        *changed = convertAndStore<SVGLength>(e, c, value, getSpacingFromCSSValue);
        return true;
    case kTraitAtomStrokeDasharray:
        *changed = convertAndStore<SVGDashArray>(e, c, value, getStrokeDashArrayFromCSSValue);
        return true;
    // Only a string is stored for these references; the element it may name is not looked up here.
    case kTraitAtomClipPath:
    case kTraitAtomMask:
    case kTraitAtomFilter:
    case kTraitAtomMarkerStart:
    case kTraitAtomMarkerMid:
    case kTraitAtomMarkerEnd:
        *changed = convertAndStore<XPString>(e, c, value, getNoneOrURIFromCSSValue);
        return true;
    case kTraitAtomEnableBackground:
        *changed =
            convertAndStore<CEnableBackground>(e, c, value, getEnableBackgroundFromCSSValue);
        return true;
    // These store the CSS value themselves.
    case kTraitAtomKelvoBlendingMode:
    case kTraitAtomKelvoFillOpacityShare:
    case kTraitAtomKelvoKnockout:
    case kTraitAtomKelvoOpacityShare:
    case kTraitAtomKelvoStrokeOpacityShare:
    case kTraitAtomAlignmentBaseline:
    case kTraitAtomDominantBaseline:
    // With no converter there is no fallback to the default as in convertAndStore. The matching
    // getters, such as getClip and getKnockout, return untyped pointers for the same reason.
    case kTraitAtomClip:
        *changed = c->setTraitValueCSS(this, kBaseValues, &value);
        return true;
    // Reached by a CSS property that has a container but no case above. A new property therefore
    // needs a case here as well as its table entry.
    default:
        return false;
    }
}

bool SVGElementImpl::setInternalProperty(long id, const CSSValue& value)
{
    // Handled before any converter sees the value: inherit is kept as a mark on the values block,
    // not as a value of the property's type. That path opens its own bracket.
    if (value.isInheritValue()) {
        setPropertyToBeInherited(id);
        return true;
    }
    // Lives until the function returns, so the store and the change marks that follow both fall
    // inside it.
    SVGChangeBracket bracket(getSVGContext());
    bool changed = false;
    if (!convertAndStoreProperty(id, value, &changed)) {
        // Nothing was stored on this path, so the element is marked directly and the base-value
        // flag of storedPropertyChanged stays out of it.
        setElementChanged(true, true);
        return false;
    }
    // Storing a value equal to the present one ends here without marking the element.
    if (changed)
        storedPropertyChanged(id);
    return true;
}

bool SVGElementImpl::setInternalProperty(const XPString& name, const CSSValue& value)
{
    const long id = getPropertyStringID(name);
    // A negative id stands for a name that is not known; it returns false before a bracket is
    // opened or the element is marked.
    return id >= 0 && setInternalProperty(id, value);
}

void SVGElementImpl::storedPropertyChanged(long id)
{
    // Where the pointer reacts changes no drawing.
    if (id != kTraitAtomPointerEvents)
        setElementChanged(true, true);
    // Stores go to the base block while the getters read the animated one, so an animated element
    // has to be told that its base moved. The test stands apart from the one above, so
    // pointer-events raises the flag too.
    if (getTraitList().isAnimated())
        setFlagBaseValueChanged();
}

// Returns true only when the property was switched to inherit by this call; an unknown id and a
// property already inheriting both give false.
bool SVGElementImpl::setPropertyToBeInherited(long id)
{
    const CTraitContainer* container = getPropertyDescriptor(id);
    if (!container)
        return false;
    SVGChangeBracket bracket(getSVGContext());
    // Already inheriting: leaving here avoids a needless reset and change mark.
    if (container->isInherited(getTraitList().getValuesBlock(kBaseValues)))
        return false;
    // Drops the explicit value before the inherit mark goes on. The result is ignored on purpose:
    // an element that already held the default can still look different once it takes its parent's
    // value.
    container->setDefault(this, kBaseValues);
    // Fetched again: a value slot added by the reset may move the block.
    container->setInherited(getTraitList().getValuesBlock(kBaseValues));
    setElementChanged(true, true);
    return true;
}
