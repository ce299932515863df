#include "SVGImportedSheets.h"

#include <algorithm>

#include "CSSRuleList.h"
#include "CSSRules.h"
#include "MediaList.h"
#include "SVGDocument.h"
#include "SVGURLResolution.h"
#include "StringContentRecipient.h"
#include "StyleSheet.h"
#include "URLTextDownload.h"

// One import rule's fetch. Loads are kept, finished or not, until their
// joined sheet leaves or the document goes: a fetch that ends inside its
// own start must not find its download gone when the start returns.
class SVGImportedSheets::Load : public StringContentRecipient {
public:
    Load(SVGImportedSheets& owner, CSSImportRule* rule, StyleSheet* joined, const XPString& url,
         std::vector<XPString> chain)
        : m_owner(owner), rule(rule), joined(joined), url(url), chain(std::move(chain))
    {
    }

    void transferComplete(const XPString& text, const XPString&, const XPString&, bool ok) override
    {
        m_owner.arrived(*this, text, ok);
    }

private:
    SVGImportedSheets& m_owner;

public:
    CSSImportRule* rule;
    StyleSheet* joined;
    const XPString url;
    // The URLs of the imports this one lies inside, and its own.
    const std::vector<XPString> chain;
    URLTextDownload download;
};

SVGImportedSheets::SVGImportedSheets(SVGDocument& document) : m_document(document) {}

SVGImportedSheets::~SVGImportedSheets()
{
    for (const auto& load : m_loads)
        load->download.cancel();
}

void SVGImportedSheets::loadImportsOf(StyleSheet* sheet)
{
    auto* cssSheet = dynamic_cast<CSSStyleSheet*>(sheet);
    if (!cssSheet || !m_document.getSVGContext())
        return;
    // A sheet loaded from a URL is the first link of its imports' chain.
    const XPString href = cssSheet->getHRef();
    const XPString url = href.empty() ? href : m_document.makeAbsoluteURL(href);
    loadImportsOf(*cssSheet, sheet, url, url.empty() ? std::vector<XPString>() : std::vector<XPString>{url});
}

void SVGImportedSheets::forget(StyleSheet* sheet)
{
    for (const auto& load : m_loads) {
        if (load->joined == sheet)
            load->download.cancel();
    }
    m_loads.erase(std::remove_if(m_loads.begin(), m_loads.end(),
                                 [&](const std::unique_ptr<Load>& load) {
                                     return load->joined == sheet && !load->download.isRunning();
                                 }),
                  m_loads.end());
}

void SVGImportedSheets::loadImportsOf(CSSStyleSheet& sheet, StyleSheet* joined, const XPString& base,
                                      const std::vector<XPString>& chain)
{
    CSSRuleList* rules = sheet.getCSSRules();
    if (!rules || chain.size() >= kMostDepth || !m_document.getSVGContext())
        return;
    for (unsigned long i = 0; i < rules->getLength(); ++i) {
        auto* rule = dynamic_cast<CSSImportRule*>(rules->item(i));
        if (!rule || rule->getStyleSheet() || rule->getHRef().empty())
            continue;
        if (loadsFor(joined) >= kMostLoads)
            return;
        // A sheet of the document's own refers as the document does; a
        // loaded one relative to itself.
        const XPString url = base.empty() ? m_document.makeAbsoluteURL(rule->getHRef())
                                          : resolveURLAgainst(base, rule->getHRef());
        if (std::find(chain.begin(), chain.end(), url) != chain.end())
            continue;
        std::vector<XPString> inner = chain;
        inner.push_back(url);
        m_loads.push_back(std::make_unique<Load>(*this, rule, joined, url, std::move(inner)));
        Load& load = *m_loads.back();
        ++m_starting;
        load.download.start(m_document, url, &load);
        --m_starting;
    }
}

size_t SVGImportedSheets::loadsFor(const StyleSheet* joined) const
{
    return size_t(std::count_if(m_loads.begin(), m_loads.end(),
                                [&](const std::unique_ptr<Load>& load) { return load->joined == joined; }));
}

bool SVGImportedSheets::holdsRule(const CSSStyleSheet* sheet, const CSSImportRule* rule, size_t depth)
{
    CSSRuleList* rules = sheet ? sheet->getCSSRules() : nullptr;
    if (!rules || depth > kMostDepth)
        return false;
    for (unsigned long i = 0; i < rules->getLength(); ++i) {
        const auto* import = dynamic_cast<const CSSImportRule*>(rules->item(i));
        if (import && (import == rule || holdsRule(import->getStyleSheet(), rule, depth + 1)))
            return true;
    }
    return false;
}

void SVGImportedSheets::arrived(Load& load, const XPString& text, bool ok)
{
    // A script may have deleted the rule meanwhile: only a rule still in
    // the joined sheet is trusted.
    if (!ok || !m_document.containsStyleSheet(load.joined)
        || !holdsRule(dynamic_cast<CSSStyleSheet*>(load.joined), load.rule, 0))
        return;
    StyleSheet* parsed = m_document.createStyleSheetFromString(text);
    auto* sheet = dynamic_cast<CSSStyleSheet*>(parsed);
    if (!sheet) {
        delete parsed;
        return;
    }
    // "@import url(x) print" applies x only where print does.
    if (MediaList* media = load.rule->getMedia()) {
        if (media->getLength() > 0)
            sheet->getMedia()->setMediaText(media->getMediaText());
    }
    sheet->setHRef(load.url);
    load.rule->setStyleSheet(sheet);
    loadImportsOf(*sheet, load.joined, load.url, load.chain);
    if (m_starting == 0)
        m_document.recascadeEntireDocument();
}
