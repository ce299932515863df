// The sheets that @import rules name, loaded for one document. When a
// sheet joins the document, each of its import rules fetches its sheet
// through the document's host (as an xml-stylesheet instruction's sheet
// is fetched where there is no URL manager); a sheet that arrives becomes
// the rule's, its own imports load in turn, and the document recascades.
// A failed or refused fetch leaves the rule without a sheet.
//
// Hostile sheets cannot make it load for ever: a sheet is not imported
// again inside its own chain of imports, chains stop at kMostDepth, and a
// joining sheet loads at most kMostLoads imports, nested ones included.
#ifndef SVG_IMPORTED_SHEETS_H
#define SVG_IMPORTED_SHEETS_H

#include <memory>
#include <vector>

#include "XPString.h"

class CSSImportRule;
class CSSStyleSheet;
class SVGDocument;
class StyleSheet;

class SVGImportedSheets {
public:
    static constexpr size_t kMostDepth = 8;
    static constexpr size_t kMostLoads = 64;

    explicit SVGImportedSheets(SVGDocument& document);
    SVGImportedSheets(const SVGImportedSheets&) = delete;
    SVGImportedSheets& operator=(const SVGImportedSheets&) = delete;
    // Fetches still running are cancelled.
    ~SVGImportedSheets();

    // The sheet has joined the document: its imports start loading,
    // relative to the sheet's own URL when it has one, else made absolute
    // as the document's own URLs are. An import that arrives before this
    // returns is in the sheet when it does; the caller recascades as it
    // would for the sheet alone.
    void loadImportsOf(StyleSheet* sheet);
    // The sheet has left the document: its imports' fetches end unheard.
    void forget(StyleSheet* sheet);

private:
    class Load;
    friend class Load;

    // Starts a load for every import rule of the sheet that has no sheet
    // yet, relative to `base` (the document's rule when empty); `chain`
    // holds the URLs of the sheets the sheet lies inside, and its own.
    void loadImportsOf(CSSStyleSheet& sheet, StyleSheet* joined, const XPString& base,
                       const std::vector<XPString>& chain);
    void arrived(Load& load, const XPString& text, bool ok);
    // Whether the rule is still one of the joined sheet's, at any depth.
    static bool holdsRule(const CSSStyleSheet* sheet, const CSSImportRule* rule, size_t depth);
    size_t loadsFor(const StyleSheet* joined) const;

    SVGDocument& m_document;
    std::vector<std::unique_ptr<Load>> m_loads;
    // How many fetches are being started: what arrives meanwhile is in
    // before the starter returns, and its caller recascades.
    int m_starting = 0;
};

#endif // SVG_IMPORTED_SHEETS_H
