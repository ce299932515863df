/*
 * Loads and draws an image on behalf of an element that is not itself an image element. setURL
 * passes the address to the base class, imageUpdate passes the news of the load on to the owner,
 * and draw paints once the status is complete. draw also stores the rectangle that the embedded
 * size getters report. detach, or the destructor at the latest, takes the element and this object
 * off the image's observers.
 */
#include "SVGDrawReferencedImage.h"

#include <new>

#include "SVGChangeBracket.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGImageRep.h"

namespace {

SVGReferencedImage* makeReferencedImage(SVGElementImpl& element, SVGReferencedImageOwner& owner)
{
    // The nothrow form gives null when memory runs out, so a caller has to expect a null image.
    return new (std::nothrow) SVGDrawReferencedImage(element, owner);
}

} // namespace

SVGDrawReferencedImage::SVGDrawReferencedImage(SVGElementImpl& element,
                                               SVGReferencedImageOwner& owner)
    : m_element(element)
    , m_owner(owner)
{
}

SVGDrawReferencedImage::~SVGDrawReferencedImage()
{
    // The image may outlive this: it must not call either back.
    if (m_image)
        m_image->detachObservers(&m_element, this);
}

void SVGDrawReferencedImage::install()
{
    SVGReferencedImage::installMaker(&makeReferencedImage);
}

void SVGDrawReferencedImage::setURL(const SVGElementImpl& element, const XPString& url)
{
    // A fragment of the document is drawn by the element itself.
    if (!url.empty() && url.c_str()[0] == '#') {
        // For "#shape" the base class gets an empty address instead of the fragment.
        setInternalImage(&element, XPString());
        return;
    }
    setInternalImage(&element, url);
}

void SVGDrawReferencedImage::detach(SVGElementImpl& element)
{
    if (m_image && m_image->detachObservers(&element, this)) {
        // The document stops waiting for an image nothing waits for.
        const SVGDocument* document = element.getSVGOwnerDocument();
        // The update runs only if the element was still waiting for the load, and not while its
        // document is being torn down.
        if (document && !document->isBeingDestructed())
            element.Update(nullptr, true);
    }
}

bool SVGDrawReferencedImage::isComplete() const
{
    return m_image && m_image->getStatus() == SVGImageRep::kComplete;
}

bool SVGDrawReferencedImage::draw(SVGPort* port, const SVGRectangle& place,
                                  bool opacityShareIsZero, SVGBlendingMode mode,
                                  SVGColorInterpolation interpolation, bool smooth)
{
    // Stored before the early return, so the embedded size is current even when nothing can be
    // drawn yet.
    m_place = place;
    setImageExtents(place.x, place.y, place.width, place.height);
    if (!port || !isComplete())
        return false;
    TryLoadSVGImageData();
    return drawImage(port, 1, opacityShareIsZero, mode, interpolation, place.x, place.y,
                     place.width, place.height, smooth ? kSmoothImage : 0, XPString(), false);
}

bool SVGDrawReferencedImage::imageUpdate(const SVGImageRep& rep, int status, int x, int y,
                                         int width, int height)
{
    // The bracket stays open until the return, so the owner's reaction falls within it too.
    const SVGChangeBracket bracket(m_element.getSVGContext());
    SVGDrawImage::imageUpdate(rep, status, x, y, width, height);
    // A load that failed or was aborted reaches the owner as false.
    m_owner.referencedImageChanged(status == SVGImageRep::kComplete);
    return true;
}

SVGLength SVGDrawReferencedImage::getEmbeddedWidth()
{
    return SVGLength{m_place.width, kSVGLengthUserUnits};
}

SVGLength SVGDrawReferencedImage::getEmbeddedHeight()
{
    return SVGLength{m_place.height, kSVGLengthUserUnits};
}

SVGDocument* SVGDrawReferencedImage::getSVGOwnerDocument() const
{
    return m_element.getSVGOwnerDocument();
}
