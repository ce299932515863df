/*
 * Keeps a singly linked list of URLHolders, each found by its URL together with the URL of the
 * document that asked. request adds a holder at the front when none matches, and the state and
 * data queries then search that list. The document URL is read from the document's context at
 * every call, so a context that moves to another URL no longer sees its earlier holders. When a
 * transfer ends, notifyDocument turns it into a reload or a script notice for the context's
 * current document.
 */
#include "SVGURLManager.h"

#include "SVGContext.h"
#include "SVGDocument.h"
#include "URLHolder.h"

SVGURLManager::~SVGURLManager()
{
    // The head moves on before the delete, as the link to the rest lives in the holder being
    // deleted.
    while (m_holders) {
        URLHolder* holder = m_holders;
        m_holders = holder->getNext();
        delete holder;
    }
}

void SVGURLManager::clearOutURLHolders(unsigned long mask)
{
    // Stays null until a holder is kept; while it is null, a removal has to move the list head
    // instead of a link.
    URLHolder* previous = nullptr;
    URLHolder* holder = m_holders;
    while (holder) {
        // Read before the delete below, which takes the link with it.
        URLHolder* next = holder->getNext();
        if (holder->getURLTypes() & mask) {
            if (previous)
                previous->setNext(next);
            else
                m_holders = next;
            delete holder;
        } else {
            previous = holder;
        }
        holder = next;
    }
}

XPString SVGURLManager::getDocURL(const SVGDocument* document)
{
    SVGContext* context = document ? document->getSVGContext() : nullptr;
    return context ? context->getURL() : XPString();
}

void SVGURLManager::request(const XPString& url, SVGDocument* document, unsigned long type)
{
    const XPString documentURL = getDocURL(document);
    // An empty URL also stands for a null document or one without a context, so past this point
    // both can be used unchecked.
    if (documentURL.empty())
        return;
    URLHolder* holder = findURLHolder(url, documentURL);
    if (!holder) {
        // The fetch may end inside the constructor, before the holder is
        // listed or labelled: the document then finds the URL settled the
        // next time it looks.
        holder = new URLHolder(url, document->getSVGContext(), this);
        holder->setNext(m_holders);
        m_holders = holder;
    }
    // A repeated request ends up here without a fetch and only labels the holder it found.
    holder->labelWithURLType(type);
}

int SVGURLManager::getState(const XPString& url, const SVGDocument* document) const
{
    const URLHolder* holder = findURLHolder(url, getDocURL(document));
    return holder ? holder->getState() : kNotRequested;
}

bool SVGURLManager::urlHasBeenRequested(const XPString& url, const SVGDocument* document) const
{
    return findURLHolder(url, getDocURL(document)) != nullptr;
}

XPString SVGURLManager::getURLData(const XPString& url, const SVGDocument* document) const
{
    const URLHolder* holder = findURLHolder(url, getDocURL(document));
    // Bytes of a running or failed transfer are held back, so a caller never sees part of a
    // resource.
    return holder && holder->getState() == URLHolder::kAvailable ? holder->getData() : XPString();
}

bool SVGURLManager::allMatchingURLsAreAvailable(const SVGDocument* document,
                                                unsigned long mask) const
{
    // No URL is ever requested for a document without a URL: it waits for
    // nothing. A failed URL will never arrive: waiting on it would never
    // end.
    const XPString documentURL = getDocURL(document);
    if (documentURL.empty())
        return true;
    for (const URLHolder* holder = m_holders; holder; holder = holder->getNext()) {
        if ((holder->getURLTypes() & mask) && holder->getState() == URLHolder::kRequested
            && holder->isDocumentURLEqual(documentURL))
            return false;
    }
    return true;
}

void SVGURLManager::notifyDocument(URLHolder* holder)
{
    if (!holder || holder->getDocumentURL().empty() || !m_context)
        return;
    SVGDocument* document = m_context->getDocument();
    // A holder of an earlier document no longer concerns the host.
    if (!document || !holder->isDocumentURLEqual(m_context->getURL()))
        return;
    const unsigned long types = holder->getURLTypes();
    // The last test holds back the reload while another sheet is still running. After a reload the
    // script notice is skipped, even for a holder with both types.
    if ((types & kExternalURLRequiredBeforeParsing) && document->waitingForExternalStyleSheet()
        && document->allExternalURLsRequiredBeforeParsingAreAvailable()) {
        m_context->reloadDocument(SVGContext::kReloadAfterStyleSheets);
        return;
    }
    // Nothing here looks at the holder's state, so a failed script is reported just like one that
    // arrived.
    if (types & kExternalURLRequiredBeforeOnload)
        document->scriptHasArrived();
}

URLHolder* SVGURLManager::findURLHolder(const XPString& url, const XPString& documentURL) const
{
    if (documentURL.empty())
        return nullptr;
    for (URLHolder* holder = m_holders; holder; holder = holder->getNext()) {
        if (holder->isDocumentURLEqual(documentURL) && holder->isURLEqual(url))
            return holder;
    }
    return nullptr;
}
