// A request for the view's document as a file in the host's cache, and
// what is done with the file once it has arrived: the base of the save
// and view-source receivers.
//
// `start` asks the view for the document URL. A request answered at once
// is over when start returns; one still running owns itself, waits in
// the view's list and deletes itself when the file arrives. A view that
// ends first aborts it and leaves it without a view: the file is then
// only given up.
#ifndef SVG_DOCUMENT_FILE_REQUEST_H
#define SVG_DOCUMENT_FILE_REQUEST_H

#include "CacheEntryReceiver.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGScriptableRenderer;

class SVGDocumentFileRequest : public CacheEntryReceiver, public XPAllocated {
public:
    SVGDocumentFileRequest(const SVGDocumentFileRequest&) = delete;
    SVGDocumentFileRequest& operator=(const SVGDocumentFileRequest&) = delete;

    // Runs the request; it is the request's from here on.
    static void start(SVGDocumentFileRequest* request);

    // The cache entry arrived (or the transfer ended without it).
    void onData(URLConnection* connection, CacheEntry* entry) override;

    // The view ends: the transfer is aborted and nothing more is done with
    // the view.
    void viewGone();

protected:
    explicit SVGDocumentFileRequest(SVGScriptableRenderer* view) : m_view(view) {}

    // What is done with the arrived file (its path), with the view still
    // there.
    virtual void useFile(SVGScriptableRenderer* view, const XPString& path) = 0;

private:
    SVGScriptableRenderer* m_view;
    URLConnection* m_connection = nullptr;
    bool m_ownsItself = false;
};

#endif // SVG_DOCUMENT_FILE_REQUEST_H
