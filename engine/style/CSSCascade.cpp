/*
 * Collects the declaration blocks that apply to an element, then decides property by property
 * which declaration wins. appendSelectingDeclarations fills a list of containers, each pairing a
 * block with its specificity and origin, by walking sheets, imports and @media rules recursively.
 * cascadeDeclaration has to see the containers in list order, because a later declaration replaces
 * an earlier one that ranks the same. One CSSCascadeMedium travels through the whole walk, so the
 * medium is found at most once.
 */
#include "CSSCascade.h"

#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSStyleDeclaration.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"

namespace {
// Imported sheets could import each other; nesting stops here.
const int kMaxSheetDepth = 32;
// A style attribute outweighs any selector of fewer than 256 id conditions.
const unsigned long kStyleAttributeSpecificity = 65536;
} // namespace

bool CSSCascade::sheetTakesPart(const StyleSheet* sheet, const XPString& mediaType)
{
    CSSCascadeMedium medium(mediaType);
    return sheetTakesPart(sheet, medium);
}

bool CSSCascade::sheetTakesPart(const StyleSheet* sheet, CSSCascadeMedium& medium)
{
    if (sheet == nullptr || sheet->getDisabled())
        return false;
    const MediaList* media = sheet->peekMedia();
    // The order of the tests keeps the medium lazy: get() runs only for a sheet that really lists
    // media.
    return media == nullptr || media->getLength() == 0 || media->containsMediumOrAll(medium.get());
}

void CSSCascade::appendSelectingDeclarations(CSSStyleDeclarationContainerList& list,
                                             const XPElement* element,
                                             CSSStyleDeclaration* styleAttribute,
                                             CSSStyleDeclaration* presentation,
                                             const StyleSheetList* documentSheets,
                                             StyleSheet* userSheet, const XPString& mediaType)
{
    CSSCascadeMedium medium(mediaType);
    appendSelectingDeclarations(list, element, styleAttribute, presentation, documentSheets,
                                userSheet, medium);
}

void CSSCascade::appendSelectingDeclarations(CSSStyleDeclarationContainerList& list,
                                             const XPElement* element,
                                             CSSStyleDeclaration* styleAttribute,
                                             CSSStyleDeclaration* presentation,
                                             const StyleSheetList* documentSheets,
                                             StyleSheet* userSheet, CSSCascadeMedium& medium)
{
    // Comes first, with specificity 0, so that even a rule with the selector "*", also of
    // specificity 0, replaces it by being later.
    if (presentation != nullptr)
        list.append(new CSSStyleDeclarationContainer(
            presentation, 0, CSSStyleDeclarationContainer::kDocumentOrigin));
    for (unsigned long i = 0; documentSheets != nullptr && i < documentSheets->getLength(); ++i)
        appendSheetDeclarations(list, documentSheets->item(i), element,
                                CSSStyleDeclarationContainer::kDocumentOrigin, medium, 0);
    // Follows the document sheets, but its place in the list counts only where weight and
    // specificity are equal; the origin enters through the weight.
    appendSheetDeclarations(list, userSheet, element, CSSStyleDeclarationContainer::kUserOrigin,
                            medium, 0);
    if (styleAttribute != nullptr)
        list.append(new CSSStyleDeclarationContainer(
            styleAttribute, kStyleAttributeSpecificity,
            CSSStyleDeclarationContainer::kDocumentOrigin));
}

void CSSCascade::appendSheetDeclarations(CSSStyleDeclarationContainerList& list,
                                         StyleSheet* sheet, const XPElement* element,
                                         CSSStyleDeclarationContainer::OriginType origin,
                                         const XPString& mediaType)
{
    CSSCascadeMedium medium(mediaType);
    appendSheetDeclarations(list, sheet, element, origin, medium, 0);
}

void CSSCascade::appendSheetDeclarations(CSSStyleDeclarationContainerList& list,
                                         StyleSheet* sheet, const XPElement* element,
                                         CSSStyleDeclarationContainer::OriginType origin,
                                         CSSCascadeMedium& medium, int depth)
{
    // The cast also yields null for a null sheet, so a missing user sheet, an empty list item or
    // an import without a sheet needs no test of its own.
    const CSSStyleSheet* cssSheet = dynamic_cast<const CSSStyleSheet*>(sheet);
    // Depths 0 to 32 are walked and 33 is cut off, which ends the recursion when two sheets import
    // each other.
    if (cssSheet == nullptr || depth > kMaxSheetDepth || !sheetTakesPart(cssSheet, medium))
        return;
    appendRuleListDeclarations(list, cssSheet->getCSSRules(), element, origin, medium, depth);
}

void CSSCascade::appendRuleListDeclarations(CSSStyleDeclarationContainerList& list,
                                            const CSSRuleList* rules, const XPElement* element,
                                            CSSStyleDeclarationContainer::OriginType origin,
                                            CSSCascadeMedium& medium, int depth)
{
    // The depth is tested here as well because nested @media rules recurse straight into this
    // method without passing through a sheet.
    if (rules == nullptr || depth > kMaxSheetDepth)
        return;
    // Rules are visited in source order, which later settles ties between equal specificities.
    for (unsigned long i = 0; i < rules->getLength(); ++i) {
        const CSSRule* rule = rules->item(i);
        if (rule == nullptr)
            continue;
        switch (rule->getType()) {
        case CSSRule::STYLE_RULE: {
            const CSSStyleRule* styleRule = static_cast<const CSSStyleRule*>(rule);
            unsigned long specificity = 0;
            // The null test comes first, so no selector is matched for a rule without a block.
            // elementIsSubject supplies the specificity that is stored with the block.
            if (styleRule->getStyle() != nullptr &&
                styleRule->elementIsSubject(element, &specificity))
                list.append(
                    new CSSStyleDeclarationContainer(styleRule->getStyle(), specificity, origin));
            break;
        }
        case CSSRule::IMPORT_RULE:
            // The imported blocks enter the list at the place of the import rule, so rules after
            // it win ties against them. The imported sheet must itself pass the tests for disabled
            // sheets and media.
            appendSheetDeclarations(list, static_cast<const CSSImportRule*>(rule)->getStyleSheet(),
                                    element, origin, medium, depth + 1);
            break;
        case CSSRule::MEDIA_RULE: {
            const CSSMediaRule* mediaRule = static_cast<const CSSMediaRule*>(rule);
            // A rule for another medium is skipped with everything nested in it. This is the other
            // place where the medium may first be looked up.
            if (mediaRule->AppliesToMedia(medium.get()))
                appendRuleListDeclarations(list, mediaRule->getCSSRules(), element, origin,
                                           medium, depth + 1);
            break;
        }
        // Other kinds of rule add nothing to the list.
        default:
            break;
        }
    }
}

void CSSCascade::cascadeDeclaration(CSSExtendedPropertyDeclarationList& result,
                                    const CSSStyleDeclarationContainer& container,
                                    CSSPropertyDeclaration* declaration)
{
    // The -1 marks that the caller knows no id for the property.
    cascadeDeclaration(result, container, declaration, -1);
}

void CSSCascade::cascadeDeclaration(CSSExtendedPropertyDeclarationList& result,
                                    const CSSStyleDeclarationContainer& container,
                                    CSSPropertyDeclaration* declaration, long propertyId)
{
    if (declaration == nullptr)
        return;
    const unsigned short origin = static_cast<unsigned short>(container.getOrigin());
    // The result holds one entry per property, found by the declaration's property; the first
    // declaration of a property enters without any comparison.
    CSSExtendedPropertyDeclaration* entry = result.item(declaration->getProperty());
    if (entry == nullptr) {
        result.append(new CSSExtendedPropertyDeclaration(declaration, container.getSpecificity(),
                                                         origin, propertyId));
        return;
    }
    // Origin and priority are combined into one weight, which is compared before specificity: a
    // declaration of greater weight wins even against a more specific selector.
    const unsigned long newWeight =
        CSSStyleDeclarationContainer::WeightCalculationFromOriginAndPriority(
            origin, declaration->getPriority());
    const unsigned long oldWeight =
        CSSStyleDeclarationContainer::WeightCalculationFromOriginAndPriority(
            entry->getOrigin(), entry->getDeclaration()->getPriority());
    // The >= lets the later of two equals win. At equal weight, an entry of specificity 256
    // withstands a new declaration of 1 but gives way to another of 256.
    if (newWeight > oldWeight ||
        (newWeight == oldWeight && container.getSpecificity() >= entry->getSpecificity()))
        entry->reset(declaration, container.getSpecificity(), origin);
}
