#include "SVGFilterStandardInputs.h"

#include <cmath>
#include <cstring>

#include "CParentLink.h"
#include "DrawUtils.h"
#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"
#include "SVGGradientElementImpl.h"
#include "SVGPaint.h"

namespace {

// Copies the image's rows into a buffer of `width` x `height` pixels
// without gaps, as far as both reach, and clears the rest of the buffer:
// the buffer is written once, not cleared first and then overwritten.
void copyRows(const _SVGImageRecord* image, unsigned char* block, int width, int height)
{
    const size_t row = size_t(width) * 4;
    int columns = 0;
    int rows = 0;
    if (image) {
        const int imageWidth = int(image->bounds.right) - image->bounds.left;
        const int imageHeight = int(image->bounds.bottom) - image->bounds.top;
        columns = imageWidth < width ? imageWidth : width;
        rows = imageHeight < height ? imageHeight : height;
    }
    if (columns <= 0 || rows <= 0)
        columns = rows = 0;
    const auto* source = rows ? static_cast<const unsigned char*>(image->baseAddress) : nullptr;
    for (int y = 0; y < rows; ++y) {
        unsigned char* target = block + size_t(y) * row;
        std::memcpy(target, source + ptrdiff_t(y) * image->rowBytes, size_t(columns) * 4);
        std::memset(target + size_t(columns) * 4, 0, row - size_t(columns) * 4);
    }
    if (rows < height)
        std::memset(block + size_t(rows) * row, 0, size_t(height - rows) * row);
}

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
    const SVGRectangle& region = owningFilter()->getRegion();
    setSubRegion(region.x, region.y, region.width, region.height);
}

void SVGDrawfeNodeStandardInput::getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2)
{
    const SVGDrawFilterElement* filter = owningFilter();
    const SVGRectangle& region = filter->getRegion();
    x1 = 0;
    y1 = 0;
    x2 = saturatedInt32(double(filter->getScaleX()) * region.width);
    y2 = saturatedInt32(double(filter->getScaleY()) * region.height);
}

const _SVGImageRecord* SVGDrawfeNodeStandardInput::image() const
{
    SVGPort* port = owningFilter()->getPort();
    const _SVGImageRecord* record = port ? port->getImageRecord() : nullptr;
    return record && record->baseAddress ? record : nullptr;
}

void SVGDrawfeNodeStandardInput::clearImage() const
{
    if (const _SVGImageRecord* record = image()) {
        const int rows = int(record->bounds.bottom) - record->bounds.top;
        if (rows > 0 && record->rowBytes > 0)
            std::memset(record->baseAddress, 0, size_t(rows) * size_t(record->rowBytes));
    }
}

void SVGDrawfeNodeStandardInput::copyImageInto(unsigned char* block) const
{
    copyRows(image(), block, passWidth(), passHeight());
}

// --- SourceGraphic -----------------------------------------------------------

unsigned char* SVGDrawFilterNodeSourceGraphic::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(getBufferSize()));
    if (!block || filter->memory().isPlanning())
        return block;
    SVGPort* port = filter->getPort();
    SVGElementImpl* element = filter->getFilteredElement();
    if (port && element) {
        clearImage();
        element->draw(port, filter->getSelector());
        copyImageInto(block);
    } else {
        std::memset(block, 0, getBufferSize());
    }
    return block;
}

void SVGDrawFilterNodeSourceGraphic::preGenerateImages(const SVGInt16Rect& rect)
{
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
        filter->memory().deleteMem(block);
        return nullptr;
    }
    copyImageInto(block);
    setLinearRGB(false);
    return block;
}

// --- SourceAlpha and BackgroundAlpha -----------------------------------------

bool SVGDrawFilterNodeImageAlpha::incReferenceCount(bool premultiplied)
{
    const bool first = SVGDrawfeNode::incReferenceCount(premultiplied);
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
    return SVGDrawFilterNodeFillPaint::generateFillStrokeOutput(
        filter, filter->getFilteredElement(), filter->getPort(), false, pixelCount());
}

unsigned char* SVGDrawFilterNodeFillPaint::generateFillStrokeOutput(SVGDrawFilterElement* filter,
                                                                   SVGElementImpl* element,
                                                                   SVGPort* port, bool fill,
                                                                   unsigned pixels)
{
    auto* block = static_cast<unsigned char*>(filter->memory().allocMem(pixels * 4ul));
    if (!block || filter->memory().isPlanning())
        return block;
    std::memset(block, 0, pixels * 4ul);
    if (!element || !port)
        return block;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const SVGPaint* paint = fill ? element->getFill(link) : element->getStroke(link);

    const bool server = paint && (paint->getType() & SVGColor::kPaintServer)
                        && !paint->getPaintServerReference().empty();
    const bool profiled = paint && paint->hasICC() && paint->hasValidICC(true);
    if (server || profiled) {
        const _SVGImageRecord* image = port->getImageRecord();
        if (!image || !image->baseAddress)
            return block;
        port->GSave();
        SVGRectangle area = {0, 0, 0, 0};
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
        const int rows = int(image->bounds.bottom) - image->bounds.top;
        if (rows > 0 && image->rowBytes > 0)
            std::memset(image->baseAddress, 0, size_t(rows) * size_t(image->rowBytes));
        if (DrawUtils::setFillStrokePaint(*element, *paint, port, fill)) {
            DrawUtils::setCommonFillAndStrokeParameters(*element, link, port, fill);
            port->Fill();
        }
        // The pass rectangle is the image's.
        const int width = int(image->bounds.right) - image->bounds.left;
        if (width > 0)
            copyRows(image, block, width, int(pixels / unsigned(width)));
        port->GRestore();
        return block;
    }
    if (paint && paint->hasSRGB()) {
        const float opacity = fill ? element->getFillOpacity(link) : element->getStrokeOpacity(link);
        const unsigned char pixel[4] = {opacityAlpha(opacity), paint->getRed(), paint->getGreen(),
                                        paint->getBlue()};
        fillPixels(block, pixels, pixel);
    } else if (fill) {
        const unsigned char black[4] = {255, 0, 0, 0};
        fillPixels(block, pixels, black);
    }
    return block;
}
