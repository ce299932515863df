/*
 * Lays out, draws and hit-tests an image element over the rectangle its x, y, width and height
 * traits give. A change of the href trait, or insertion in a document, goes to setInternalImage,
 * which fetches the image; its progress comes back through imageUpdate, which marks the element
 * changed once the image is complete. Layout, drawing and hit testing each start with
 * setImageExtents, since it stores the corners that playImageRect plays later. Each then works
 * either on the hosted SVG document, if one was built, or on the plain rectangle and its raster.
 * What they change in the port lies between GSave and GRestore, also when something throws.
 */
#include "SVGDrawImageElement.h"

#include "DrawUtils.h"
#include "ElementLayoutRecord.h"
#include "HitDetails.h"
#include "SVGChangeBracket.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGImageRep.h"
#include "SVGLength.h"
#include "TraitAtoms.h"

SVGDrawImageElement::SVGDrawImageElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setAndParseAllowedPresentationAttributes(kPresentationGroups);
}

SVGDrawImageElement::SVGDrawImageElement(const SVGDrawImageElement& other)
    : SVGElementImpl(other)
    , SVGDrawImage(other)
{
    // The copy already shares the image and its URL, and setInternalImage returns at once for a
    // URL it holds, so the data is asked for directly.
    if (m_image)
        m_image->getData(this);
    else
        setInternalImage(this, getHRefTrait());
}

// The base destructor detaches the observer alone, having no element to name, so the element's own
// registration must end here.
SVGDrawImageElement::~SVGDrawImageElement()
{
    // The image may outlive the element: it must not call either back.
    if (m_image)
        m_image->detachObservers(this, this);
}

XPString SVGDrawImageElement::getHRefTrait() const
{
    // The cast relies on the href trait being stored as an XPString. A missing value becomes the
    // empty string, which setInternalImage takes as no image.
    const auto* href = static_cast<const XPString*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomHref, false));
    return href ? *href : XPString();
}

const SVGLength* SVGDrawImageElement::lengthTrait(int atom) const
{
    return static_cast<const SVGLength*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
}

XPString SVGDrawImageElement::getColorProfile(const CParentLink* link) const
{
    const auto* name = static_cast<const XPString*>(
        getComputedTraitValue(kTraitAtomColorProfile, link, true, false));
    return name ? *name : XPString();
}

float SVGDrawImageElement::getWidth(SVGPort* port) const
{
    // A negative width counts as 0, and setImageExtents replaces 0 by the raster's width once that
    // is decoded.
    const float width = getSVGLengthTrait(port, SVGPort::cssPropertyInheritParentLinkOf(port),
                                          kAtomWidth, false, SVGPort::kLengthHorizontal);
    return width < 0 ? 0 : width;
}

float SVGDrawImageElement::getHeight(SVGPort* port) const
{
    const float height = getSVGLengthTrait(port, SVGPort::cssPropertyInheritParentLinkOf(port),
                                           kAtomHeight, false, SVGPort::kLengthVertical);
    return height < 0 ? 0 : height;
}

SVGRectangle SVGDrawImageElement::rectangle(SVGPort* port) const
{
    // Only the traits count here: a width or height left at 0 is not filled in from the raster, as
    // setImageExtents does.
    const CParentLink* link = SVGPort::cssPropertyInheritParentLinkOf(port);
    return SVGRectangle{getSVGLengthTrait(port, link, kAtomX, false, SVGPort::kLengthHorizontal),
                        getSVGLengthTrait(port, link, kAtomY, false, SVGPort::kLengthVertical),
                        getWidth(port), getHeight(port)};
}

SVGRectangle SVGDrawImageElement::setImageExtents(SVGPort* port)
{
    // The base method fills in zero sizes in its own copies of the arguments, so the same is done
    // here for the caller. A 200 x 100 raster with width 0 and height 50 gives 200 x 50: each side
    // is replaced by itself, without keeping the proportions.
    SVGRectangle r = rectangle(port);
    setImageExtents(r.x, r.y, r.width, r.height);
    if (m_status == SVGImageRep::kComplete) {
        if (r.width == 0)
            r.width = float(m_imageWidth);
        if (r.height == 0)
            r.height = float(m_imageHeight);
    }
    return r;
}

SVGLength SVGDrawImageElement::getEmbeddedWidth()
{
    const SVGLength* width = getWidth();
    return width ? *width : SVGLength();
}

SVGLength SVGDrawImageElement::getEmbeddedHeight()
{
    const SVGLength* height = getHeight();
    return height ? *height : SVGLength();
}

// Life in the document.

void SVGDrawImageElement::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    // An href set while the element was in no document was ignored by setInternalImage, so it is
    // picked up here.
    const XPString href = getHRefTrait();
    // A fragment of the document itself is never loaded as an image.
    if (!href.empty() && href.c_str()[0] != '#')
        setInternalImage(this, href);
}

void SVGDrawImageElement::OnRemovalFromDocument()
{
    if (m_image && m_image->detachObservers(this, this)) {
        // The document stops waiting for an image the element no longer
        // waits for.
        const SVGDocument* document = getSVGOwnerDocument();
        if (document && !document->isBeingDestructed())
            Update(nullptr, true);
    }
    SVGElementImpl::OnRemovalFromDocument();
}

void SVGDrawImageElement::traitValueChanged(ValuesBlockSelector block, int atom)
{
    // After a full parse the href is often the same as before; setInternalImage then returns early
    // and nothing is fetched again.
    SVGElementImpl::traitValueChanged(block, atom);
    // -2: every trait was parsed anew.
    if (atom == kAtomHref || atom == -2)
        setInternalImage(this, getHRefTrait());
}

bool SVGDrawImageElement::imageUpdate(const SVGImageRep& rep, int status, int x, int y, int width,
                                      int height)
{
    // Lives until the return, so that the change marks and the sprite's invalidation below fall
    // inside the bracket.
    const SVGChangeBracket bracket(getSVGContext());
    // Stores the status and reports a failed image. It runs first so that the status is current
    // when the element is marked changed; states short of complete cause no redraw.
    SVGDrawImage::imageUpdate(rep, status, x, y, width, height);
    if (status == SVGImageRep::kComplete) {
        setElementChanged(true, true);
        if (getSpriteRecord())
            invalidateSprite(nullptr);
    }
    return true;
}

void SVGDrawImageElement::setElementChanged(bool changed, bool notifyParent)
{
    if (changed)
        markAsChanged();
    if (m_image && m_svgImage.m_document) {
        // The hosted tree has records of its own and does not hear of changes out here. Its root
        // is told not to notify a parent, as passing the change upwards is this element's part.
        if (SVGElementImpl* root = m_svgImage.m_document->getDrawDocumentElement())
            root->setElementChanged(true, false);
    }
    // The parent is given the bounds the element has had so far, the area its old picture covers.
    if (changed && notifyParent)
        childElementChanged(getBoundsDev());
    else
        baseSetElementChanged(changed);
}

// Drawing.

SVGLayout SVGDrawImageElement::rectangleBounds(SVGPort* port) const
{
    // Needs setImageExtents to have run, as the path comes from m_corners. The bounds are in
    // device space, so the port's matrix must be in place too.
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    playImageRect(port);
    DrawUtils::getPathBoundsDev(port, false, kSVGFillRuleNonZero, &layout.rect);
    layout.status = 3;
    return layout;
}

void SVGDrawImageElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const ElementLayoutRecord record(*this, port);
    // The stored layout is rewritten only when it is stale or when the port measures markers while
    // it draws.
    const bool refresh = record.changed() || port->markerLayoutWhileDraw();
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const bool hidden = getVisibility(link) != kSVGVisibilityVisible
        || getDisplay(link) == kSVGDisplayNone;
    const bool exporting = port->isImport();

    // Comes before beginImageElement, which is to receive the rectangle with the raster's size
    // already filled in.
    const SVGRectangle r = setImageExtents(port);
    DrawUtils::setRenderingPolicy(*this, link, port);
    const XPString colorProfile = getColorProfile(link);

    bool groupOpacityByPort = false;
    bool portTakesImages = false;
    // Such a port is told of the element even when it is hidden, with the visibility as a
    // property. For other ports both flags stay false, and a hidden element ends here with an
    // empty record.
    if (exporting) {
        const SVGMatrix* transform = getStoredTransform(block);
        const XPString href = getHRefTrait();
        port->beginImageElement(this, r.x, r.y, r.width, r.height, href.c_str(),
                                transform ? *transform : SVGMatrix::identity);
        port->SetVisibility(hidden ? kSVGVisibilityHidden : kSVGVisibilityVisible);
        groupOpacityByPort = port->canDoGroupOpacity();
        portTakesImages = port->canDoImageElement();
    } else if (hidden) {
        if (refresh)
            record.markUnchangedEmpty();
        return;
    }

    port->GSave();
    try {
        DrawUtils::applyCSSOverflowAndClipProperties(port, *this, r);
        const bool complete = m_image && m_image->getStatus() == SVGImageRep::kComplete;
        // Inside a pattern the port is not drawing the element at its own place, so bounds taken
        // there must not replace its layout.
        const bool keepBounds = refresh && !port->drawingPattern();
        // A port that takes image elements was given the href above, so it goes on without a
        // complete image; drawImage is then told to skip the pixels.
        if (!complete && !portTakesImages) {
            // Nothing to draw: the rectangle still stands for the element.
            if (keepBounds) {
                record.setLayout(rectangleBounds(port));
                record.markUnchanged();
            }
        } else {
            if (keepBounds && !exporting) {
                record.setLayout(rectangleBounds(port));
                record.markUnchanged();
            }
            const void* shareValue = getKelvoOpacityShare(link);
            const bool opacityShareIsZero = shareValue && *static_cast<const float*>(shareValue) == 0;
            const SVGBlendingMode mode = getBlendingMode(link);
            float opacity = getOpacity(link);
            if (groupOpacityByPort) {
                const void* knockoutValue = getKnockout(link);
                const bool knockout = knockoutValue && *static_cast<const bool*>(knockoutValue);
                port->SetGroupOpacity(true, knockout, opacity, opacityShareIsZero, mode);
                // The port applies the opacity to the whole group from here on. Passing it to
                // drawImage as well would apply it twice: 0.5 would come out as 0.25.
                opacity = 1;
            }
            const long flags = isImageRenderingAntiAlias(link) ? kSmoothImage : 0;
            // Must precede drawImage, which picks the hosted document over the raster by whether
            // one has been built.
            TryLoadSVGImageData();
            drawImage(port, opacity, opacityShareIsZero, mode, getColorInterpolation(link), r.x,
                      r.y, r.width, r.height, flags, colorProfile, portTakesImages);
        }
    } catch (...) {
        port->GRestore();
        throw;
    }
    port->GRestore();
    if (exporting) {
        // Taken after GRestore, so the image's own overflow clip no longer narrows it.
        const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
        DrawUtils::groupDraw(port, block, this, &clip);
        port->endImageElement();
    }
}

SVGLayout SVGDrawImageElement::layoutBounds(SVGPort* port, ValuesBlockSelector block,
                                            SVGLayoutStatusValue status)
{
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    if (getVisibility(link) != kSVGVisibilityVisible || getDisplay(link) == kSVGDisplayNone)
        return layout;
    // A hidden element has returned the empty layout by now, without touching the image.
    const SVGRectangle r = setImageExtents(port);
    DrawUtils::setRenderingPolicy(*this, link, port);
    port->GSave();
    try {
        // The element's transform goes first because the clips after it are given in the element's
        // user space.
        DrawUtils::doConcat(*this, port, block);
        DrawUtils::applyCSSOverflowAndClipProperties(port, *this, r);
        DrawUtils::doClip(*this, port, block);
        TryLoadSVGImageData();
        if (SVGDrawDocument* hosted = m_svgImage.m_document) {
            // The scope closes before GRestore below, so its own saved state is undone first and
            // the two stay nested.
            const HostedDocumentScope scope(port, *this, r.x, r.y, r.width, r.height);
            layout = hosted->doLayout(port, nullptr, block, status);
        } else {
            layout = rectangleBounds(port);
            // Called under the full matrix, because the device size of the drawing decides how
            // large the pixels are decoded.
            expectRasterDrawing(port, r.width, r.height);
        }
    } catch (...) {
        port->GRestore();
        throw;
    }
    port->GRestore();
    return layout;
}

SVGLayout SVGDrawImageElement::doLayout(SVGPort* port, ChangedAreas*, ValuesBlockSelector block,
                                        bool, SVGLayoutStatusValue status)
{
    const ElementLayoutRecord record(*this, port);
    const bool stale = record.changed() || port->getFullLayout();
    if (!record.entry() && elementChanged())
        resetBranchBoundsDevAndMarkUnchanged(this, false);
    // The empty layout only says that nothing new was measured; the one on record stays as it is.
    if (!stale)
        return SVGLayout::tightEmptyLayout;
    const SVGLayout layout = layoutBounds(port, block, status);
    record.setLayout(layout);
    // With a cache entry the entry carries the changed mark, otherwise the element does. As
    // changed is false in that call, the parent is not notified.
    if (record.entry())
        record.entry()->markAsUnchanged();
    else
        setElementChanged(false, true);
    return layout;
}

bool SVGDrawImageElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const SVGPointerEvents events = getPointerEvents(link);
    if (getDisplay(link) == kSVGDisplayNone || events == kSVGPointerEventsNone)
        return false;
    // The visible* values need the image shown.
    if ((events & 0x8) && getVisibility(link) != kSVGVisibilityVisible)
        return false;
    const ElementLayoutRecord record(*this, port);
    // A quick rejection that spares the port work below. A stale record may hold old bounds, so it
    // is not used then.
    if (events == kSVGPointerEventsVisiblePainted && !record.changed()) {
        const SVGInt16Rect bounds = record.layout().rect;
        if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
            return false;
    }

    const SVGRectangle r = setImageExtents(port);
    bool hit = false;
    port->GSave();
    try {
        DrawUtils::doConcat(*this, port, kAnimatedValues);
        DrawUtils::applyCSSOverflowAndClipProperties(port, *this, r);
        DrawUtils::doClip(*this, port, kAnimatedValues);
        const SVGInt16Point origin = port->getOrigin();
        // The differences are computed as int and held to 16 bits, so they cannot wrap: x = 32767
        // with origin -10 gives 32778 on the right, which becomes 32767.
        const auto edge = [](int value) {
            return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
        };
        // The area reaches one pixel to each side of the point, in coordinates relative to the
        // port's origin: x = 100 with origin 20 gives 79 to 81.
        SVGInt16Rect area(edge(x - origin.x - 1), edge(y - origin.y - 1), edge(x - origin.x + 1),
                          edge(y - origin.y + 1));
        if (port->ClipClassDev(&area) != 2) {
            if (SVGDrawDocument* hosted = m_svgImage.m_document) {
                const HostedDocumentScope scope(port, *this, r.x, r.y, r.width, r.height);
                // No details are asked for, since a hit on hosted content is reported below as a
                // hit on this image element.
                hit = hosted->elementAt(port, x, y, nullptr) != nullptr;
            } else {
                playImageRect(port);
                hit = port->InFill(&area);
            }
        }
    } catch (...) {
        port->GRestore();
        throw;
    }
    port->GRestore();
    if (hit && details)
        details->setAll(this, record.entry());
    return hit;
}

bool SVGDrawImageElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                    ValuesBlockSelector) const
{
    // The box comes from the traits alone, so it is the same before and after the image has
    // loaded.
    box = rectangle(port);
    return true;
}

bool SVGDrawImageElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    const bool result = SVGElementImpl::transformLayout(port, matrix);
    if (result && m_svgImage.m_document) {
        // Keeps the hosted elements off the outer document's cache directories. A
        // HostedDocumentScope would also set the hosted viewport, for which no rectangle is worked
        // out here.
        const SVGPort::UDirectoryPair saved = port.takeUDirectories();
        try {
            m_svgImage.m_document->transformLayout(port, matrix);
        } catch (...) {
            port.restoreUDirectories(saved);
            throw;
        }
        port.restoreUDirectories(saved);
    }
    return result;
}
