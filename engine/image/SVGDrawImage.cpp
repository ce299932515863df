#include "SVGDrawImage.h"

#include "ImageSVGContext.h"
#include "SVGBasePathElementImpl.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGLeftOutContent.h"
#include "SVGPort.h"
#include "URLImage.h"
#include "VistaneException.h"

namespace {
const char kImageNameKey[] = "$$$imageURL=";
} // namespace

const PathOp SVGDrawImage::imageRectPathOps[6] = {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo,
                                                  kPathOpLineTo, kPathOpClosePath, kPathOpEnd};

namespace {

// A reference that names no image: none at all, or a fragment of the
// document itself.
bool namesNoImage(const XPString& url)
{
    return url.empty() || url.c_str()[0] == '#';
}

} // namespace

SVGDrawImage::SVGDrawImage(const SVGDrawImage& other)
    : SVGImageObserver(other)
    , SVGDocumentHost(other)
    , m_image(other.m_image)
    , m_imageWidth(other.m_imageWidth)
    , m_imageHeight(other.m_imageHeight)
    , m_href(other.m_href)
    , m_status(other.m_status)
{
    for (int i = 0; i < 8; ++i)
        m_corners[i] = other.m_corners[i];
}

SVGDrawImage::~SVGDrawImage()
{
    m_svgImage.clear();
    if (m_image)
        m_image->detachObservers(nullptr, this);
}

void SVGDrawImage::setInternalImage(const SVGElementImpl* element, const XPString& url)
{
    if (!element || url == m_href || !element->isInDocument())
        return;
    auto* self = const_cast<SVGElementImpl*>(element);
    m_svgImage.clear();
    if (m_image && m_image->detachObservers(self, this)) {
        // The element stops waiting for the image it no longer shows.
        self->Update(nullptr, true);
    }
    SVGContext* context = element->getSVGContext();
    // A hosted document loads nothing of its own, so that a document
    // showing itself ends at one level.
    if (namesNoImage(url) || !context || context->isEmbeddedSVGContext()) {
        m_image.reset();
    } else {
        // Keyed by the absolute URL: one relative reference in documents
        // at two places names two images.
        m_image = URLImage::getImage(context->getAbsoluteURL(url), context, self,
                                     element->getSVGCache(), this);
    }
    m_href = url;
    if (m_image) {
        // Starts the transfer; a data: URL is decoded before this returns.
        m_image->getData(nullptr);
        TryLoadSVGImageData();
        reportUnusableImage();
    }
    m_status = 0;
}

void SVGDrawImage::setImageExtents(float x, float y, float width, float height)
{
    // The size is known without the pixels, which may have been given up
    // for other images and are decoded again only to be drawn.
    if (m_image)
        m_image->getData(this);
    if (m_image && m_image->hasPixels() && m_image->getStatus() == SVGImageRep::kComplete) {
        m_imageWidth = m_image->getWidth(nullptr);
        m_imageHeight = m_image->getHeight(nullptr);
        if (width == 0)
            width = float(m_imageWidth);
        if (height == 0)
            height = float(m_imageHeight);
        m_status = SVGImageRep::kComplete;
    }
    // The right and bottom edges fall just inside the rectangle, so that
    // images laid edge to edge do not share a pixel.
    const float w = width >= 0.1f ? width - 0.001f : width * 0.999f;
    const float h = height >= 0.1f ? height - 0.001f : height * 0.999f;
    const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    for (int i = 0; i < 8; ++i)
        m_corners[i] = corners[i];
}

void SVGDrawImage::TryLoadSVGImageData()
{
    if (!m_svgImage.m_needsLoad)
        return;
    if (!m_image) {
        m_svgImage.m_needsLoad = false;
        return;
    }
    if (m_image->getStatus() != SVGImageRep::kComplete)
        return;
    if (m_image->getImageSource() != SVGImageRep::kSourceSVG) {
        m_svgImage.m_needsLoad = false;
        return;
    }
    // The hosted document lives under the context of the document that
    // shows it, never under the one that fetched the bytes.
    if (SVGContext* parent = ownerContext())
        m_image->LoadSVGImage(this, &m_svgImage, parent);
}

SVGContext* SVGDrawImage::ownerContext() const
{
    SVGDocument* owner = getSVGOwnerDocument();
    return owner ? owner->getSVGContext() : nullptr;
}

bool SVGDrawImage::imageUpdate(const SVGImageRep&, int status, int, int, int, int)
{
    m_status = status;
    if (status == SVGImageRep::kFailed)
        reportUnusableImage();
    return true;
}

void SVGDrawImage::reportUnusableImage()
{
    SVGContext* context = ownerContext();
    if (!context || !m_image || !m_image->takeUnusableReport())
        return;
    SVGLeftOutContent::reportUnusable(
        context,
        "$$$/Error/ImageNotShown=image ^1 is not drawn: it does not decode or does not fit in memory",
        kImageNameKey, m_href);
}

SVGDocument* SVGDrawImage::getHostedSVGDocument()
{
    SVGDocument* owner = getSVGOwnerDocument();
    SVGDocument* hosted = m_svgImage.m_document;
    if (!owner || !hosted)
        return nullptr;
    const XPString ownerDomain = owner->getDomain();
    const XPString hostedDomain = hosted->getDomain();
    if (ownerDomain.empty() || hostedDomain.empty() || !(ownerDomain == hostedDomain))
        throw VistaneException(VistaneException::SECURITY_VIOLATION_ERR);
    return hosted;
}

void SVGDrawImage::playImageRect(SVGPort* port) const
{
    SVGBasePathElementImpl::playPath(port, imageRectPathOps, m_corners, nullptr);
}

bool SVGDrawImage::drawImage(SVGPort* port, float opacity, bool opacityShareIsZero,
                             SVGBlendingMode mode, SVGColorInterpolation interpolation, float x,
                             float y, float width, float height, long imageFlags,
                             const XPString& colorProfile, bool skipPixels)
{
    if (SVGDrawDocument* hosted = m_svgImage.m_document) {
        const HostedDocumentScope scope(port, *this, x, y, width, height);
        hosted->drawEmbeddedImageDocument(port, kAnimatedValues);
        return true;
    }
    return drawRaster(port, opacity, opacityShareIsZero, mode, interpolation, x, y, width, height,
                      imageFlags, colorProfile, skipPixels);
}

SVGDrawImage::HostedDocumentScope::HostedDocumentScope(SVGPort* port, const SVGDrawImage& image,
                                                       float x, float y, float width,
                                                       float height, bool translate)
    : m_port(port)
    , m_saved(port && translate)
    , m_directory(nullptr)
    , m_otherDirectory(nullptr)
{
    if (m_saved) {
        port->GSave();
        port->Translate(x, y);
    }
    if (port) {
        const SVGPort::UDirectoryPair saved = port->takeUDirectories();
        m_directory = saved.current;
        m_otherDirectory = saved.other;
    }
    if (ImageSVGContext* context = image.m_svgImage.m_context) {
        context->setImageWidth(width);
        context->setImageHeight(height);
    }
}

SVGDrawImage::HostedDocumentScope::~HostedDocumentScope()
{
    if (m_port)
        m_port->restoreUDirectories(SVGPort::UDirectoryPair{m_directory, m_otherDirectory});
    if (m_saved)
        m_port->GRestore();
}
