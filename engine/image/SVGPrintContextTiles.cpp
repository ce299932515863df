// The tile loop of the print context: the page, its scale and printed
// area, tightening, the low-resolution pass, the tiles and progress.
//
// Device pixels of the page count from its top-left corner, or, when the
// rows run bottom to top, from its bottom-left corner upwards; a tile's
// first row in memory is then its bottom row. Each port gets the whole
// matrix from user space to its pixels, the tile's place included, so
// that every drawing operation lands in the tile; the device-origin
// transform is also handed to the port for the code that reads it.
#include "SVGPrintContext.h"

#include <algorithm>
#include <cmath>

#include "ChangedAreas.h"
#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGPrintFilterResults.h"
#include "SVGPrintPixels.h"
#include "SVGPrintTiling.h"
#include "SVGZygPort.h"

namespace {

// The largest side layout and tightening work on: device bounds are
// 16-bit.
constexpr int kMaxLayoutSide = 32766;

bool isPositive(float value)
{
    return std::isfinite(value) && value > 0;
}

bool isPercentage(const SVGLength& length)
{
    return length.unit == kSVGLengthPercentage;
}

int clampToInt(double value)
{
    // Written as a negated comparison so that NaN lands here too. Converting a double outside
    // int's range is undefined, hence the clamp, and the symmetric limits let a result be negated
    // without overflow.
    if (!(value > -2147483647.0))
        return -2147483647;
    return value < 2147483647.0 ? int(value) : 2147483647;
}

} // namespace

// The tile port marked as a print tile that records filter results, with
// the print's results current, for as long as the tile loop runs; the
// port, when it still exists, is left unmarked when the loop ends.
class SVGPrintContext::PrintFilterResultsInstalled {
public:
    PrintFilterResultsInstalled(SVGPrintContext& context, SVGPrintFilterResults& results)
        : m_context(context), m_installed(results)
    {
        if (SVGPort* port = m_context.m_port) {
            port->setFilterCacheMode(SVGPort::kFilterCacheRecord);
            port->setPrintTile(true);
        }
    }
    PrintFilterResultsInstalled(const PrintFilterResultsInstalled&) = delete;
    PrintFilterResultsInstalled& operator=(const PrintFilterResultsInstalled&) = delete;
    ~PrintFilterResultsInstalled()
    {
        // m_port is read again rather than remembered from the constructor, because endTiles runs
        // first and by default deletes the port. It is still there when an exception unwinds the
        // loop.
        if (SVGPort* port = m_context.m_port) {
            port->setFilterCacheMode(SVGPort::kFilterCacheNone);
            port->setPrintTile(false);
        }
    }

private:
    SVGPrintContext& m_context;
    SVGPrintFilterResults::Installed m_installed;
};

// What computePage works out for one print. The printed area excludes x1 and y1; tightening
// shrinks it, while x0u, y0u, widthU and heightU keep the area that the pre-pass and the single
// layout cover.
struct SVGPrintContext::PageGeometry {
    int width;
    int height;
    float sx;
    float sy;
    float ox;
    float oy;
    float zoomScale;
    // The printed area.
    int x0;
    int y0;
    int x1;
    int y1;
    // The area before tightening.
    int x0u;
    int y0u;
    int widthU;
    int heightU;
};

// The order of the stages matters: scale, view rectangle, printed area, bottom-up flip, and the
// zoom scale last. The area and m_viewRect are therefore computed without the zoom scale. When
// this returns false, page has not been filled in.
bool SVGPrintContext::computePage(PageGeometry& page)
{
    SVGElementImpl* root = m_document->getDrawDocumentElement();
    if (!root)
        return false;
    // Nothing sensible is drawn at a resolution or page size of none.
    const float rx = m_horizontalResolution;
    const float ry = m_verticalResolution;
    if (!isPositive(rx) || !isPositive(ry) || !isPositive(m_screenResolution) || m_pageWidth <= 0
        || m_pageHeight <= 0)
        return false;
    const SVGRectangle viewBox = m_document->getViewBox();
    const bool hasViewBox = viewBox.width != 0 && viewBox.height != 0;
    const auto* svg = dynamic_cast<const SVGDrawSVGElement*>(root);
    const bool percentageSize =
        svg && isPercentage(svg->getWidth()) && isPercentage(svg->getHeight());
    const bool split = canSplitVertically();
    const bool fitted = hasViewBox && percentageSize;

    int width = m_pageWidth;
    int height = m_pageHeight;
    float sx = rx / m_screenResolution;
    float sy = ry / m_screenResolution;
    float ox = 0;
    float oy = 0;
    if (m_zoom.viewWidth > 0 && m_zoom.viewHeight > 0) {
        // In full screen an unfitted document keeps the scale of the resolutions; otherwise the
        // view is stretched over the page. The scales are then compared per unit of resolution, so
        // unequal printer resolutions still give undistorted shapes.
        if (!m_zoom.fullScreen || fitted) {
            sx = float(width) / m_zoom.viewWidth;
            sy = float(height) / m_zoom.viewHeight;
        }
        // The same scale both ways: the smaller one.
        if (sx / rx > sy / ry) {
            const float oldSx = sx;
            sx = sy * rx / ry;
            // With a page of 1000 x 1000 at equal resolutions and a view of 200 x 400, sx is 5 and
            // sy 2.5, so sx drops to 2.5 and the width becomes 1000 * 2.5 / 5 = 500. Adding 0.5
            // before truncating rounds to nearest.
            if (fitted && split)
                width = clampToInt(std::trunc(double(sy) * width * rx / (double(oldSx) * ry) + 0.5));
        } else {
            const float oldSy = sy;
            sy = sx * ry / rx;
            if (fitted && split)
                height = clampToInt(std::trunc(double(sx) * height * ry / (double(oldSy) * rx) + 0.5));
        }
        ox = sx * m_zoom.originX;
        oy = sy * m_zoom.originY;
    }
    if (!isPositive(sx) || !isPositive(sy))
        return false;
    m_viewRect = SVGRectangle{0, 0, width / sx, height / sy};

    int x0 = 0;
    int y0 = 0;
    int x1 = width;
    int y1 = height;
    if (split) {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (getClipBox(&left, &top, &right, &bottom)) {
            if (left > 0)
                x0 = left;
            if (top > 0)
                y0 = top;
            x1 = std::min(x1, right);
            y1 = std::min(y1, bottom);
        }
        SVGRectangle viewport{0, 0, 0, 0};
        m_document->getViewportRectangle(&viewport, false, 1);
        if (std::isfinite(viewport.x) && std::isfinite(viewport.y) && std::isfinite(viewport.width)
            && std::isfinite(viewport.height)) {
            // Rounded outwards so that partly covered pixels are kept: at sx 2.5 a viewport from 1
            // to 4.1 covers 2.5 to 10.25 and gives columns 2 up to 11.
            x0 = std::max(x0, clampToInt(std::floor(double(sx) * viewport.x)));
            y0 = std::max(y0, clampToInt(std::floor(double(sy) * viewport.y)));
            x1 = std::min(x1, clampToInt(std::ceil((double(viewport.x) + viewport.width) * sx)));
            y1 = std::min(y1, clampToInt(std::ceil((double(viewport.y) + viewport.height) * sy)));
        }
    }
    if (!m_topDown) {
        // The area counted from the page's bottom edge.
        const int top = y0;
        // With height 1000, rows 100 to 300 from the top become 700 to 900 from the bottom. The
        // old y0 is saved because it is overwritten before y1 needs it.
        y0 = height - y1;
        y1 = height - top;
    }
    if (m_zoom.scale != 0 && std::isfinite(m_zoom.scale)) {
        sx *= m_zoom.scale;
        sy *= m_zoom.scale;
    }
    if (!isPositive(sx) || !isPositive(sy))
        return false;

    page.width = width;
    page.height = height;
    page.sx = sx;
    page.sy = sy;
    page.ox = ox;
    page.oy = oy;
    page.zoomScale = m_zoom.scale;
    page.x0 = x0;
    page.y0 = y0;
    // A clip that misses the page leaves x1 below x0; raising it to x0 makes the area empty
    // instead of negative.
    page.x1 = std::max(x1, x0);
    page.y1 = std::max(y1, y0);
    page.x0u = x0;
    page.y0u = y0;
    page.widthU = page.x1 - x0;
    page.heightU = page.y1 - y0;
    return true;
}

SVGMatrix SVGPrintContext::pageMatrix(const PageGeometry& page, float x, float y,
                                      float factor) const
{
    if (m_topDown)
        return SVGMatrix{page.sx / factor, 0, 0, page.sy / factor, (-x - page.ox) / factor,
                         (-y - page.oy) / factor};
    // The negative y scale turns the page over for rows counted upwards. With height 1000, sy 2.5,
    // oy 0, factor 1 and a tile at y = 800, user y 40 goes to 1000 - 100 - 800 = row 100 of the
    // tile.
    return SVGMatrix{page.sx / factor, 0, 0, -page.sy / factor, (-x - page.ox) / factor,
                     (page.height + page.oy - y) / factor};
}

SVGRectangle SVGPrintContext::deviceOrigin(const PageGeometry& page, float x, float y,
                                           float height, float factor) const
{
    const float pageWidth = page.zoomScale * page.width;
    const float pageHeight = page.zoomScale * page.height;
    // Bottom-up, on a page 1000 high with zoom scale 1 and oy 0, a 200-row tile at y = 800 is the
    // topmost and gets 800 - 1000 + 200 = 0; the one at y = 0 gets -800.
    const float top = m_topDown ? -y - page.oy : page.oy + y - pageHeight + height;
    return SVGRectangle{(-x - page.ox) / factor, top / factor, pageWidth / factor,
                        pageHeight / factor};
}

SVGInt16Rect SVGPrintContext::layoutDocument(int x, int y, int w, int h, const PageGeometry& page)
{
    // Only geometry is computed: one pixel is enough.
    SVGZygPort* port = SVGZygPort::newOrNull(short(0), short(0), short(1), short(1), false,
                                             SVGPort::kPortTypeColor, false, m_aaGamma);
    if (!port || !port->IsValid()) {
        delete port;
        return SVGInt16Rect();
    }
    // Set during the layout because getViewportOrigin and getVisibleRect answer from m_port. It
    // also lets print free the port if memory runs out in doLayout.
    m_port = port;
    // The port claims the size of the whole area although it has one pixel. Callers keep w and h
    // within kMaxLayoutSide, or these casts would wrap.
    port->setSize(short(w), short(h));
    port->setOrigin(SVGInt16Point());
    port->setClipRect(SVGInt16Rect(0, 0, int16_t(w), int16_t(h)));
    port->setDeviceOriginTransform(deviceOrigin(page, float(x), float(y), float(h), 1));
    const SVGMatrix matrix = pageMatrix(page, float(x), float(y), 1);
    port->Concat(&matrix);
    m_document->resetDevInfo();
    ChangedAreas changes;
    changes.addChangedArea(SVGInt16Rect(0, 0, int16_t(w), int16_t(h)));
    const SVGLayout layout = m_document->doLayout(port, &changes, kAnimatedValues, 3);
    m_port = nullptr;
    delete port;
    return layout.rect;
}

bool SVGPrintContext::runPrePass(const PageGeometry& page, int factor)
{
    // Rounded up with room to spare, and the width then to a multiple of 4: widthU 1000 at factor
    // 4 gives 1005 / 4 = 251, then 252. The sums are 64-bit because widthU can be close to the int
    // limit.
    const int64_t width = (int64_t(page.widthU) + factor + 1) / factor;
    const int64_t portWidth = (width + 3) / 4 * 4;
    const int64_t portHeight = (int64_t(page.heightU) + factor + 1) / factor;
    if (portWidth > 32767 || portHeight > 32767)
        return false;
    SVGZygPort* port = SVGZygPort::newOrNull(short(0), short(0), short(portWidth),
                                             short(portHeight), false, SVGPort::kPortTypeColor,
                                             false, m_aaGamma);
    if (!port || !port->IsValid() || !port->getImageRecord()->baseAddress) {
        delete port;
        return false;
    }
    m_port = port;
    SVGFillImageRecord(*port->getImageRecord(), 0xFF);
    port->setSize(short(portWidth), short(portHeight));
    port->setOrigin(SVGInt16Point());
    port->setClipRect(SVGInt16Rect(0, 0, int16_t(portWidth), int16_t(portHeight)));
    port->setPassNumber(SVGPort::kPrePass);
    port->setDeviceOriginTransform(
        deviceOrigin(page, float(page.x0u), float(page.y0u), float(page.heightU), float(factor)));
    const SVGMatrix matrix = pageMatrix(page, float(page.x0u), float(page.y0u), float(factor));
    port->Concat(&matrix);
    m_document->resetDevInfo();
    m_document->doLayout(port, nullptr, kAnimatedValues, 3);
    m_document->draw(port, kAnimatedValues);
    m_port = nullptr;
    delete port;
    return true;
}

void SVGPrintContext::drawTile(const PageGeometry& page, int x, int y, int w, int h,
                               const SVGColor* background, bool singleLayout)
{
    SVGZygPort* port = m_port;
    if (!port)
        return;
    port->setSize(short(w), short(h));
    // Saves the state so that the clip and the matrix concatenated below are undone at the end;
    // otherwise each tile's matrix would pile on the previous one's.
    port->GSave();
    port->RectClip(0, 0, short(w), short(h));
    port->setClipRectIsApplied(true);
    SVGInt16Point origin;
    if (singleLayout) {
        // The layout was made once for the area at (x0u, y0u), so the origin says how far this
        // tile lies into it: 498 for a tile at x = 598 with x0u = 100. singleLayout limits the
        // area to kMaxLayoutSide, which keeps this within 16 bits.
        origin = SVGInt16Point{int16_t(x - page.x0u), int16_t(y - page.y0u)};
    } else {
        m_document->resetDevInfo();
    }
    if (!background) {
        SVGFillImageRecord(*port->getImageRecord(), 0);
    } else {
        port->GSave();
        // Filled before the page matrix is concatenated, so the rectangle is in port pixels; it
        // reaches past the tile and the clip cuts it.
        port->SetDeviceRGBColor(background->getRed() / 255.0f, background->getGreen() / 255.0f,
                                background->getBlue() / 255.0f);
        port->NewPath();
        const SVGTileSize tile = m_tileSize;
        port->RectPath(float(-(tile.width + 10)), float(-(tile.height + 10)),
                       float(tile.width + 10), float(tile.height + 10));
        port->Fill();
        port->GRestore();
    }
    port->setOrigin(origin);
    port->setClipRect(SVGInt16Rect(0, 0, int16_t(w), int16_t(h)));
    port->setDeviceOriginTransform(deviceOrigin(page, float(x), float(y), float(h), 1));
    const SVGMatrix matrix = pageMatrix(page, float(x), float(y), 1);
    port->Concat(&matrix);
    if (!singleLayout)
        m_document->doLayout(port, nullptr, kAnimatedValues, 3);
    m_document->draw(port, kAnimatedValues);
    port->GRestore();
    port->setClipRectIsApplied(false);
}

void SVGPrintContext::printInternal(bool flag)
{
    PageGeometry page;
    if (!computePage(page))
        return;
    const bool split = canSplitVertically();
    const int overlap = getOverlap();

    bool laidOutForTightening = false;
    const int areaWidth = page.x1 - page.x0;
    const int areaHeight = page.y1 - page.y0;
    if (m_tighten && split && areaWidth > 0 && areaHeight > 0 && areaWidth <= kMaxLayoutSide
        && areaHeight <= kMaxLayoutSide) {
        const SVGInt16Rect bounds = layoutDocument(page.x0, page.y0, areaWidth, areaHeight, page);
        laidOutForTightening = true;
        // Nothing drawn: nothing to print.
        if (bounds.isEmpty())
            return;
        // One pixel of margin around what is drawn.
        if (bounds.left > 1)
            page.x0 += bounds.left - 1;
        // For an area 1000 high from y0 = 0 with bounds 100 to 300, y0 moves on by 99 and y1 back
        // by 699, which leaves 99 to 301.
        if (bounds.top > 1)
            page.y0 += bounds.top - 1;
        if (bounds.right + 1 < areaWidth)
            page.x1 -= areaWidth - bounds.right - 1;
        if (bounds.bottom + 1 < areaHeight)
            page.y1 -= areaHeight - bounds.bottom - 1;
    }

    SVGPrintTileRules rules;
    rules.splitVertically = split;
    rules.overlap = overlap;
    rules.widthMultiplier = getWidthMultiplier();
    rules.heightMultiplier = getHeightMultiplier();
    rules.maxTileArea = getMaxTileArea();
    m_tileSize = SVGComputeTileSize(page.x1 - page.x0, page.y1 - page.y0, rules);

    const int factor = SVGComputePrePassFactor(m_horizontalResolution, page.widthU, page.heightU,
                                               getMaxTileArea());
    bool prePass = false;
    if (factor > 1 && !(m_document->getOptimizationFlags(nullptr, 3) & 1)) {
        // A pre-pass that cannot get its port ends the print before startTiles, so no tile is sent
        // and endTiles is not called.
        if (!runPrePass(page, factor))
            return;
        prePass = true;
    }
    // The pre-pass has about 1 / (factor * factor) of the pixels of the full area, so it takes one
    // share in factor * factor + 1: 20 percent at factor 2, 10 at factor 3.
    const int firstProgress = prePass ? 100 / (factor * factor + 1) : 0;
    if (prePass)
        reportProgress(firstProgress);

    // A layout reused by every tile; rows running bottom to top are laid
    // out tile by tile, since the cached runs of one layout only move.
    const bool singleLayout = m_singleLayout && split && m_topDown && page.widthU > 0
                              && page.heightU > 0 && page.widthU <= kMaxLayoutSide
                              && page.heightU <= kMaxLayoutSide;
    // The tightening layout was made for this same untightened area, so it still serves, unless
    // the pre-pass has laid the document out again at its own scale.
    if (singleLayout && (!laidOutForTightening || prePass))
        layoutDocument(page.x0u, page.y0u, page.widthU, page.heightU, page);

    if (!startTiles(m_tileSize.width, m_tileSize.height, page.x1 - page.x0, page.y1 - page.y0))
        return;
    // A filter spanning several tiles is computed once, in the first tile
    // it reaches into, and replayed in the others.
    SVGPrintFilterResults filterResults;
    // Declared after filterResults so that it is destroyed first, while the results it was given
    // still exist.
    const PrintFilterResultsInstalled installed(*this, filterResults);
    if (m_port) {
        m_port->setPrintFlag(flag);
        if (prePass)
            m_port->setPassNumber(SVGPort::kTilePass);
    }
    const SVGColor* background = getBackground();

    int lastProgress = firstProgress;
    const double areaW = double(page.x1) - page.x0;
    const double areaH = double(page.y1) - page.y0;
    // Each step goes back by the overlap, and the loop stops once only an overlap is left, which
    // the previous tile has drawn. An area 1000 wide with tiles of 500 and overlap 2 gives x = 0,
    // 498 and 996, the last 4 wide. Tiles must be larger than the overlap or the loop would not
    // advance. The counters are 64-bit so that a step past the area's end cannot overflow.
    for (int64_t y = page.y0; y < int64_t(page.y1) - overlap;) {
        const int h = int(std::min<int64_t>(m_tileSize.height, page.y1 - y));
        for (int64_t x = page.x0; x < int64_t(page.x1) - overlap;) {
            const int w = int(std::min<int64_t>(m_tileSize.width, page.x1 - x));
            drawTile(page, int(x), int(y), w, h, background, singleLayout);
            if (!sendTileToPrinter(int(x), int(y), w, h)) {
                endTiles();
                return;
            }
            x += w - overlap;
            // x has already moved on, so this counts the current tile. In a 1000 x 1000 area with
            // 500 x 500 tiles and overlap 2, the first gives 500 * 0.498 / 1000 = 0.249, reported
            // as 24 without a pre-pass or 39 after one at factor 2.
            const double done = ((y - page.y0) + h * ((x - page.x0) / areaW)) / areaH;
            const int progress = clampToInt(std::trunc(firstProgress + (100 - firstProgress) * done));
            // Overlapping tiles count some rows twice: progress never
            // goes back, nor beyond the whole.
            lastProgress = std::min(std::max(progress, lastProgress), 100);
            reportProgress(lastProgress);
        }
        y += m_tileSize.height - overlap;
    }
    m_document->resetDevInfo();
    endTiles();
    // The count above stops an overlap short of the right edge and can end at 99, so completion is
    // reported separately.
    reportProgress(100);
}
