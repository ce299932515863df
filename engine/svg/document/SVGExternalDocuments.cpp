#include "SVGExternalDocuments.h"

#include <algorithm>
#include <new>
#include <string>

#include "SVGChangeBracket.h"
#include "SVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGExternalDocumentContext.h"
#include "SVGLeftOutContent.h"
#include "SVGURLResolution.h"
#include "StringContentRecipient.h"
#include "URLTextDownload.h"

namespace {

const char kDocumentNameKey[] = "$$$documentURL=";

} // namespace

// One referenced document: its fetch, then the document and its host.
// Kept until the owner goes, so that a fetch ending inside its own start
// finds its download there when the start returns.
class SVGExternalDocuments::Entry : public StringContentRecipient {
public:
    Entry(SVGExternalDocuments& owner, const XPString& url) : m_owner(owner), url(url) {}
    ~Entry() override
    {
        download.cancel();
        // The document before the host it calls back.
        document.reset();
        context.reset();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    void transferComplete(const XPString& text, const XPString&, const XPString&, bool ok) override
    {
        m_owner.arrived(*this, text, ok);
    }

private:
    SVGExternalDocuments& m_owner;

public:
    const XPString url;
    URLTextDownload download;
    std::unique_ptr<SVGExternalDocumentContext> context;
    std::unique_ptr<SVGDrawDocument> document;
};

SVGExternalDocuments::SVGExternalDocuments(SVGDocument& owner)
    : m_owner(owner), m_loaded(std::make_shared<Loaded>())
{
}

SVGExternalDocuments::~SVGExternalDocuments() = default;

XPElement* SVGExternalDocuments::getElementByURL(const XPString& url)
{
    const std::string text = url.c_str();
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash + 1 >= text.size())
        return nullptr;
    const XPString id(text.substr(hash + 1).c_str());
    const XPString ownURL = m_owner.getURL();
    const XPString documentURL = resolveURLAgainst(ownURL, XPString(text.substr(0, hash).c_str()));
    if (documentURL == ownURL)
        return m_owner.getElementById(id);
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const std::unique_ptr<Entry>& entry) { return entry->url == documentURL; });
    Entry* entry = found != m_entries.end() ? found->get() : startLoad(documentURL);
    return entry && entry->document ? entry->document->getElementById(id) : nullptr;
}

SVGExternalDocuments::Entry* SVGExternalDocuments::startLoad(const XPString& documentURL)
{
    if (!m_owner.getSVGContext() || m_owner.isBeingDestructed() || m_outer.size() + 1 >= kMostDepth
        || m_loaded->documents >= kMostDocuments
        || std::find(m_outer.begin(), m_outer.end(), documentURL) != m_outer.end())
        return nullptr;
    ++m_loaded->documents;
    m_entries.push_back(std::make_unique<Entry>(*this, documentURL));
    Entry& entry = *m_entries.back();
    ++m_starting;
    entry.download.start(m_owner, documentURL, &entry);
    --m_starting;
    return &entry;
}

void SVGExternalDocuments::arrived(Entry& entry, const XPString& text, bool ok)
{
    // A failed fetch is the host's to tell.
    if (!ok || m_owner.isBeingDestructed())
        return;
    try {
        if (text.length() > kMostBytes - m_loaded->bytes)
            throw std::bad_alloc();
        m_loaded->bytes += text.length();
        entry.context = std::make_unique<SVGExternalDocumentContext>(m_owner.getSVGContext(), entry.url);
        auto document = std::make_unique<SVGDrawDocument>(entry.context.get());
        SVGExternalDocuments& inner = document->externalDocuments();
        inner.m_outer = m_outer;
        inner.m_outer.push_back(m_owner.getURL());
        inner.m_loaded = m_loaded;
        if (!document->createParser() || !document->parse(text.c_str(), int(text.length()), true)
            || !document->getSVGDocumentElement()) {
            reportUnusable(entry.url);
            return;
        }
        // What is drawn of it is its state at time 0, without scripts.
        document->pauseDocument(true, true, false);
        document->onAfterParse(false);
        entry.document = std::move(document);
    } catch (const std::bad_alloc&) {
        reportUnusable(entry.url);
        return;
    }
    // A look-up that found nothing is asked again: the referring elements
    // are laid out and drawn anew. One that is still starting gets its
    // answer when the start returns.
    if (m_starting == 0) {
        if (SVGElementImpl* root = m_owner.getSVGDocumentElement()) {
            const SVGChangeBracket bracket(m_owner.getSVGContext());
            root->setElementChanged(true, true);
        }
    }
}

void SVGExternalDocuments::reportUnusable(const XPString& url)
{
    SVGLeftOutContent::reportUnusable(m_owner.getSVGContext(),
                                      "$$$/Error/DocumentNotUsed=references into ^1 find nothing: it "
                                      "is no SVG document or does not fit in memory",
                                      kDocumentNameKey, url);
}
