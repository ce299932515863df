/*
 * Produces the pixel buffers a filter graph can read without another primitive: the drawn element,
 * the backdrop, the alpha of either, and the fill or stroke paint. Buffers come from the filter's
 * memory pool, and in a planning run the methods allocate but leave the pixels alone. The drawn
 * element, the backdrop and paint servers pass through the port's one intermediate image, which
 * each overwrites before copying it out, so the source has to be generated ahead of the others.
 * Pixels are four bytes with alpha first.
 */
#include "SVGFilterStandardInputs.h"

#include <cmath>
#include <cstring>

#include "CParentLink.h"
#include "DrawUtils.h"
#include "FilterIntermediateImage.h"
#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"
#include "SVGGradientElementImpl.h"
#include "SVGPaint.h"

namespace {

// The array reference fixes the value at four bytes at compile time; the block must hold pixels
// times 4 bytes.
void fillPixels(unsigned char* block, unsigned pixels, const unsigned char (&value)[4])
{
    for (unsigned i = 0; i < pixels; ++i, block += 4)
        std::memcpy(block, value, 4);
}

} // namespace

// --- What every standard input shares ----------------------------------------

SVGDrawfeNodeStandardInput::SVGDrawfeNodeStandardInput(SVGDrawFilterElement* filter,
                                                       int alphaOnly)
    : SVGDrawfeNode(false, alphaOnly)
{
    bindFilter(filter);
}

void SVGDrawfeNodeStandardInput::calculateSubRegion(SVGPort*)
{
    // The region in user units; getSubRegionPixelArea gives the same region in pixels.
    const SVGRectangle& region = owningFilter()->getRegion();
    setSubRegion(region.x, region.y, region.width, region.height);
}

void SVGDrawfeNodeStandardInput::getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2)
{
    const SVGDrawFilterElement* filter = owningFilter();
    const SVGRectangle& region = filter->getRegion();
    x1 = 0;
    y1 = 0;
    // The area starts at 0, 0 because the buffer's origin is the region's corner. A region 50 wide
    // at scale 1.5 ends at 75; the product is formed in double before it is narrowed to int.
    x2 = saturatedInt32(double(filter->getScaleX()) * region.width);
    y2 = saturatedInt32(double(filter->getScaleY()) * region.height);
}

const _SVGImageRecord* SVGDrawfeNodeStandardInput::image() const
{
    return filterimage::pixelsOf(owningFilter()->getPort());
}

void SVGDrawfeNodeStandardInput::clearImage() const
{
    filterimage::clear(owningFilter()->getPort());
}

void SVGDrawfeNodeStandardInput::copyImageInto(unsigned char* block) const
{
    filterimage::copyInto(owningFilter()->getPort(), block, passWidth(), passHeight());
}

// --- SourceGraphic -----------------------------------------------------------

unsigned char* SVGDrawFilterNodeSourceGraphic::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(getBufferSize()));
    // The planning run needs the allocation to take place but no drawing, so it leaves before the
    // port is used.
    if (!block || filter->memory().isPlanning())
        return block;
    SVGPort* port = filter->getPort();
    SVGElementImpl* element = filter->getFilteredElement();
    if (port && element) {
        // The image may still hold another input's pixels, so it is cleared before drawing;
        // otherwise they would show through wherever the element paints nothing.
        clearImage();
        element->draw(port, filter->getSelector());
        copyImageInto(block);
    } else {
        // With nothing to draw, the source is a transparent buffer rather than a missing one.
        std::memset(block, 0, getBufferSize());
    }
    return block;
}

void SVGDrawFilterNodeSourceGraphic::preGenerateImages(const SVGInt16Rect& rect)
{
    // The pass rectangle is set first because the output is generated for it. The argument then
    // tells whether any reader asked for the premultiplied form.
    setPassRect(rect);
    if (hasReferences())
        generateBothOutputs(getReferenceCount(true) > 0);
}

// --- BackgroundImage ---------------------------------------------------------

unsigned char* SVGDrawFilterNodeBackgroundImage::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(getBufferSize()));
    if (!block || filter->memory().isPlanning())
        return block;
    SVGPort* port = filter->getPort();
    if (!port || !port->buildBackgroundImage()) {
        // Without a background the block goes back to the pool, and null tells the graph that this
        // input has no pixels.
        filter->memory().deleteMem(block);
        return nullptr;
    }
    copyImageInto(block);
    // The copied backdrop is sRGB, so the node is marked that way whatever colour space it was set
    // to before.
    setLinearRGB(false);
    return block;
}

// --- SourceAlpha and BackgroundAlpha -----------------------------------------

bool SVGDrawFilterNodeImageAlpha::incReferenceCount(bool premultiplied)
{
    const bool first = SVGDrawfeNode::incReferenceCount(premultiplied);
    // Just the first reader of this node counts as a reader of the source, so three readers of
    // SourceAlpha add one reference to SourceGraphic. It is registered for the same premultiplied
    // form that generateOutput later requests.
    if (first)
        m_source.incReferenceCount(isPremultiplied());
    return first;
}

unsigned char* SVGDrawFilterNodeImageAlpha::generateOutput()
{
    // Colour is cleared below, so the source's own colour space saves a
    // conversion that would change nothing.
    setLinearRGB(m_source.getLinearRGB());
    int alphaOnly = 0;
    unsigned char* pixels =
        m_source.getNodeOutput(isPremultiplied(), getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels || planning())
        return pixels;
    unsigned char* p = pixels;
    // Keeps byte 0, the alpha, and clears the rest: 200, 10, 20, 30 becomes 200, 0, 0, 0.
    for (unsigned i = pixelCount(); i > 0; --i, p += 4)
        p[1] = p[2] = p[3] = 0;
    return pixels;
}

// --- FillPaint and StrokePaint -----------------------------------------------

unsigned char* SVGDrawFilterNodeFillPaint::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    return generateFillStrokeOutput(filter, filter->getFilteredElement(), filter->getPort(), true,
                                    pixelCount());
}

unsigned char* SVGDrawFilterNodeStrokePaint::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    // Shares the fill input's generator; the false selects the element's stroke paint, stroke
    // opacity and stroke fallback.
    return SVGDrawFilterNodeFillPaint::generateFillStrokeOutput(
        filter, filter->getFilteredElement(), filter->getPort(), false, pixelCount());
}

// Takes one of two ways. Paint servers and valid ICC colours are painted by the port as a
// rectangle into the intermediate image and copied out; a plain sRGB colour is written straight
// into the block. The result is null only if the pool gives no block.
unsigned char* SVGDrawFilterNodeFillPaint::generateFillStrokeOutput(SVGDrawFilterElement* filter,
                                                                   SVGElementImpl* element,
                                                                   SVGPort* port, bool fill,
                                                                   unsigned pixels)
{
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(pixels * 4ul));
    if (!block || filter->memory().isPlanning())
        return block;
    // Transparent from the start, so each early return below, and a stroke without an sRGB colour,
    // yields an empty input.
    std::memset(block, 0, pixels * 4ul);
    if (!element || !port)
        return block;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const SVGPaint* paint = fill ? element->getFill(link) : element->getStroke(link);

    const bool server = paint && (paint->getType() & SVGColor::kPaintServer)
                        && !paint->getPaintServerReference().empty();
    const bool profiled = paint && paint->hasICC() && paint->hasValidICC(true);
    if (server || profiled) {
        // Checked before GSave, so that returning here leaves the port's state stack balanced.
        const _SVGImageRecord* image = port->getImageRecord();
        if (!image || !image->baseAddress)
            return block;
        port->GSave();
        SVGRectangle area = {0, 0, 0, 0};
        // Stays null for a plain colour and for a server that is not a gradient; both then cover
        // the visible area instead of the element's bounding box.
        const auto* gradient =
            server ? dynamic_cast<const SVGGradientElementImpl*>(
                         element->getElementByURL(paint->getPaintServerReference()))
                   : nullptr;
        // Gradients are in bounding-box units unless they say otherwise.
        if (!gradient || gradient->getGradientUnits() == SVGGradientElementImpl::kUserSpaceOnUse
            || !element->getUserSpaceUnclippedBBox(port, area, kAnimatedValues)) {
            // The visible area in user space.
            SVGMatrix matrix = SVGMatrix::identity;
            port->GetMatrix(&matrix);
            SVGMatrix inverse;
            const SVGInt16Rect clip = port->getClipRect();
            // The clip is in device pixels while the path below is in user space, hence the
            // inverse. If the matrix has none, area is left as it was.
            if (matrix.calculateInverse(&inverse))
                SVGElementImpl::transformBBox(inverse, clip.left, clip.top, clip.right,
                                              clip.bottom, area);
        }
        port->NewPath();
        port->MoveTo(area.x, area.y);
        port->LineTo(area.x + area.width, area.y);
        port->LineTo(area.x + area.width, area.y + area.height);
        port->LineTo(area.x, area.y + area.height);
        port->ClosePath();
        // Removes what an earlier input drew. If the paint cannot be set below, this cleared image
        // is what gets copied.
        filterimage::clear(port);
        if (DrawUtils::setFillStrokePaint(*element, *paint, port, fill)) {
            DrawUtils::setCommonFillAndStrokeParameters(*element, link, port, fill);
            port->Fill();
        }
        // The pass rectangle is the image's.
        const int width = int(image->bounds.right) - image->bounds.left;
        // The row count follows from the width: 5000 pixels at a width of 100 make 50 rows. The
        // test also keeps an empty image from dividing by zero.
        if (width > 0)
            filterimage::copyInto(port, block, width, int(pixels / unsigned(width)));
        port->GRestore();
        return block;
    }
    if (paint && paint->hasSRGB()) {
        const float opacity = fill ? element->getFillOpacity(link) : element->getStrokeOpacity(link);
        // Opacity goes into the alpha byte and the colour stays unmultiplied, in line with the
        // false that the standard inputs pass to their base.
        const unsigned char pixel[4] = {opacityAlpha(opacity), paint->getRed(), paint->getGreen(),
                                        paint->getBlue()};
        fillPixels(block, pixels, pixel);
    } else if (fill) {
        // A fill with no paint or no sRGB colour becomes opaque black, while a stroke in that case
        // keeps the transparent block.
        const unsigned char black[4] = {255, 0, 0, 0};
        fillPixels(block, pixels, black);
    }
    return block;
}
