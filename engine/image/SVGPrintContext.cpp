/*
 * Stands in as a document's host for the length of one print and answers what the document asks
 * meanwhile. print puts this context in place, initialises Zyg, hands over to printInternal, then
 * frees the port and gives the document its previous context back. The tile hooks and the answers
 * share one owned port, m_port: startTiles makes it, endTiles deletes it, and the viewport origin
 * and visible rectangle are read from it, so layout and drawing need it set first. The defaults
 * come from the parent context when there is one, else from constants here.
 */
#include "SVGPrintContext.h"

#include "SVGDrawDocument.h"
#include "SVGZygPort.h"

const SVGColor SVGPrintContext::m_white(1.0f, 1.0f, 1.0f);

SVGPrintContext::SVGPrintContext(SVGDrawDocument* document, int pageWidth, int pageHeight,
                                 float horizontalResolution, float verticalResolution,
                                 const ZoomAndPanInfo& zoom, float screenResolution)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight),
      m_horizontalResolution(horizontalResolution), m_verticalResolution(verticalResolution),
      m_screenResolution(screenResolution), m_document(document), m_zoom(zoom)
{
}

SVGPrintContext::~SVGPrintContext()
{
    destroyZygPort();
}

void SVGPrintContext::print(bool flag)
{
    if (!m_document)
        return;
    SVGContext* previous = m_document->getSVGContext();
    // A document that already has this context is neither switched nor restored, and
    // m_previousContext stays null.
    const bool attach = previous != this;
    if (attach) {
        m_previousContext = previous;
        m_document->setSVGContext(this, true);
    }
    if (SVGZygPortStatics::InitZygAndFontane()) {
        try {
            printInternal(flag);
        } catch (const std::bad_alloc&) {
            // The print stops where memory ran out; the document goes
            // back to its host as it was.
        }
        // Memory may run out while a layout, pre-pass or tile port is in m_port, so it is deleted
        // here, before Zyg is shut down.
        destroyZygPort();
        SVGZygPortStatics::CleanupZygAndFontane();
    }
    if (attach) {
        m_document->setSVGContext(previous, false);
        m_previousContext = nullptr;
    }
}

bool SVGPrintContext::getClipBox(int*, int*, int*, int*)
{
    return false;
}

bool SVGPrintContext::startTiles(int tileWidth, int tileHeight)
{
    return createZygPort(0, 0, tileWidth, tileHeight);
}

// The tile loop calls this form. The area size is dropped here, so a subclass that needs only the
// tile size can override the two-argument form.
bool SVGPrintContext::startTiles(int tileWidth, int tileHeight, int, int)
{
    return startTiles(tileWidth, tileHeight);
}

bool SVGPrintContext::sendTileToPrinter(int, int, int, int)
{
    return true;
}

void SVGPrintContext::endTiles()
{
    destroyZygPort();
}

bool SVGPrintContext::createZygPort(int left, int top, int right, int bottom)
{
    destroyZygPort();
    // The graphics manager's rectangles are 16-bit.
    const auto fits = [](int value) { return value >= -32768 && value <= 32767; };
    // Refused before the casts below: an edge at 40000 would wrap to -25536 as a short. Empty or
    // inverted rectangles fail too, with the old port already gone.
    if (!fits(left) || !fits(top) || !fits(right) || !fits(bottom) || right <= left
        || bottom <= top)
        return false;
    // Red first, so that the pixels are what the image record says they are.
    m_port = SVGZygPort::newOrNull(short(left), short(top), short(right), short(bottom),
                                   getBackground() == nullptr, SVGPort::kPortTypeColorRedFirst,
                                   false, m_aaGamma);
    // A port without usable pixels is dropped, so a non-null m_port after this call has an image
    // to draw into.
    if (m_port && (!m_port->IsValid() || !m_port->getImageRecord()->baseAddress))
        destroyZygPort();
    return m_port != nullptr;
}

void SVGPrintContext::adoptPort(SVGZygPort* port)
{
    // The old port goes first, so the port passed in must not be the one already held.
    destroyZygPort();
    m_port = port;
}

void SVGPrintContext::destroyZygPort()
{
    delete m_port;
    // Cleared so that endTiles, print and the destructor can each call this without deleting
    // twice.
    m_port = nullptr;
}

// --- Answers to the document --------------------------------------------------

XPString SVGPrintContext::getDefaultFontFamily() const
{
    return m_parent ? m_parent->getDefaultFontFamily() : XPString("ArialMT");
}

float SVGPrintContext::getDefaultFontSize() const
{
    return m_parent ? m_parent->getDefaultFontSize() : 12;
}

bool SVGPrintContext::getDefaultShapeAntiAlias() const
{
    return m_parent ? m_parent->getDefaultShapeAntiAlias() : true;
}

bool SVGPrintContext::getDefaultTextAntiAlias() const
{
    return m_parent ? m_parent->getDefaultTextAntiAlias() : true;
}

bool SVGPrintContext::getDefaultImageAntiAlias() const
{
    return m_parent ? m_parent->getDefaultImageAntiAlias() : true;
}

float SVGPrintContext::getDefaultGreekTextSize() const
{
    return m_parent ? m_parent->getDefaultGreekTextSize() : 4;
}

void* SVGPrintContext::getFontContext()
{
    // Fonts found during the print stay in the document's font manager
    // after it, so they come from a font context that outlives the print:
    // the parent's, else that of the host the document came from.
    if (m_parent)
        return m_parent->getFontContext();
    return m_previousContext ? m_previousContext->getFontContext() : nullptr;
}

SVGInt16Point SVGPrintContext::getViewportOrigin() const
{
    return m_port ? m_port->getOrigin() : SVGInt16Point();
}

SVGInt16Rect SVGPrintContext::getVisibleRect(float)
{
    return m_port ? m_port->getClipRect() : SVGInt16Rect(0, 0, 0, 0);
}

XPString SVGPrintContext::getAbsoluteURL(const XPString& url) const
{
    return m_parent ? m_parent->getAbsoluteURL(url) : url;
}

SVGDocument* SVGPrintContext::getDocument()
{
    return m_document;
}

URLConnection* SVGPrintContext::getData(const XPString& url, URLReceiver* receiver)
{
    return m_parent ? m_parent->getData(url, receiver) : nullptr;
}
