// The other documents that one document's references point into
// ("other.svg#id": a use element's content, a paint server, a filter, a
// clip path, a mask, a marker). Each URL is fetched once through the
// document's host and parsed once, whatever refers to it, and the parsed
// document lives as long as the referring one. What a reference names
// is found once its document is in: until then, and when the fetch
// failed or was refused, the reference names nothing. A document that
// arrives after its first look-up has the referring document laid out and
// drawn again.
//
// Hostile references cannot loop or grow without end: a reference back
// into a document the chain of references came through (a.svg uses
// b.svg#x which uses a.svg#y) names nothing, chains of documents stop at
// kMostDepth, and the documents loaded for one top-level document, at
// every depth, number at most kMostDocuments and are parsed from at most
// kMostBytes together (a document past them is not parsed). A document that arrives but is no SVG document is one status
// line.
#ifndef SVG_EXTERNAL_DOCUMENTS_H
#define SVG_EXTERNAL_DOCUMENTS_H

#include <cstddef>
#include <memory>
#include <vector>

#include "XPString.h"

class SVGDocument;
class XPElement;

class SVGExternalDocuments {
public:
    static constexpr size_t kMostDepth = 4;
    static constexpr int kMostDocuments = 32;
    static constexpr size_t kMostBytes = size_t(32) << 20;

    explicit SVGExternalDocuments(SVGDocument& owner);
    SVGExternalDocuments(const SVGExternalDocuments&) = delete;
    SVGExternalDocuments& operator=(const SVGExternalDocuments&) = delete;
    // Fetches still running are cancelled and the loaded documents deleted:
    // the referring document's elements must be gone first.
    ~SVGExternalDocuments();

    // The element a URL with a document part names ("b.svg#id", resolved
    // against the owner's URL); the owner's own URL looks in the owner.
    // Null for a URL without an id, and while, or because, its document is
    // not there. The first look-up of a document starts its fetch, which
    // may end before this returns.
    XPElement* getElementByURL(const XPString& url);

private:
    class Entry;
    friend class Entry;

    void arrived(Entry& entry, const XPString& text, bool ok);
    Entry* startLoad(const XPString& documentURL);
    // One status line, at the priority of content left out, for a document
    // that arrived but cannot be used.
    void reportUnusable(const XPString& url);

    SVGDocument& m_owner;
    std::vector<std::unique_ptr<Entry>> m_entries;
    // The URLs of the documents this one was loaded for, outermost first.
    std::vector<XPString> m_outer;
    // What has been loaded for the outermost document and every one below
    // it.
    struct Loaded {
        int documents = 0;
        size_t bytes = 0;
    };
    std::shared_ptr<Loaded> m_loaded;
    // How many fetches are being started (see SVGImportedSheets).
    int m_starting = 0;
};

#endif // SVG_EXTERNAL_DOCUMENTS_H
