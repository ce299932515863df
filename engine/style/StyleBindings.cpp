/*
 * Connects the method ids that scripts call by number with the C++ members that carry them out.
 * The table pairs each id with a member; registering it makes the calls reach the style classes.
 * Many ids belong to a base class but are called on derived objects, so the distance from an
 * object's own address to its base part is measured and recorded for each such class. Factories
 * let scripts create rectangles, points and matrices by class id. All of this runs once while the
 * library loads, and may be run again through the public function.
 */
#include "StyleBindings.h"

#include "CSSFunctionValues.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "DocumentStyle.h"
#include "LinkStyle.h"
#include "MediaList.h"
#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SVGException.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "XPNode.h"

namespace {

// The style sheets of a document; the non-const accessor is the one
// scripts reach.
constexpr StyleSheetList* (DocumentStyle::*kStyleSheets)() = &DocumentStyle::getStyleSheetList;

// Method ids are the rows of the package's stylesheets and css modules and
// of the svg module's value objects. Row 195 (the style of
// ElementCSSInlineStyle) belongs to the SVG element base.
const SOMMethodBinding_s g_bindings[] = {
    // StyleSheet
    SOMBind<&StyleSheet::getType>(138),
    SOMBind<&StyleSheet::setDisabled>(139),
    SOMBind<&StyleSheet::getDisabled>(140),
    SOMBind<&StyleSheet::getOwnerNode>(141),
    SOMBind<&StyleSheet::getParentStyleSheet>(142),
    SOMBind<&StyleSheet::getHRef>(143),
    SOMBind<&StyleSheet::getTitle>(144),
    SOMBind<&StyleSheet::getMedia>(145),
    // StyleSheetList
    SOMBind<&StyleSheetList::getLength>(146),
    SOMBind<&StyleSheetList::item>(147),
    // MediaList
    SOMBind<&MediaList::setMediaText>(148),
    SOMBind<&MediaList::getMediaText>(149),
    SOMBind<&MediaList::getLength>(150),
    SOMBind<&MediaList::item>(151),
    SOMBind<&MediaList::deleteMedium>(152),
    SOMBind<&MediaList::appendMedium>(153),
    // LinkStyle
    SOMBind<&LinkStyle::getStyleSheet>(154),
    // DocumentStyle
    SOMBind<kStyleSheets>(155),
    // CSSRuleList
    SOMBind<&CSSRuleList::getLength>(156),
    SOMBind<&CSSRuleList::item>(157),
    // CSSRule
    SOMBind<&CSSRule::getType>(158),
    SOMBind<&CSSRule::setCSSText>(159),
    SOMBind<&CSSRule::getCSSText>(160),
    SOMBind<&CSSRule::getParentStyleSheet>(161),
    SOMBind<&CSSRule::getParentRule>(162),
    // CSSStyleRule
    SOMBind<&CSSStyleRule::setSelectorText>(163),
    SOMBind<&CSSStyleRule::getSelectorText>(164),
    SOMBind<&CSSStyleRule::getStyle>(165),
    // CSSMediaRule
    SOMBind<&CSSMediaRule::getMedia>(166),
    SOMBind<&CSSMediaRule::getCSSRules>(167),
    SOMBind<&CSSMediaRule::insertRule>(168),
    SOMBind<&CSSMediaRule::deleteRule>(169),
    // CSSFontFaceRule
    SOMBind<&CSSFontFaceRule::getStyle>(170),
    // CSSPageRule
    SOMBind<&CSSPageRule::setSelectorText>(171),
    SOMBind<&CSSPageRule::getSelectorText>(172),
    SOMBind<&CSSPageRule::getStyle>(173),
    // CSSImportRule
    SOMBind<&CSSImportRule::getHRef>(174),
    SOMBind<&CSSImportRule::getMedia>(175),
    SOMBind<&CSSImportRule::getStyleSheet>(176),
    // CSSCharsetRule
    SOMBind<&CSSCharsetRule::setEncoding>(177),
    SOMBind<&CSSCharsetRule::getEncoding>(178),
    // CSSStyleDeclaration
    SOMBind<&CSSStyleDeclaration::setCSSText>(179),
    SOMBind<&CSSStyleDeclaration::getCSSText>(180),
    SOMBind<&CSSStyleDeclaration::getPropertyValue>(181),
    SOMBind<&CSSStyleDeclaration::getPropertyCSSValue>(182),
    SOMBind<&CSSStyleDeclaration::removeProperty>(183),
    SOMBind<&CSSStyleDeclaration::getPropertyPriority>(184),
    SOMBind<&CSSStyleDeclaration::setProperty>(185),
    SOMBind<&CSSStyleDeclaration::getLength>(186),
    SOMBind<&CSSStyleDeclaration::item>(187),
    SOMBind<&CSSStyleDeclaration::getParentRule>(188),
    // CSSValue
    SOMBind<&CSSValue::setCSSText>(189),
    SOMBind<&CSSValue::getCSSText>(190),
    SOMBind<&CSSValue::getCSSValueType>(191),
    // Counter
    SOMBind<&CSSCounter::getIdentifier>(192),
    SOMBind<&CSSCounter::getListStyle>(193),
    SOMBind<&CSSCounter::getSeparator>(194),
    // CSSStyleSheet
    SOMBind<&CSSStyleSheet::getOwnerRule>(196),
    SOMBind<&CSSStyleSheet::getCSSRules>(197),
    SOMBind<&CSSStyleSheet::insertRule>(198),
    SOMBind<&CSSStyleSheet::deleteRule>(199),
    // SVGRect
    SOMBind<&SVGScriptableRect::setX>(207),
    SOMBind<&SVGScriptableRect::getX>(208),
    SOMBind<&SVGScriptableRect::setY>(209),
    SOMBind<&SVGScriptableRect::getY>(210),
    SOMBind<&SVGScriptableRect::setWidth>(211),
    SOMBind<&SVGScriptableRect::getWidth>(212),
    SOMBind<&SVGScriptableRect::setHeight>(213),
    SOMBind<&SVGScriptableRect::getHeight>(214),
    // SVGPoint
    SOMBind<&SVGScriptablePoint::setX>(238),
    SOMBind<&SVGScriptablePoint::getX>(239),
    SOMBind<&SVGScriptablePoint::setY>(240),
    SOMBind<&SVGScriptablePoint::getY>(241),
    SOMBind<&SVGScriptablePoint::matrixTransform>(242),
    // SVGMatrix
    SOMBind<&SVGScriptableMatrix::setA>(243),
    SOMBind<&SVGScriptableMatrix::getA>(244),
    SOMBind<&SVGScriptableMatrix::setB>(245),
    SOMBind<&SVGScriptableMatrix::getB>(246),
    SOMBind<&SVGScriptableMatrix::setC>(247),
    SOMBind<&SVGScriptableMatrix::getC>(248),
    SOMBind<&SVGScriptableMatrix::setD>(249),
    SOMBind<&SVGScriptableMatrix::getD>(250),
    SOMBind<&SVGScriptableMatrix::setE>(251),
    SOMBind<&SVGScriptableMatrix::getE>(252),
    SOMBind<&SVGScriptableMatrix::setF>(253),
    SOMBind<&SVGScriptableMatrix::getF>(254),
    SOMBind<&SVGScriptableMatrix::multiply>(255),
    SOMBind<&SVGScriptableMatrix::inverse>(256),
    SOMBind<&SVGScriptableMatrix::translate>(257),
    SOMBind<&SVGScriptableMatrix::scale>(258),
    SOMBind<&SVGScriptableMatrix::scaleNonUniform>(259),
    SOMBind<&SVGScriptableMatrix::rotate>(260),
    SOMBind<&SVGScriptableMatrix::rotateFromVector>(261),
    SOMBind<&SVGScriptableMatrix::flipX>(262),
    SOMBind<&SVGScriptableMatrix::flipY>(263),
    SOMBind<&SVGScriptableMatrix::skewX>(264),
    SOMBind<&SVGScriptableMatrix::skewY>(265),
};

// Where the part of `object` that implements Base lies, measured from
// the address its getThis() answers.
template <class Base, class Object>
int32_t baseOffsetIn(Object& object)
{
    // The cast to Base moves the pointer to the base part, and subtracting the address from
    // getThis() leaves the distance in bytes. If the base part lay at 0x1010 and getThis()
    // answered 0x1000, the result would be 16. Both pointers must refer to the same object.
    return static_cast<int32_t>(reinterpret_cast<char*>(static_cast<Base*>(&object))
                                - static_cast<char*>(object.getThis()));
}

// For classes derived from CSSRule. It is what lets ids 158 to 162, bound to CSSRule members, work
// on a handle to a derived rule, for instance reading the text of a style rule.
template <class Rule>
void setRuleBaseOffset(int classId, Rule& rule)
{
    SOMSetClassBaseOffset(classId, 0, baseOffsetIn<CSSRule>(rule));
}

// The base offsets of the rule classes and the CSS style sheet, taken from
// objects of the classes themselves.
void setBaseOffsets()
{
    // One empty string serves as every text argument below; the contents of the sample objects do
    // not matter, only their layout.
    const XPString none;
    // The samples are locals that live until the function returns and are never handed to a
    // script. One per class is enough as long as every object of that class has the same distance
    // between getThis() and its base part. The number beside each is the class id and must match
    // the class of the sample, or calls through the base would use another class's offset.
    CSSStyleRule styleRule(nullptr, nullptr, none, nullptr, nullptr);
    setRuleBaseOffset(33, styleRule);
    CSSMediaRule mediaRule(nullptr, nullptr, none, nullptr, nullptr);
    setRuleBaseOffset(34, mediaRule);
    CSSFontFaceRule fontFaceRule(nullptr, none, nullptr, nullptr);
    setRuleBaseOffset(35, fontFaceRule);
    CSSPageRule pageRule(none, nullptr, none, nullptr, nullptr);
    setRuleBaseOffset(36, pageRule);
    CSSImportRule importRule(none, nullptr, none, nullptr, nullptr);
    setRuleBaseOffset(37, importRule);
    CSSCharsetRule charsetRule(none, none, nullptr, nullptr);
    setRuleBaseOffset(38, charsetRule);
    // This class has no rows of its own in the table, so the rows of CSSRule are the ones that
    // serve it, and they depend on this offset.
    CSSUnknownRule unknownRule(none, nullptr, nullptr);
    setRuleBaseOffset(39, unknownRule);
    // A style sheet derives from StyleSheet, not CSSRule, so its offset is set directly instead of
    // through the rule helper. Ids 138 to 145 rely on it when they are called on a CSS style
    // sheet.
    CSSStyleSheet sheet(false, nullptr, nullptr, nullptr, none, none, nullptr, nullptr);
    SOMSetClassBaseOffset(44, 0, baseOffsetIn<StyleSheet>(sheet));
}

// Its initializer performs the installation at load. Statics of one source file are initialized in
// the order of their definition, so this must stay below g_bindings; placed above, it could
// register a table that is not filled yet.
const size_t g_refusedAtLoad = StyleInstallBindings();

} // namespace

// Installs the exception support, the base offsets and the factories before the bindings, so that
// everything a bound call may need is in place when the methods become reachable.
size_t StyleInstallBindings()
{
    SVGException::install();
    setBaseOffsets();
    // Only these three classes get a factory here, which allows an instance to be made from the
    // class id alone. Sheets, rules and declarations are instead reached through other objects,
    // such as a document's sheet list.
    SOMSetClassFactory(SVGScriptableRect::kClassId, &SOMDefaultFactory<SVGScriptableRect>);
    SOMSetClassFactory(SVGScriptablePoint::kClassId, &SOMDefaultFactory<SVGScriptablePoint>);
    SOMSetClassFactory(SVGScriptableMatrix::kClassId, &SOMDefaultFactory<SVGScriptableMatrix>);
    // The row count is computed from the array, so a row added to the table is registered without
    // further change. The number of refused rows goes straight back to the caller; a signature
    // that no longer fits its row shows up here at run time, not when compiling.
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
