/*
 * Keeps the style sheet named by a stylesheet instruction in step with the instruction's data and
 * its place in the document. Insertion and a change of data both lead to loadStyleSheet, which
 * either takes the text from the URL manager or starts a download that reports to
 * transferComplete. On success both ways hand the new sheet to replaceStyleSheet, so that one
 * sheet at most is held and the old one leaves the document's list before it is deleted. The
 * pseudo-attributes have to be computed again after each change of the data, since the getters
 * read them.
 */
#include "SVGXMLStyleSheetPIImpl.h"

#include "ExternalURLType.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDocumentAtoms.h"
#include "SVGURLManager.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "URLHolder.h"
#include "XPAtom.h"

SVGXMLStyleSheetPIImpl::SVGXMLStyleSheetPIImpl(XPDocument* document, const XPString& target,
                                               const XPString& data)
    : XPProcessingInstruction(document, target, data)
{
    computePseudoAttributeValues();
}

// The sheet is left out of the initialisers on purpose: two instructions holding the same one
// would both delete it.
SVGXMLStyleSheetPIImpl::SVGXMLStyleSheetPIImpl(const SVGXMLStyleSheetPIImpl& other)
    : XPProcessingInstruction(other)
    , Changeable(other)
    , StringContentRecipient(other)
{
    computePseudoAttributeValues();
}

SVGXMLStyleSheetPIImpl::~SVGXMLStyleSheetPIImpl()
{
    // The download was given this object as its recipient, so it has to stop before the object
    // goes.
    m_download.cancel();
    SVGDocument* document = getSVGOwnerDocument();
    // The sheet may have left the list already, on removal from the document, so membership is
    // checked first.
    if (document && m_sheet && document->getStyleSheets()->containsStyleSheet(m_sheet))
        document->removeStyleSheet(m_sheet, true);
    delete m_sheet;
}

SVGDocument* SVGXMLStyleSheetPIImpl::getSVGOwnerDocument() const
{
    // Null without an owner document and also when the owner is a plain XPDocument, so callers
    // test the result.
    return dynamic_cast<SVGDocument*>(getXPOwnerDocument());
}

bool SVGXMLStyleSheetPIImpl::isXMLStyleSheetPI() const
{
    XPDocument* document = getXPOwnerDocument();
    if (!document || getXPParentNode() != document
        || getTarget().compare(XPAtom::atom(kAtomXMLStyleSheet)) != 0)
        return false;
    // The walk starts at this node, which is not an element itself; comments and other
    // instructions before it do no harm.
    for (const XPNode* node = this; node; node = node->getXPPreviousSibling()) {
        if (node->getXPNodeType() == ELEMENT_NODE)
            return false;
    }
    return true;
}

XPString SVGXMLStyleSheetPIImpl::getHRef() const
{
    return findPseudoAttributeValue(XPString("href"));
}

XPString SVGXMLStyleSheetPIImpl::getType() const
{
    return findPseudoAttributeValue(XPString("type"));
}

XPString SVGXMLStyleSheetPIImpl::getTitle() const
{
    return findPseudoAttributeValue(XPString("title"));
}

XPString SVGXMLStyleSheetPIImpl::getMedia() const
{
    return findPseudoAttributeValue(XPString("media"));
}

XPString SVGXMLStyleSheetPIImpl::getCharset() const
{
    return findPseudoAttributeValue(XPString("charset"));
}

bool SVGXMLStyleSheetPIImpl::isAlternate() const
{
    return findPseudoAttributeValue(XPString("alternate")).compare("yes") == 0;
}

void SVGXMLStyleSheetPIImpl::OnInsertionInDocument()
{
    XPProcessingInstruction::OnInsertionInDocument();
    // The test reads the parent and the earlier siblings, so it means something only once the node
    // is in place.
    if (isXMLStyleSheetPI()) {
        computePseudoAttributeValues();
        loadStyleSheet();
    }
}

void SVGXMLStyleSheetPIImpl::OnRemovalFromDocument()
{
    m_download.cancel();
    // Asked before the base class is told, because the test needs the document still to be the
    // parent.
    if (isXMLStyleSheetPI()) {
        SVGDocument* document = getSVGOwnerDocument();
        unloadStyleSheet(!document || document->isBeingDestructed());
    }
    XPProcessingInstruction::OnRemovalFromDocument();
}

void SVGXMLStyleSheetPIImpl::setData(const XPString& data)
{
    XPProcessingInstruction::setData(data);
    computePseudoAttributeValues();
    if (!isXMLStyleSheetPI())
        return;
    // A transfer for the old href must not come in later and replace the sheet of the new one.
    m_download.cancel();
    replaceStyleSheet(nullptr);
    loadStyleSheet();
    // Needed even if the new data names no sheet, because replaceStyleSheet takes the old one away
    // without a recascade.
    if (SVGDocument* document = getSVGOwnerDocument())
        document->recascadeEntireDocument();
}

void SVGXMLStyleSheetPIImpl::loadStyleSheet()
{
    const XPString href = getHRef();
    SVGDocument* document = getSVGOwnerDocument();
    SVGContext* context = document ? document->getSVGContext() : nullptr;
    // A null document gives a null context, so this test also covers each use of document below.
    if (getType().compare("text/css") != 0 || href.empty() || !context)
        return;
    if (SVGURLManager* manager = context->getSVGURLManager()) {
        document->requestExternalURL(href, kExternalURLRequiredBeforeParsing);
        if (document->externalURLIsAvailable(href)) {
            replaceStyleSheet(document->createStyleSheetFromString(
                document->getExternalURLData(href)));
            if (m_sheet) {
                m_sheet->setHRef(href);
                document->appendStyleSheet(m_sheet, true);
            }
        } else if (manager->getState(href, document) == URLHolder::kRequested) {
            // The URL manager has the host reload the document once the
            // sheet is in. A URL that failed (even inside the request) or
            // was never asked for is waited for by no one.
            document->couldNotRetrieveURL();
        }
        return;
    }
    // From here the text arrives through transferComplete.
    m_download.start(*document, href, this);
}

void SVGXMLStyleSheetPIImpl::unloadStyleSheet(bool noRecascade)
{
    SVGDocument* document = getSVGOwnerDocument();
    if (document && m_sheet)
        document->removeStyleSheet(m_sheet, noRecascade);
}

void SVGXMLStyleSheetPIImpl::replaceStyleSheet(StyleSheet* sheet)
{
    // The new sheet must not be the current one, which would be deleted while m_sheet still points
    // to it.
    StyleSheet* old = m_sheet;
    m_sheet = sheet;
    if (!old)
        return;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->removeStyleSheet(old, true);
    delete old;
}

void SVGXMLStyleSheetPIImpl::transferComplete(const XPString& text, const XPString&,
                                              const XPString&, bool ok)
{
    SVGDocument* document = getSVGOwnerDocument();
    // Checked again on arrival: an element inserted before the instruction in the meantime takes
    // it out of the prolog.
    if (ok && document && isXMLStyleSheetPI()) {
        replaceStyleSheet(document->createStyleSheetFromString(text));
        if (m_sheet) {
            m_sheet->setHRef(getHRef());
            document->appendStyleSheet(m_sheet, false);
        }
    }
}

void SVGXMLStyleSheetPIImpl::childElementChanged(const SVGInt16Rect& area)
{
    // The area is passed up unchanged; a parent that is not Changeable ends the chain.
    m_changed = true;
    if (auto* parent = dynamic_cast<Changeable*>(getXPParentNode()))
        parent->childElementChanged(area);
}
