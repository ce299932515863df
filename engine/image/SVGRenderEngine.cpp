/*
 * Takes an SVG document as blocks of bytes, then lays it out and draws it into a raster port. Data
 * goes through startData, pushData and endData in that order, and a port has to be set before
 * render. A failure puts the engine into an error state in which setters and rendering return at
 * once; purge has no such check and clears the state. Changes such as a new port, scale or origin
 * set a dirty flag, which the next render answers by resetting the document's device data before
 * it decides on a new layout.
 */
#include "SVGRenderEngine.h"

#include <climits>
#include <cmath>

#include "ChangedAreas.h"
#include "SVGComponent.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGImplementation.h"
#include "SVGZygPort.h"
#include "StyleSheet.h"
#include "XPUString.h"

namespace {

// Anomalies of a document the engine could not take.
constexpr SVGAnomalyType kParseAnomaly = 2;
// Added to the parser's error code in the anomaly.
constexpr long kParserCodeBase = 0x20000;
constexpr float kPortGamma = 1.8f;

} // namespace

// The context is made in the initialiser list because createDocument does nothing without one and
// hands it to the new document.
SVGRenderEngine::SVGRenderEngine(void* host)
    : m_background(1.0f, 1.0f, 1.0f), m_host(host),
      m_context(new SVGComponent(this, host, XPString()))
{
    setDefaults();
    createDocument();
}

SVGRenderEngine::~SVGRenderEngine()
{
    purge();
}

void SVGRenderEngine::setDefaults()
{
    if (hadError())
        return;
    m_resolution = 90;
    m_scale = 1;
    m_width = 100;
    m_height = 100;
    m_enforceSize = false;
    m_transparent = true;
    m_background = SVGColor(1.0f, 1.0f, 1.0f);
    m_defaultFont = XPString("ArialMT");
    m_origin = SVGInt16Point();
}

void SVGRenderEngine::createDocument()
{
    // A document that already exists is kept, so a second call changes nothing.
    if (hadError() || m_document || !m_context)
        return;
    m_document = SVGImplementation::createDrawDocument(m_context);
}

void SVGRenderEngine::purge()
{
    // The document keeps its context without owning it: it goes first.
    delete m_document;
    m_document = nullptr;
    delete m_context;
    m_context = nullptr;
    // The bounds belonged to the deleted document; render without arguments goes by this flag.
    m_boundsKnown = false;
    m_bounds = SVGRenderInfo();
    resetPort();
    clearError();
}

void* SVGRenderEngine::getFontContext()
{
    return !hadError() && m_context ? m_context->getFontContext() : nullptr;
}

void SVGRenderEngine::resetDevice()
{
    if (hadError() || !m_document)
        return;
    m_document->resetDevInfo();
    m_document->resetAllSprites();
}

// Passes the port's full rectangle as the changed area. Render calls this after its translation,
// so that layout and drawing share one matrix.
void SVGRenderEngine::doLayout()
{
    if (hadError() || !m_document || !m_port)
        return;
    short width = 0;
    short height = 0;
    m_port->getSize(&width, &height);
    ChangedAreas changes;
    changes.addChangedArea(SVGInt16Rect(0, 0, width, height));
    m_document->doLayout(m_port, &changes, kAnimatedValues, 3);
}

void SVGRenderEngine::setOrigin(int x, int y)
{
    if (hadError())
        return;
    const SVGInt16Point origin{int16_t(x), int16_t(y)};
    // Only a different origin sets the flag, so repeated renders at the same place do not force a
    // reset.
    if (origin.x != m_origin.x || origin.y != m_origin.y) {
        m_origin = origin;
        m_dirty = true;
    }
}

void SVGRenderEngine::markDirty()
{
    if (!hadError())
        m_dirty = true;
}

void SVGRenderEngine::setResolution(float resolution)
{
    if (hadError())
        return;
    // Unlike the origin, the resolution marks the engine dirty even when the value is the same.
    m_resolution = resolution;
    m_dirty = true;
}

float SVGRenderEngine::getResolution() const
{
    return hadError() ? 0 : m_resolution;
}

void SVGRenderEngine::setScale(float scale)
{
    if (hadError())
        return;
    m_scale = scale;
    m_dirty = true;
}

float SVGRenderEngine::getScale() const
{
    return hadError() ? 0 : m_scale;
}

void SVGRenderEngine::getSize(float* width, float* height) const
{
    const bool error = hadError();
    // Either pointer may be null when the caller wants only one side; in the error state both
    // sides read as 0.
    if (width)
        *width = error ? 0 : m_width;
    if (height)
        *height = error ? 0 : m_height;
}

void SVGRenderEngine::setSize(float width, float height)
{
    if (hadError())
        return;
    // Only stored: the background rectangle in render takes its size from the document's bounds
    // instead.
    m_width = width;
    m_height = height;
}

bool SVGRenderEngine::getEnforceSize() const
{
    return !hadError() && m_enforceSize;
}

void SVGRenderEngine::setEnforceSize(bool enforce)
{
    if (!hadError())
        m_enforceSize = enforce;
}

XPString SVGRenderEngine::getDefaultFont() const
{
    return hadError() ? XPString() : m_defaultFont;
}

void SVGRenderEngine::setDefaultFont(const XPString& family)
{
    if (!hadError())
        m_defaultFont = family;
}

bool SVGRenderEngine::getAntialiasing() const
{
    if (hadError() || !m_context)
        return false;
    // True as soon as one of the three kinds is on, whereas the setter switches them together.
    return m_context->getDefaultShapeAntiAlias() || m_context->getDefaultTextAntiAlias()
           || m_context->getDefaultImageAntiAlias();
}

void SVGRenderEngine::setAntialiasing(bool on)
{
    if (hadError() || !m_context)
        return;
    m_context->setDefaultShapeAntiAlias(on);
    m_context->setDefaultTextAntiAlias(on);
    m_context->setDefaultImageAntiAlias(on);
    m_dirty = true;
}

const SVGColor* SVGRenderEngine::getBackgroundColor() const
{
    // Null stands for a transparent background and also for the error state. Otherwise the pointer
    // leads to the engine's own member, which the caller must not delete.
    return hadError() || m_transparent ? nullptr : &m_background;
}

void SVGRenderEngine::setBackgroundColor(const SVGColor* color)
{
    if (hadError())
        return;
    // A null colour means transparent; the stored colour then goes back to white.
    m_transparent = color == nullptr;
    m_background = color ? *color : SVGColor(1.0f, 1.0f, 1.0f);
}

bool SVGRenderEngine::hasTransparentBackground() const
{
    return getBackgroundColor() == nullptr;
}

void SVGRenderEngine::setTransparentBackground()
{
    setBackgroundColor(nullptr);
}

void SVGRenderEngine::setPort(const CZygRasterPort& port)
{
    if (hadError())
        return;
    // Checked before the old port is dropped, so an invalid one leaves the current port in place.
    if (!port.isValid()) {
        fail("port must be valid");
        return;
    }
    resetPort();
    m_port = SVGZygPort::newOrNull(port, false, SVGPort::kPortTypeColor, kPortGamma);
    // The earlier layout was made for another port. If no port could be made, m_port is null and
    // render reports that.
    m_dirty = true;
}

void SVGRenderEngine::resetPort()
{
    delete m_port;
    m_port = nullptr;
}

XPString SVGRenderEngine::getDefaultStyleSheet() const
{
    return hadError() ? XPString() : m_defaultStyleSheet;
}

void SVGRenderEngine::setDefaultStyleSheet(const XPString& sheet)
{
    if (hadError())
        return;
    // The sheet is read once, in startData, so a later change would have no effect on the
    // document.
    if (m_state != kNoData) {
        fail("can't set style sheet after parsing has started");
        return;
    }
    m_defaultStyleSheet = sheet;
}

void SVGRenderEngine::startData()
{
    if (hadError())
        return;
    if (m_state != kNoData) {
        fail("already started data");
        return;
    }
    // The state moves on even without a document; the first block then fails in parseBlock.
    m_state = kReceivingData;
    if (!m_document)
        return;
    // The sheet joins the document before the parser exists, so it is in place ahead of the
    // document's own content.
    if (!m_defaultStyleSheet.empty()) {
        if (StyleSheet* sheet = m_document->createStyleSheetFromString(m_defaultStyleSheet)) {
            m_document->appendStyleSheet(sheet, true);
            sheet->setDisabled(false);
        }
    }
    m_document->createParser();
}

bool SVGRenderEngine::parseBlock(const char* bytes, int length, bool last)
{
    // A missing document counts as a failed parse, which spares the callers a check of their own.
    return m_document && m_document->parse(bytes, length, last);
}

void SVGRenderEngine::pushData(const char* bytes, unsigned length)
{
    if (hadError())
        return;
    if (m_state != kReceivingData) {
        fail("must start data first");
        return;
    }
    // An empty block is accepted without error, but only after the check that data has been
    // started.
    if (!bytes || length == 0)
        return;
    // The parser takes at most INT_MAX bytes a call.
    while (length > 0) {
        // 3000000000 bytes, for example, go as one block of 2147483647 and one of 852516353.
        const unsigned block = length > unsigned(INT_MAX) ? unsigned(INT_MAX) : length;
        if (!parseBlock(bytes, int(block), false)) {
            failParse(true);
            return;
        }
        bytes += block;
        length -= block;
    }
}

void SVGRenderEngine::endData()
{
    if (hadError())
        return;
    if (m_state != kReceivingData) {
        fail("must start data first");
        return;
    }
    m_state = kDataComplete;
    // The empty block carries no data; its last argument tells the parser that the input is
    // complete.
    if (!parseBlock("", 0, true)) {
        failParse(true);
        return;
    }
    // The document is not null here, since parseBlock would have failed without it. Input that
    // leaves no root element is a failure with no parser error behind it, hence the false.
    if (!m_document->getDrawDocumentElement()) {
        failParse(false);
        return;
    }
    m_document->setDefaultShapeAntiAliasing(m_context->getDefaultShapeAntiAlias());
    m_document->setDefaultTextAntiAliasing(m_context->getDefaultTextAntiAlias());
    m_document->setDefaultImageAntiAliasing(m_context->getDefaultImageAntiAlias());
    // Works out the bounds now, so that render can be called without arguments; a viewport with no
    // usable size makes the whole load fail.
    if (!m_boundsKnown && !computeInfo(nullptr))
        failParse(false);
}

void SVGRenderEngine::failParse(bool fromParser)
{
    // The error state is set first; the report below still gets through because it goes straight
    // to the context.
    fail("parse error");
    if (!m_context)
        return;
    long code = 0;
    long line = 0;
    long column = 0;
    XPString text;
    if (fromParser && m_document) {
        // A parser code of 4 is reported as 0x20004. When the failure is not the parser's, the
        // numbers stay 0 and the text stays empty.
        code = m_document->getErrorCode() + kParserCodeBase;
        line = m_document->getErrorLineNumber();
        column = m_document->getErrorColumnNumber();
        if (const unsigned short* message = m_document->getErrorString())
            text = XPString(XPUString(message, -1, false).utf8_str());
    }
    m_context->reportAnomaly(kParseAnomaly, code, line, column, text);
}

bool SVGRenderEngine::computeInfo(SVGRenderInfo* info)
{
    if (hadError() || !m_document)
        return false;
    // Worked out once and kept until purge. A failed attempt leaves the flag unset, so nothing
    // half-filled is handed out.
    if (!m_boundsKnown) {
        SVGRectangle viewport{0, 0, 0, 0};
        m_document->getViewportRectangle(&viewport, false, 1);
        // Not a number counts as no size at all.
        if (!(viewport.width >= 0) || !(viewport.height >= 0) || !std::isfinite(viewport.x)
            || !std::isfinite(viewport.y) || !std::isfinite(viewport.width)
            || !std::isfinite(viewport.height))
            return false;
        // Clamps first, because converting a double outside the range of int is undefined.
        const auto whole = [](double value) {
            return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : int(value);
        };
        // The corner rounds down and the size rounds up: x 0.5 with width 10.2 becomes 0 and 11.
        m_bounds.x = whole(std::floor(viewport.x));
        m_bounds.y = whole(std::floor(viewport.y));
        m_bounds.width = whole(std::ceil(viewport.width));
        m_bounds.height = whole(std::ceil(viewport.height));
        m_boundsKnown = true;
    }
    // A null info is allowed: endData calls this only to have the bounds stored.
    if (info)
        *info = m_bounds;
    return true;
}

SVGRectangle SVGRenderEngine::getViewBox()
{
    const SVGRectangle none{0, 0, 0, 0};
    if (hadError())
        return none;
    // Asking too early is an error that stays, not just an empty answer.
    if (m_state != kDataComplete) {
        fail("must receive data first");
        return none;
    }
    if (!m_document) {
        fail("unexpected null document");
        return none;
    }
    return m_document->getViewBox();
}

SVGDocument* SVGRenderEngine::getDocument()
{
    return hadError() ? nullptr : m_document;
}

void SVGRenderEngine::setClip(const SVGRectangle& clip)
{
    if (hadError())
        return;
    // Stays on for later renders until resetClip; it needs no dirty flag since render reads it
    // each time.
    m_clipOn = true;
    m_clip = clip;
}

void SVGRenderEngine::resetClip()
{
    if (hadError())
        return;
    m_clipOn = false;
    m_clip = SVGRectangle{0, 0, 0, 0};
}

void SVGRenderEngine::render()
{
    if (hadError())
        return;
    if (!m_port) {
        fail("must have port first");
        return;
    }
    if (!m_boundsKnown) {
        fail("can't render empty document");
        return;
    }
    // Starts at the bounds' corner, so a drawing that begins at x -5 is moved right by 5 to the
    // port's edge.
    render(m_bounds.x, m_bounds.y);
}

void SVGRenderEngine::render(int x, int y)
{
    if (hadError())
        return;
    if (!m_port) {
        fail("must have port first");
        return;
    }
    if (!m_document)
        return;
    setOrigin(x, y);
    // Cleared only after the reset, so further renders reuse the layout until something changes
    // again.
    if (m_dirty) {
        resetDevice();
        m_dirty = false;
    }
    // Keeps an edge within the range of short, where a plain conversion could wrap a far right
    // edge round to the left.
    const auto edge = [](double value) {
        return short(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
    };
    // Paired with GRestore at the end, so the clip and translation do not pile up over renders; a
    // return added in between would break that.
    m_port->GSave();
    if (m_clipOn) {
        // Edges are cut toward zero, the far one after the sum: x 1.5 with width 3 runs from 1 to
        // 4, as 4.5 is cut.
        const SVGInt16Rect clip(edge(std::trunc(m_clip.x)), edge(std::trunc(m_clip.y)),
                                edge(std::trunc(double(m_clip.x) + m_clip.width)),
                                edge(std::trunc(double(m_clip.y) + m_clip.height)));
        // Set before the translation, so the clip is not shifted by x and y.
        m_port->RectClip(clip.left, clip.top, clip.right, clip.bottom);
        m_port->setClipRect(clip);
    }
    if (x != 0 || y != 0)
        m_port->Translate(float(-x), float(-y));
    // Out of date (after a reset, the whole tree): laid out under the
    // matrix it is drawn with, since drawing reuses the layout's runs.
    const SVGElementImpl* root = m_document->getDrawDocumentElement();
    if (root && root->elementChanged())
        doLayout();
    if (!m_transparent) {
        m_port->Set_sRGB_Color(m_background.getRed() / 255.0f, m_background.getGreen() / 255.0f,
                               m_background.getBlue() / 255.0f);
        m_port->NewPath();
        // Filled before the document is drawn, so it lies underneath. The corner (x, y) lands on
        // the port's origin, because the translation takes off the same amounts.
        m_port->RectPath(float(x), float(y), float(x) + float(m_bounds.width),
                         float(y) + float(m_bounds.height));
        m_port->Fill();
    }
    m_document->draw(m_port, kAnimatedValues);
    m_port->GRestore();
}

int SVGRenderEngine::getAnomalyCount() const
{
    return hadError() || !m_context ? 0 : m_context->getAnomalyCount();
}

void SVGRenderEngine::getNthAnomaly(int index, SVGAnomalyType* type, long* code, long* line,
                                    long* column, XPString* text) const
{
    // In the error state, or without a context, the output arguments are not written.
    if (!hadError() && m_context)
        m_context->getNthAnomaly(index, type, code, line, column, text);
}

void SVGRenderEngine::clearAnomalies()
{
    if (!hadError() && m_context)
        m_context->clearAnomalies();
}
