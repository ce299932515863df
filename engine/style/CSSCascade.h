// How the cascade collects the declaration blocks that apply to an element
// and keeps, per property, the declaration of highest weight. The SVG
// element base runs it; shorthand expansion is the element's business.
#ifndef CSS_CASCADE_H
#define CSS_CASCADE_H

#include "CSSCascadeRecords.h"
#include "XPString.h"

class CSSPropertyDeclaration;
class CSSRuleList;
class CSSStyleDeclaration;
class StyleSheet;
class StyleSheetList;
class XPElement;

// The medium a cascade selects sheets and @media rules by. Finding it may
// cost (a host makes a new string each time it is asked) and most sheets
// never depend on it, so it is found when a sheet or rule first needs it,
// and then once for the whole cascade.
class CSSCascadeMedium {
public:
    explicit CSSCascadeMedium(const XPString& medium) : m_medium(medium), m_found(true) {}
    CSSCascadeMedium(const CSSCascadeMedium&) = delete;
    CSSCascadeMedium& operator=(const CSSCascadeMedium&) = delete;
    virtual ~CSSCascadeMedium() = default;

    const XPString& get()
    {
        if (!m_found) {
            m_medium = find();
            m_found = true;
        }
        return m_medium;
    }

protected:
    CSSCascadeMedium() = default;
    // Called at most once, on first need, when no medium was given.
    virtual XPString find() { return XPString(); }

private:
    XPString m_medium;
    bool m_found = false;
};

class CSSCascade {
public:
    // A sheet takes part unless it is disabled or none of its media is the
    // host's media type or "all"; a sheet without media applies everywhere.
    static bool sheetTakesPart(const StyleSheet* sheet, const XPString& mediaType);

    // Appends, in cascade order: the presentation-attribute block
    // (specificity 0), the matching rules of each document sheet, those of
    // the user sheet (user origin), and the style-attribute block
    // (specificity 65536). Any argument may be null.
    static void appendSelectingDeclarations(CSSStyleDeclarationContainerList& list,
                                            const XPElement* element,
                                            CSSStyleDeclaration* styleAttribute,
                                            CSSStyleDeclaration* presentation,
                                            const StyleSheetList* documentSheets,
                                            StyleSheet* userSheet, const XPString& mediaType);
    // The same, finding the medium only should a sheet or rule depend on it.
    static void appendSelectingDeclarations(CSSStyleDeclarationContainerList& list,
                                            const XPElement* element,
                                            CSSStyleDeclaration* styleAttribute,
                                            CSSStyleDeclaration* presentation,
                                            const StyleSheetList* documentSheets,
                                            StyleSheet* userSheet, CSSCascadeMedium& medium);

    // The blocks of the sheet's rules that select the element.
    static void appendSheetDeclarations(CSSStyleDeclarationContainerList& list,
                                        StyleSheet* sheet, const XPElement* element,
                                        CSSStyleDeclarationContainer::OriginType origin,
                                        const XPString& mediaType);

    // Enters the declaration under its property unless an entry of higher
    // weight, or of equal weight and higher specificity, is there already:
    // among equals the later declaration wins.
    static void cascadeDeclaration(CSSExtendedPropertyDeclarationList& result,
                                   const CSSStyleDeclarationContainer& container,
                                   CSSPropertyDeclaration* declaration);
    // As above; an entry the declaration makes keeps propertyId, the id
    // the caller knows the property by (-1 for none), so that whoever
    // stores the winners needs no second look-up of the name.
    static void cascadeDeclaration(CSSExtendedPropertyDeclarationList& result,
                                   const CSSStyleDeclarationContainer& container,
                                   CSSPropertyDeclaration* declaration, long propertyId);

private:
    static bool sheetTakesPart(const StyleSheet* sheet, CSSCascadeMedium& medium);
    static void appendRuleListDeclarations(CSSStyleDeclarationContainerList& list,
                                           const CSSRuleList* rules, const XPElement* element,
                                           CSSStyleDeclarationContainer::OriginType origin,
                                           CSSCascadeMedium& medium, int depth);
    static void appendSheetDeclarations(CSSStyleDeclarationContainerList& list,
                                        StyleSheet* sheet, const XPElement* element,
                                        CSSStyleDeclarationContainer::OriginType origin,
                                        CSSCascadeMedium& medium, int depth);
};

#endif // CSS_CASCADE_H
