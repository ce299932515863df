/*
 * Splits the marker and font shorthands into declarations of their longhands, and passes resets
 * and validity tests on to the longhands' own containers. expandShorthand copies a marker value
 * three times, but for font it lets readFontItems sort the items into a FontParts, fills the gaps
 * and appends seven declarations. The longhand containers are found in the global table by atom,
 * so they must be registered before a font can be expanded. The kLonghands arrays also fix the
 * order in which the shorthand animators keep their parts.
 */
#include "CShorthandTraitContainers.h"

#include <memory>
#include <new>

#include "CSSCascadeRecords.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSValue.h"
#include "CShorthandTraitAnimators.h"
#include "SVGElementConverters.h"
#include "SVGStringList.h"
#include "TraitAtoms.h"
#include "XPAtom.h"

const int CXPMarkerContainer::kLonghands[kLonghandCount] = {
    kTraitAtomMarkerStart, kTraitAtomMarkerMid, kTraitAtomMarkerEnd};

// CXPFontAnimator pairs its parts with these entries by index. The seven entries just fill
// CLonghandAnimators::kMostParts; with an eighth, obtain would cut the count and the font's
// setInterval would refuse every interval.
const int CXPFontTraitContainer::kLonghands[kLonghandCount] = {
    kTraitAtomFontStyle,  kTraitAtomFontVariant, kTraitAtomFontWeight,    kTraitAtomFontSize,
    kTraitAtomFontFamily, kTraitAtomFontStretch, kTraitAtomFontSizeAdjust};

namespace {


// Longhands without a registered container are skipped.
bool resetAll(const int* atoms, unsigned int count, SVGTraitElement* element,
              ValuesBlockSelector block)
{
    bool changed = false;
    for (unsigned int i = 0; i < count; ++i) {
        if (const CTraitContainer* longhand = CTraitContainer::m_pGlobalTraitContainers[atoms[i]])
            changed = longhand->setDefault(element, block) || changed;
    }
    return changed;
}

// Without a registered container nothing is accepted, so the font parser finds no size and the
// expansion fails.
bool acceptedBy(int atom, const CSSValue& value)
{
    const CTraitContainer* longhand = CTraitContainer::m_pGlobalTraitContainers[atom];
    return longhand && longhand->testValidCSSValue(value);
}

// The system fonts, which are not supported: a font naming one does not
// expand.
bool isSystemFont(const CSSValue& value)
{
    switch (XPAtom::stringID(value.getStringValue())) {
    case kTraitAtomCaption:
    case kTraitAtomIcon:
    case kTraitAtomMenu:
    case kTraitAtomMessageBox:
    case kTraitAtomSmallCaption:
    case kTraitAtomStatusBar:
        return true;
    default:
        return false;
    }
}

typedef std::unique_ptr<CSSValue> OwnedValue;

OwnedValue identifier(const char* text)
{
    return OwnedValue(new CSSValue(CSS_IDENT, XPString(text)));
}

// The longhand values a font value gives, each a new copy.
struct FontParts {
    OwnedValue style;
    OwnedValue variant;
    OwnedValue weight;
    OwnedValue size;
    OwnedValue family;
};

// Reads the items of a font value that is not inherit.
void readFontItems(const CSSValue& font, FontParts& parts)
{
    // Must be below -1: for the first item i - 1 is -1, and an unset position of -1 would look
    // like a size just before it.
    const long kNone = -2;
    long sizeAt = kNone;
    long lineHeightAt = kNone;
    const long count = long(font.getLength());
    for (long i = 0; i < count; ++i) {
        const CSSValue* item = font.item(unsigned(i));
        if (!item)
            return;
        // In "italic bold 12px/14px Arial, sans-serif" the items 0 and 1 become style and weight,
        // item 2 sets sizeAt to 2, item 3 is the line height, and item 4 starts a family of two
        // items.
        const bool afterSize = sizeAt == i - 1;
        const bool slashBefore = font.itemSeparator(unsigned(i)) == '/';
        const unsigned short type = item->getPrimitiveType();
        if (type == CSS_STRING || type == CSS_IDENT) {
            if (i == 0 && isSystemFont(*item))
                return;
            // Each keyword goes to the first free slot whose test accepts it, so their order is
            // free. A "normal" that fits several slots may land in any of them, because
            // expandShorthand fills the empty ones with normal as well.
            if (!parts.style && CXPFontTraitContainer::testValidFontStyleFromCSSValue(*item)) {
                parts.style.reset(new CSSValue(*item));
                continue;
            }
            if (!parts.variant && CXPFontTraitContainer::testValidFontVariantFromCSSValue(*item)) {
                parts.variant.reset(new CSSValue(*item));
                continue;
            }
            if (!parts.weight && CXPFontTraitContainer::testValidFontWeightFromCSSValue(*item)) {
                parts.weight.reset(new CSSValue(*item));
                continue;
            }
        }
        // Stands outside the keyword block because a size may be a length as well as a word. Once
        // a size is set, a later length can only be a line height.
        if (!parts.size && CXPFontTraitContainer::testValidFontSizeFromCSSValue(*item)) {
            parts.size.reset(new CSSValue(*item));
            sizeAt = i;
            continue;
        }
        // The line height is known by its place and the slash alone. Just its position is kept, to
        // let the family follow it; the expansion carries no line height.
        if (afterSize && slashBefore) {
            lineHeightAt = i;
            continue;
        }
        // The family is the rest of the list, read once a size (and maybe
        // a line height) came before it.
        if ((type == CSS_STRING || type == CSS_IDENT) && (afterSize || lineHeightAt == i - 1)) {
            // The names serve only to test this item. The family itself is a copy of the whole
            // rest of the list, commas between names included, so the loop has nothing left to
            // read.
            SVGStringList names;
            if (SVGElementConverters::get().getSVGStringListFromCSSValue(*item, &names))
                parts.family.reset(font.createSubList(unsigned(i), unsigned(count - i)));
        }
        // Reached after the family and also at an item that fits nowhere. In the second case no
        // family is set, which makes expandShorthand return null.
        return;
    }
}

// Ownership moves along: the declaration takes over the value and the list takes over the
// declaration.
void appendDeclaration(CSSShorthandExpansionList& list, int atom, OwnedValue value,
                       const XPString& priority)
{
    list.append(new CSSPropertyDeclaration(XPAtom::atom(atom), value.release(), priority));
}

} // namespace

CSSShorthandExpansionList* CXPMarkerContainer::expandShorthand(
    CSSPropertyDeclaration* declaration) const
{
    const CSSValue* value = declaration ? declaration->getCSSValue() : nullptr;
    if (!value)
        return nullptr;
    try {
        std::unique_ptr<CSSShorthandExpansionList> list(new CSSShorthandExpansionList());
        // Every declaration needs a copy of its own, as each one takes over the value it is given.
        // All three keep the priority of the shorthand.
        for (int atom : CXPMarkerContainer::kLonghands)
            appendDeclaration(*list, atom, OwnedValue(new CSSValue(*value)),
                              declaration->getPriority());
        return list.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CXPMarkerContainer::affectsPropertyCascade(int atom) const
{
    return atom == kTraitAtomMarker || atom == kTraitAtomMarkerStart
           || atom == kTraitAtomMarkerMid || atom == kTraitAtomMarkerEnd;
}

bool CXPMarkerContainer::setAllToDefault(SVGTraitElement* element,
                                         ValuesBlockSelector block) const
{
    return resetAll(kLonghands, kLonghandCount, element, block);
}

// One marker longhand depends on itself and on the shorthand, but not on its siblings: marker-mid
// does not affect marker-start.
bool CXPSpecificMarkerContainer::affectsPropertyCascade(int atom) const
{
    return atom == getTraitAtomID() || atom == kTraitAtomMarker;
}

// The caller owns the returned list. Null stands for a missing value, a font that does not expand
// and a lack of memory alike.
CSSShorthandExpansionList* CXPFontTraitContainer::expandShorthand(
    CSSPropertyDeclaration* declaration) const
{
    const CSSValue* font = declaration ? declaration->getCSSValue() : nullptr;
    if (!font)
        return nullptr;
    try {
        FontParts parts;
        if (font->isInheritValue()) {
            for (OwnedValue* part : {&parts.style, &parts.variant, &parts.weight, &parts.size,
                                     &parts.family})
                part->reset(new CSSValue(CSS_INHERIT));
        } else {
            readFontItems(*font, parts);
            // Size and family are the two parts a font must name, so "bold 12px" does not expand.
            // A system font ends here too, since readFontItems stops before setting either.
            if (!parts.size || !parts.family)
                return nullptr;
            // Parts left out are set to normal rather than omitted, so the shorthand also
            // overrides an earlier font-style or font-weight.
            for (OwnedValue* part : {&parts.style, &parts.variant, &parts.weight}) {
                if (!*part)
                    *part = identifier("normal");
            }
        }
        const XPString& priority = declaration->getPriority();
        std::unique_ptr<CSSShorthandExpansionList> list(new CSSShorthandExpansionList());
        appendDeclaration(*list, kTraitAtomFontStyle, std::move(parts.style), priority);
        appendDeclaration(*list, kTraitAtomFontVariant, std::move(parts.variant), priority);
        appendDeclaration(*list, kTraitAtomFontWeight, std::move(parts.weight), priority);
        appendDeclaration(*list, kTraitAtomFontSize, std::move(parts.size), priority);
        appendDeclaration(*list, kTraitAtomFontFamily, std::move(parts.family), priority);
        // A font value has no items for these two, so they get fixed values. They cannot be left
        // out: CXPFontAnimator::expand fails unless it finds all seven longhands.
        appendDeclaration(*list, kTraitAtomFontStretch, identifier("normal"), priority);
        appendDeclaration(*list, kTraitAtomFontSizeAdjust, identifier("none"), priority);
        return list.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CXPFontTraitContainer::affectsPropertyCascade(int atom) const
{
    if (atom == kTraitAtomFont)
        return true;
    for (int longhand : CXPFontTraitContainer::kLonghands) {
        if (atom == longhand)
            return true;
    }
    return false;
}

// The shorthand stores nothing itself, so a reset means resetting the seven longhands; true when
// at least one of them changed.
bool CXPFontTraitContainer::setAllToDefault(SVGTraitElement* element,
                                            ValuesBlockSelector block) const
{
    return resetAll(kLonghands, kLonghandCount, element, block);
}

// This test and the three below ask the longhand's own container, so a font item is accepted
// exactly when that container accepts it as a value.
bool CXPFontTraitContainer::testValidFontStyleFromCSSValue(const CSSValue& value)
{
    return acceptedBy(kTraitAtomFontStyle, value);
}

bool CXPFontTraitContainer::testValidFontVariantFromCSSValue(const CSSValue& value)
{
    return acceptedBy(kTraitAtomFontVariant, value);
}

bool CXPFontTraitContainer::testValidFontWeightFromCSSValue(const CSSValue& value)
{
    return acceptedBy(kTraitAtomFontWeight, value);
}

bool CXPFontTraitContainer::testValidFontSizeFromCSSValue(const CSSValue& value)
{
    return acceptedBy(kTraitAtomFontSize, value);
}

// The offset is ignored because a shorthand has no value in the block; the animator works through
// those of the longhands.
CTraitAnimator* CXPMarkerContainer::getTraitAnimator(SVGTraitElement* element, unsigned int) const
{
    return new CXPMarkerAnimator(element, this);
}

CTraitAnimator* CXPFontTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                        unsigned int) const
{
    return new CXPFontAnimator(element, this);
}
