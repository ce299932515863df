// The font faces a document declares: font-face elements inside SVG font
// elements, and the @font-face rules of its style sheets. The font manager
// asks for them when it builds its table.
#include <cstring>

#include "CSSPrimitiveValue.h"
#include "CSSRule.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "CTraitContainer.h"
#include "CTraitList.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGFontManager.h"
#include "SVGHeldElements.h"
#include "SVGSheetRules.h"
#include "SVGStringList.h"
#include "TraitAtoms.h"
#include "XPStringUtils.h"

namespace {

// Keyword codes of the font-* properties.
const int kStyleNormal = 0;
// The codes here must agree with the tables below. Weights 0 to 3 are keywords and 4 to 12 are the
// absolute steps 100 to 900, so 400 is 7 and 700 is 10. Stretches 0 and 1 are relative, and 2 to
// 10 run from narrowest to widest with normal at 6.
const int kVariantNormal = 0;
const int kWeightNormal = 0;
const int kWeightBold = 1;
const int kWeightBolder = 2;
const int kWeightLighter = 3;
const int kWeight400 = 7;
const int kWeight700 = 10;
const int kStretchNarrower = 0;
const int kStretchWider = 1;
const int kStretchNormal = 6;

struct KeywordCode {
    const char* text;
    int code;
};

// There is no entry for normal: callers pass its code as the fallback, so normal and an unknown
// word come out the same.
const KeywordCode kStyles[] = {{"italic", 1}, {"oblique", 2}};
const KeywordCode kVariants[] = {{"small-caps", 1}};
// The words normal and bold share the codes of 400 and 700. The relative words bolder and lighter
// are not listed, so in a rule they end up as the fallback, 400.
const KeywordCode kWeights[] = {{"100", 4}, {"200", 5}, {"300", 6},    {"400", 7},
                                {"normal", 7}, {"500", 8}, {"600", 9}, {"700", 10},
                                {"bold", 10},  {"800", 11}, {"900", 12}};
const KeywordCode kStretches[] = {
    {"ultra-condensed", 2}, {"extra-condensed", 3}, {"condensed", 4},       {"semi-condensed", 5},
    {"semi-expanded", 7},   {"expanded", 8},        {"extra-expanded", 9}, {"ultra-expanded", 10}};

// Font formats this system does not read: a source in one of them is
// passed over.
const char* const kUnusableFormats[] = {"truedoc-pfr", "embedded-opentype", "type-1",
                                        "truetype",    "opentype",          "truetype-gx",
                                        "speedo",      "intellifont"};

// The table size is deduced from the array, so entries can be added without changing a count. The
// first equal entry wins.
template <size_t N>
int codeOf(const XPString& word, const KeywordCode (&table)[N], int fallback)
{
    for (const KeywordCode& entry : table) {
        if (word.compare(entry.text) == 0)
            return entry.code;
    }
    return fallback;
}

// --- Font-face elements --------------------------------------------------

// Elements of these names are made by the font-face and font factories.
bool isSVGElementNamed(const XPNode* node, const char* name)
{
    return node && node->getXPNodeType() == ELEMENT_NODE
        && node->isInNamespace(SVGDocument::kSVGNamespace)
        && node->isLocalNameEqual(XPString(name));
}

bool isFontFaceElement(const XPElement& element)
{
    // Both tests are needed: the name selects the element, and the conversion shows it has the
    // trait list that the face's properties and families are read from.
    return isSVGElementNamed(&element, "font-face") && SVGElementImpl::toSVGElementImpl(&element);
}

int keywordOf(const SVGElementImpl& element, int atom, int fallback)
{
    // The value comes back untyped and is read as a ProxyEnum, so only atoms of enum traits may be
    // passed. The fallback is used when the list has no value at all.
    const void* value =
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const ProxyEnum*>(value) : fallback;
}

SVGFontProperties propertiesOf(int style, int variant, int weight, int stretch)
{
    // The codes are cast without a range check, so they must match the values of the font
    // manager's enumerations.
    return SVGFontProperties{static_cast<SVGFontStyle>(style), static_cast<SVGFontVariant>(variant),
                             static_cast<SVGFontWeight>(weight), static_cast<SVGFontStretch>(stretch)};
}

// A face's weight and stretch are absolute: the relative keywords stand
// for normal.
SVGFontProperties elementProperties(const SVGElementImpl& element)
{
    const int style = keywordOf(element, kTraitAtomFontStyle, kStyleNormal);
    const int variant = keywordOf(element, kTraitAtomFontVariant, kVariantNormal);
    int weight = keywordOf(element, kTraitAtomFontWeight, kWeightNormal);
    // For example, bold (1) becomes 10 and bolder (2) becomes 7, while 500 (8) is already absolute
    // and stays.
    switch (weight) {
    case kWeightNormal:
    case kWeightBolder:
    case kWeightLighter:
        weight = kWeight400;
        break;
    case kWeightBold:
        weight = kWeight700;
        break;
    default:
        break;
    }
    int stretch = keywordOf(element, kTraitAtomFontStretch, kStretchNormal);
    if (stretch == kStretchNarrower || stretch == kStretchWider)
        stretch = kStretchNormal;
    return propertiesOf(style, variant, weight, stretch);
}

// --- @font-face rules ----------------------------------------------------

SVGFontProperties ruleProperties(const CSSStyleDeclaration& rule)
{
    const int style = codeOf(SVGFirstWord(rule, "font-style", true), kStyles, kStyleNormal);
    const int variant = codeOf(SVGFirstWord(rule, "font-variant", true), kVariants, kVariantNormal);
    const int stretch = codeOf(SVGFirstWord(rule, "font-stretch", true), kStretches, kStretchNormal);
    // A weight may be a number; it counts by its text.
    const CSSValue* weightValue = rule.getPropertyCSSValue(XPString("font-weight"));
    // An empty value list has no first item, so weight then takes the word path below.
    const CSSValue* first = weightValue && weightValue->getLength() > 0 ? weightValue->item(0) : nullptr;
    // The number 700 is matched through its text "700" and gives 10, the same as the word bold. A
    // number that is not in the table, such as 450, gives 7.
    const int weight = first && first->getPrimitiveType() == CSS_NUMBER
        ? codeOf(first->getCSSText(), kWeights, kWeight400)
        : codeOf(SVGFirstWord(rule, "font-weight", true), kWeights, kWeight400);
    return propertiesOf(style, variant, weight, stretch);
}

// One name outside the table is enough for false, because the source may then be usable; so is a
// name that is neither a string nor an identifier. With no names to look at, the result is true.
bool namesOnlyUnusableFormats(const CSSValue& format)
{
    const CSSValue* names = format.getFormatParameters();
    for (unsigned long i = 0; names && i < names->getLength(); ++i) {
        const CSSValue* name = names->item(i);
        bool unusable = false;
        if (SVGIsStringOrIdentifier(name)) {
            XPString text = name->getStringValue();
            // The table is in lower case, so the copy is lowered first: "TrueType" then matches
            // "truetype".
            XPStringUtils::tolower(text);
            for (const char* known : kUnusableFormats)
                unusable = unusable || text.compare(known) == 0;
        }
        if (!unusable)
            return false;
    }
    return true;
}

} // namespace

// Registers the font-face elements found from node, each under its parent font element. That
// element is handed to the font manager as the source, so the URL and local name stay empty. A
// face whose parent is not an SVG font is skipped, as there would be no glyph source to register.
void SVGDocument::processFontFaceElements(XPNode* node)
{
    const SVGHeldElements faces(node, SVGHeldElements::kParentsFirst, &isFontFaceElement);
    for (size_t i = 0; i < faces.size(); ++i) {
        const SVGElementImpl* face = SVGElementImpl::toSVGElementImpl(faces.at(i));
        XPNode* parent = face ? face->getXPParentNode() : nullptr;
        SVGElementImpl* font =
            isSVGElementNamed(parent, "font") ? SVGElementImpl::toSVGElementImpl(parent) : nullptr;
        if (!font)
            continue;
        const auto* families = static_cast<const SVGStringList*>(
            face->getTraitList().getTraitValueOrDefault(kAnimatedValues, kTraitAtomFontFamily,
                                                        false));
        if (!families || families->IsEmpty())
            continue;
        // Computed once per face: every family the face lists shares the same style, variant,
        // weight and stretch.
        const SVGFontProperties properties = elementProperties(*face);
        for (auto* position = families->GetHeadPosition(); position;
             families->GetNext(position)) {
            const XPString* name = families->GetStringAt(position);
            if (!name)
                continue;
            // "A, B" names B after its blank.
            XPString family = *name;
            XPStringUtils::stripBlanks(family, true, true);
            // A name made only of blanks is empty by now and is not registered.
            if (!family.empty())
                m_fontManager->addFontFace(family, properties, XPString(), XPString(), font);
        }
    }
}

// Font elements are registered first, then the style sheet rules. Rule faces pass a null font
// element and carry either a URL or a local name, so one rule can register several faces with the
// same family and properties, in the order of its src list.
void SVGDocument::collectFontFaces()
{
    if (SVGElementImpl* root = getSVGDocumentElement())
        processFontFaceElements(root);
    for (const CSSStyleDeclaration* rule :
         SVGSheetRuleDeclarations(m_styleSheets, CSSRule::FONT_FACE_RULE)) {
        const CSSValue* sources = rule->getPropertyCSSValue(XPString("src"));
        const XPString family = SVGFirstWord(*rule, "font-family", false);
        // Without a source there is nothing to load, and without a family nothing could ask for
        // the face.
        if (!sources || family.empty())
            continue;
        const SVGFontProperties properties = ruleProperties(*rule);
        // A URL waits for the item after it: a format list may rule it out.
        XPString pending;
        // Works on pending by reference and clears it afterwards, so a URL is registered at most
        // once and a call with nothing waiting does nothing.
        const auto registerPending = [&]() {
            if (!pending.empty())
                m_fontManager->addFontFace(family, properties, pending, XPString(), nullptr);
            pending = XPString();
        };
        for (unsigned long i = 0; i < sources->getLength(); ++i) {
            const CSSValue* source = sources->item(i);
            const unsigned short type = source ? source->getPrimitiveType() : 0u;
            // For url(a.ttf) format("truetype"), url(b.svg), a.ttf waits, the format drops it,
            // then b.svg waits and is registered after the loop. A format with a usable name falls
            // through instead: the waiting URL is registered, and the format adds nothing itself.
            if (type == CSS_FORMAT && namesOnlyUnusableFormats(*source)) {
                pending = XPString();
                continue;
            }
            registerPending();
            if (type == CSS_URI) {
                // "#" and an id names a font element of this document,
                // not a file: it stays as written.
                const XPString url = source->getStringValue();
                pending = url.c_str()[0] == '#' ? url : makeAbsoluteURL(url);
            } else if (type == CSS_LOCAL) {
                // A local name is registered at once, so a format item after it cannot drop it.
                m_fontManager->addFontFace(family, properties, XPString(),
                                           SVGParameterText(source->getLocalParameters()),
                                           nullptr);
            }
        }
        // The last URL has no item after it to trigger registration, so it is flushed here.
        registerPending();
    }
}
