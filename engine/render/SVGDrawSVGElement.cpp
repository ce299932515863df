/*
 * Resolves an svg element's viewport, runs drawing, layout and hit testing inside it, and keeps a
 * separate tree of svg elements that carries timelines and pauses. computeViewPortMatrixAndRect
 * chooses the lengths, viewBox and fit, and computeViewportFromLengths turns them into a rectangle
 * and a matrix. For the document element, size, zoom and pan come from the SVGContext when there
 * is one, and change notices end there instead of going to a parent. Insertion links the element
 * into the svg tree before it picks a timeline and applies pauses, and removal gives up both
 * again.
 */
#include "SVGDrawSVGElement.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "CEnumTraitContainers.h"
#include "CParentLink.h"
#include "CTimeline.h"
#include "DrawUtils.h"
#include "SOMRecords.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGRectType.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptableRect.h"
#include "SVGZoomAndPan.h"

namespace {

const int kAtomHeight = 281;
const int kAtomPause = 466;
const int kAtomTimeline = 628;
const int kAtomPreserveAspectRatio = 479;
const int kAtomViewBox = 666;
const int kAtomWidth = 681;
const int kAtomX = 685;
const int kAtomY = 716;

// A change of every trait at once.
const int kAllTraits = -2;
// "timeline" and "pause" values.
const int32_t kTimelineIndependent = 1;
const int32_t kPauseNone = 0;
const int32_t kPauseAll = 1;

// The element type of view elements.
const int kViewElementType = 3;
// The object model's invalid-state error.
const uint32_t kInvalidStateError = 11;
// Times from here on do not fit the clock's milliseconds.
const float kLatestTime = 1073741.875f;

// The result refers to the stored value, or to one shared zero length when there is none, so
// callers need no null check.
const SVGLength& lengthOf(const SVGElementImpl& element, int atom)
{
    static const SVGLength kZero{};
    const auto* value = static_cast<const SVGLength*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
    return value ? *value : kZero;
}

// A length the element specifies itself, or null.
const SVGLength* givenLength(const SVGElementImpl& element, int atom)
{
    // No default is filled in here, unlike in lengthOf. That lets a use element without a width
    // leave the svg element's own width in force.
    return static_cast<const SVGLength*>(
        element.getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
}

const SVGRectangle& viewBoxOf(const SVGElementImpl& element)
{
    static const SVGRectangle kNone{0, 0, 0, 0};
    const auto* value = static_cast<const SVGRectangle*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomViewBox, false));
    return value ? *value : kNone;
}

// The alignment and meet-or-slice codes, stored as a pair.
void fitOf(const SVGElementImpl& element, int32_t* align, int32_t* meet)
{
    const auto* pair = static_cast<const int32_t*>(element.getTraitList().getTraitValueOrDefault(
        kAnimatedValues, kAtomPreserveAspectRatio, false));
    *align = pair ? pair[0] : 5;
    *meet = pair ? pair[1] : 0;
}

float userUnits(SVGPort* port, const SVGElementImpl& element, const SVGLength& length,
                SVGPort::LengthType type)
{
    // Plain numbers skip the conversion; other units need the port's inheritance link to be
    // resolved.
    if (length.unit == kSVGLengthUserUnits)
        return length.value;
    return element.convertSVGLengthUnits(port, SVGPort::cssPropertyInheritParentLinkOf(port),
                                         length, type);
}

// A pan offset in whole device pixels: truncated toward zero and held to
// the 16-bit range the host's origin has.
int16_t panOffset(float value)
{
    // The limits are applied before the cast because converting an out-of-range float to int16_t
    // is undefined. 12.9 gives 12, -12.9 gives -12 and 40000 gives 32767. NaN fails both
    // comparisons, so the caller has to rule it out first, as panTo does.
    const float truncated = std::trunc(value);
    if (truncated <= INT16_MIN)
        return INT16_MIN;
    if (truncated >= INT16_MAX)
        return INT16_MAX;
    return static_cast<int16_t>(truncated);
}

// The view element a document URL's fragment names, or null.
const SVGElementImpl* viewNamedByURL(SVGDocument* document)
{
    const XPString url = document->getURL();
    const std::string text(url.c_str(), url.length());
    const size_t hash = text.find('#');
    // Without a fragment, or with nothing after the hash, no view is named.
    if (hash == std::string::npos || hash + 1 >= text.size())
        return nullptr;
    std::string id = text.substr(hash + 1);
    // xpointer(id('name')) names the element inside the quotes.
    if (id.compare(0, 12, "xpointer(id(") == 0 && id.size() >= 18)
        id = id.substr(13, id.size() - 16);
    const SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(
        document->getElementById(XPString(id.c_str(), id.size())));
    // An id that belongs to another kind of element counts as no view, which leaves the document
    // element's own viewBox and fit in use.
    return element && element->getSVGElementType() == kViewElementType ? element : nullptr;
}

} // namespace

SVGDrawSVGElement::SVGDrawSVGElement(const SVGElementArguments& arguments)
    : SVGDrawViewportElement(arguments, 0x3fff)
{
    setFlags(kSVGViewport);
    parseEventHandler(XPString("onunload"), XPString("SVGUnload"));
    parseEventHandler(XPString("onzoom"), XPString("SVGZoom"));
    parseEventHandler(XPString("onresize"), XPString("SVGResize"));
    parseEventHandler(XPString("onscroll"), XPString("SVGScroll"));
}

// Passes just the base on, so the tree links, timeline and pause flag start from their in-class
// initialisers and m_currentTranslate is bound to the copy. A memberwise copy would hold the
// timeline without having taken a reference, and its translate point would still move the source
// element's view.
SVGDrawSVGElement::SVGDrawSVGElement(const SVGDrawSVGElement& other)
    : SVGDrawViewportElement(other)
{
}

XPNode* SVGDrawSVGElement::cloneNodeShallow() const
{
    return new SVGDrawSVGElement(*this);
}

// A detached element has no parent and is therefore not a document element, even if it still has
// an owner document.
bool SVGDrawSVGElement::isDocumentElement() const
{
    const XPNode* parent = getXPParentNode();
    return parent && parent == getXPOwnerDocument();
}

const SVGRectangle& SVGDrawSVGElement::getViewBox() const
{
    return viewBoxOf(*this);
}

int32_t SVGDrawSVGElement::getPreserveAspectRatioAlign() const
{
    int32_t align;
    int32_t meet;
    fitOf(*this, &align, &meet);
    return align;
}

int32_t SVGDrawSVGElement::getPreserveAspectRatioMeet() const
{
    int32_t align;
    int32_t meet;
    fitOf(*this, &align, &meet);
    return meet;
}

SVGLength SVGDrawSVGElement::getX() const
{
    return lengthOf(*this, kAtomX);
}

SVGLength SVGDrawSVGElement::getY() const
{
    return lengthOf(*this, kAtomY);
}

SVGLength SVGDrawSVGElement::getWidth() const
{
    return lengthOf(*this, kAtomWidth);
}

SVGLength SVGDrawSVGElement::getHeight() const
{
    return lengthOf(*this, kAtomHeight);
}

bool SVGDrawSVGElement::getAllowZoomAndPan() const
{
    return SVGAllowsZoomAndPan(*this);
}

int32_t SVGDrawSVGElement::getTimelineMode() const
{
    const auto* mode = static_cast<const int32_t*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomTimeline, false));
    return mode ? *mode : 0;
}

int32_t SVGDrawSVGElement::getPause() const
{
    const auto* pause = static_cast<const CEnumWithTime*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomPause, false));
    return pause ? pause->keyword : kPauseNone;
}

int32_t SVGDrawSVGElement::getPauseTime() const
{
    const auto* pause = static_cast<const CEnumWithTime*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomPause, false));
    return pause ? pause->changedTime : 0;
}

// --- Viewports ------------------------------------------------------------------

void SVGDrawSVGElement::computeViewportFromLengths(
    SVGPort* port, const SVGElementImpl& element, const SVGLength& xLength,
    const SVGLength& yLength, const SVGLength& widthLength, const SVGLength& heightLength,
    const SVGRectangle& viewBox, int32_t align, int32_t meet, bool documentElement,
    SVGMatrix* matrix, SVGRectangle* rect)
{
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    float x;
    float y;
    float width;
    float height;
    // Looked up for the document element alone; a null context sends nested elements down the
    // branch that uses their own lengths.
    SVGContext* context = documentElement ? element.getSVGContext() : nullptr;
    if (context) {
        const SVGRectangle view = context->getViewRect();
        scale = context->getViewportScale();
        offsetX = view.x;
        offsetY = view.y;
        // The view's position goes into the matrix through offsetX and offsetY, while the reported
        // rectangle starts at 0, 0.
        x = y = 0;
        if (!context->isFullScreen()) {
            // The view is in device pixels, so it is divided by the zoom to get user units: a view
            // 800 wide at scale 2 gives a width of 400.
            width = view.width / scale;
            height = view.height / scale;
        } else {
            // This cast relies on callers passing documentElement as true for an svg element only.
            const auto& svg = static_cast<const SVGDrawSVGElement&>(element);
            width = svg.convertSVGLength(nullptr, widthLength, SVGPort::kLengthHorizontal);
            height = svg.convertSVGLength(nullptr, heightLength, SVGPort::kLengthVertical);
        }
    } else {
        // Without a host the document element's own lengths serve.
        x = userUnits(port, element, xLength, SVGPort::kLengthHorizontal);
        y = userUnits(port, element, yLength, SVGPort::kLengthVertical);
        width = userUnits(port, element, widthLength, SVGPort::kLengthHorizontal);
        height = userUnits(port, element, heightLength, SVGPort::kLengthVertical);
    }
    // Either output may be null. The rectangle stays in user units, without the zoom or the view's
    // offset.
    if (rect)
        *rect = SVGRectangle{x, y, width, height};
    if (matrix) {
        // The matrix is fitted to the zoomed viewport: the width of 400 from a view of 800 at
        // scale 2 becomes 800 again, placed at the view's offset.
        const SVGRectangle viewport{x + offsetX, y + offsetY, width * scale, height * scale};
        DrawUtils::computeAlignAndMeetTransform(*matrix, viewport, viewBox, scale, align, meet);
    }
}

void SVGDrawSVGElement::computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                                     SVGRectangle* rect) const
{
    SVGLength width = getWidth();
    SVGLength height = getHeight();
    const CParentLink* link = port ? port->getDrawTreeParentLink() : nullptr;
    const SVGTraitElement* linkElement = link ? link->parent : nullptr;
    // A draw-tree parent that differs from the node parent means this element is being drawn
    // through a reference. Width and height are replaced independently, so a use element that
    // gives just a width keeps the svg element's height.
    if (linkElement && static_cast<const XPNode*>(linkElement) != getXPParentNode()) {
        // Drawn as the content of a use element, whose size wins.
        const auto* user = static_cast<const SVGElementImpl*>(linkElement);
        if (const SVGLength* given = givenLength(*user, kAtomWidth))
            width = *given;
        if (const SVGLength* given = givenLength(*user, kAtomHeight))
            height = *given;
    } else if (!linkElement) {
        // The embedding host's size is considered only when there is no draw-tree parent, and a
        // default length from it leaves the element's own one in place.
        SVGContext* context = getSVGContext();
        if (context && context->isEmbeddedSVGContext()) {
            const SVGLength embeddedWidth = context->getEmbeddedWidth();
            const SVGLength embeddedHeight = context->getEmbeddedHeight();
            if (!embeddedWidth.isDefault)
                width = embeddedWidth;
            if (!embeddedHeight.isDefault)
                height = embeddedHeight;
        }
    }
    // A view element named by the URL supplies both the viewBox and the fit, even where it has
    // just default values for them. Position and size still come from this element.
    const SVGElementImpl* fit = this;
    const bool documentElement = isDocumentElement();
    if (documentElement) {
        if (SVGDocument* document = getSVGOwnerDocument()) {
            if (const SVGElementImpl* view = viewNamedByURL(document))
                fit = view;
        }
    }
    int32_t align;
    int32_t meet;
    fitOf(*fit, &align, &meet);
    computeViewportFromLengths(port, *this, getX(), getY(), width, height, viewBoxOf(*fit), align,
                               meet, documentElement, matrix, rect);
}

// The rectangle arrives in user units, and the document element's has to be recorded at the host's
// zoom: 400 wide at scale 2 becomes 800. Nested elements are left as they are.
void SVGDrawSVGElement::adjustViewportForPort(SVGRectangle& rect) const
{
    if (!isDocumentElement())
        return;
    if (SVGContext* context = getSVGContext()) {
        rect.width *= context->getViewportScale();
        rect.height *= context->getViewportScale();
    }
}

void SVGDrawSVGElement::getViewportRectangle(const CParentLink* link, SVGRectangle* rect,
                                             bool honourOverflow, float scale) const
{
    // Visible overflow means no clipping, expressed as a rectangle from -32767 to 32767 on both
    // axes, which stays inside the 16-bit device range.
    if (honourOverflow && getOverflow(link) == kSVGOverflowVisible) {
        *rect = SVGRectangle{-32767, -32767, 65534, 65534};
        return;
    }
    // Without a port there is no draw-tree link, so a use element's size is not considered here,
    // while an embedding host's is.
    computeViewPortMatrixAndRect(nullptr, nullptr, rect);
    if (SVGContext* context = getSVGContext()) {
        // The combined zoom can enlarge the rectangle but not shrink it: 2 times 1.5 turns a width
        // of 100 into 300, while 0.5 times 1 leaves it at 100.
        const float zoom = context->getViewportScale() * scale;
        if (zoom > 1) {
            rect->width *= zoom;
            rect->height *= zoom;
        }
    }
    const auto* clip = static_cast<const SVGRectType*>(getClip(link));
    if (clip && clip->isSet()) {
        // The insets are stored as top, right, bottom, left. With 10, 20, 30, 40 a rectangle 0, 0,
        // 200, 100 becomes 40, 10, 140, 60.
        const SVGLength* insets = clip->lengths();
        const float top = convertSVGLength(link, insets[0], SVGPort::kLengthVertical);
        const float right = convertSVGLength(link, insets[1], SVGPort::kLengthHorizontal);
        const float bottom = convertSVGLength(link, insets[2], SVGPort::kLengthVertical);
        const float left = convertSVGLength(link, insets[3], SVGPort::kLengthHorizontal);
        rect->x += left;
        rect->y += top;
        rect->width -= left + right;
        rect->height -= top + bottom;
    }
}

float SVGDrawSVGElement::convertSVGLength(const CParentLink* link, const SVGLength& length,
                                          SVGPort::LengthType type) const
{
    SVGContext* context = getSVGContext();
    // The resolution is in dots per inch, and the factors below turn each unit into inches first:
    // at 90, 72pt and 2.54cm both come to about 90 user units.
    const float resolution = context ? context->getResolution() : 90.0f;
    const float v = length.value;
    switch (length.unit) {
    case kSVGLengthPercentage: {
        // A percentage needs the host's view as its base, so without one it resolves to 0.
        if (!context)
            return 0;
        const SVGRectangle view = context->getViewRect();
        const float side = type == SVGPort::kLengthHorizontal ? view.width : view.height;
        // Dividing by the zoom keeps the result in user units: 50% of a view 800 wide at scale 2
        // is 200.
        return v / 100 * side / context->getViewportScale();
    }
    case kSVGLengthEms:
        return v * getFloatFontSize(link);
    case kSVGLengthExs:
        // An ex is taken as half an em, here and in getFloatFontSize, rather than measured from a
        // font.
        return v * getFloatFontSize(link) * 0.5f;
    case kSVGLengthCm:
        return v * resolution * 0.39370078f;
    case kSVGLengthMm:
        return v * resolution * 0.03937008f;
    case kSVGLengthIn:
        return v * resolution;
    case kSVGLengthPt:
        return v * resolution * 0.013888889f;
    case kSVGLengthPc:
        return v * resolution * 0.16666667f;
    default:
        return v;
    }
}

float SVGDrawSVGElement::getFloatFontSize(const CParentLink* link) const
{
    const SVGLength* size = getFontSize(link);
    if (!size)
        return 0;
    const SVGContext* context = getSVGContext();
    // Relative font sizes are based on the host's default size, or 12 without a host, and not on
    // an ancestor's size: 150% then gives 18.
    const float fallback = context ? context->getDefaultFontSize() : 12.0f;
    switch (size->unit) {
    case kSVGLengthPercentage:
        return fallback * size->value / 100;
    case kSVGLengthEms:
        return fallback * size->value;
    case kSVGLengthExs:
        return fallback * size->value * 0.5f;
    default:
        return size->value;
    }
}

// --- Drawing, layout and hit testing -----------------------------------------------

bool SVGDrawSVGElement::rendersNothing() const
{
    // The raw numbers are tested whatever their unit, so 100% counts as 100 and passes. Nested svg
    // elements always answer false.
    return isDocumentElement() && (!(getWidth().value > 0) || !(getHeight().value > 0));
}

void SVGDrawSVGElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (rendersNothing())
        return;
    // Read once before drawing, so that the end call below is made exactly when the begin call
    // was.
    const bool import = port->isImport();
    if (import) {
        const SVGRectangle& viewBox = getViewBox();
        const float x = userUnits(port, *this, getX(), SVGPort::kLengthHorizontal);
        const float y = userUnits(port, *this, getY(), SVGPort::kLengthVertical);
        const float width = userUnits(port, *this, getWidth(), SVGPort::kLengthHorizontal);
        const float height = userUnits(port, *this, getHeight(), SVGPort::kLengthVertical);
        // Any result other than 1 skips the content and the end call as well, which keeps begin
        // and end paired.
        if (port->beginSVGElement(this, x, y, width, height, viewBox,
                                  static_cast<SVGPreserveAspectRatioAlign>(getPreserveAspectRatioAlign()),
                                  static_cast<SVGMeetMode>(getPreserveAspectRatioMeet()))
            != 1)
            return;
    }
    drawInViewport(port, block, import);
    if (import)
        port->endSVGElement();
}

SVGLayout SVGDrawSVGElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                      ValuesBlockSelector block, bool forced,
                                      SVGLayoutStatusValue status)
{
    return layOutInViewport(port, areas, block, forced, status);
}

bool SVGDrawSVGElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    if (rendersNothing())
        return false;
    return hitTestInViewport(port, x, y, details);
}

bool SVGDrawSVGElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    transformLayoutInViewport(port, matrix, true);
    return true;
}

bool SVGDrawSVGElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                  ValuesBlockSelector block) const
{
    // Without a port the container's box is returned directly and boxInViewport is bypassed.
    if (!port)
        return SVGDrawContainerElement::getUserSpaceUnclippedBBox(port, box, block);
    return boxInViewport(port, box, block);
}

// --- Change propagation ---------------------------------------------------------------

void SVGDrawSVGElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, isDocumentElement());
}

void SVGDrawSVGElement::childElementChanged(const SVGInt16Rect& area)
{
    // Nested elements use the container's handling; the document element is where the notice is
    // handed to the host.
    if (!isDocumentElement()) {
        SVGDrawContainerElement::childElementChanged(area);
        return;
    }
    SVGContext* context = getSVGContext();
    if (!context)
        return;
    // An empty area has nothing to repaint but still goes on to the layout request below.
    if (!area.isEmpty()) {
        SVGInt16Rect moved = area;
        const SVGInt16Point origin = context->getViewportOrigin();
        // Shifts the area by the host's pan: with an origin of 30, a left edge at 100 moves to 70.
        // The copy is needed because the caller's area is const.
        moved.offset(static_cast<short>(-origin.x), static_cast<short>(-origin.y));
        context->invalidateDevRect(&moved);
    }
    // An element already marked has been through here or was marked some other way, so a burst of
    // child changes does not ask for layout again each time.
    if (elementChanged())
        return;
    // The base version sets the mark without going through this class's setElementChanged and its
    // propagation.
    baseSetElementChanged(true);
    const SVGDocument* document = getSVGOwnerDocument();
    if (!document || !document->waitingForExternalStyleSheet())
        context->requestLayout();
}

// --- Script members -----------------------------------------------------------------

void SVGDrawSVGElement::requireDocumentElement() const
{
    // This check is what makes the static casts to SVGDrawDocument in the script members valid, so
    // they must call it first. A missing owner document also throws.
    if (!isDocumentElement() || !dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument()))
        throw SOMErrorInfo_s{kInvalidStateError, 0, nullptr};
}

float SVGDrawSVGElement::getCurrentScale() const
{
    const SVGContext* context = isDocumentElement() ? getSVGContext() : nullptr;
    return context ? context->getViewportScale() : 1.0f;
}

void SVGDrawSVGElement::setCurrentScale(float scale)
{
    SVGContext* context = isDocumentElement() ? getSVGContext() : nullptr;
    if (!context)
        return;
    // setViewport takes scale and origin together, so the current origin is handed back to keep
    // the pan. Without a host, or on a nested element, the call does nothing and does not throw.
    const SVGInt16Point origin = context->getViewportOrigin();
    context->setViewport(scale, &origin);
}

void SVGDrawSVGElement::pauseAnimations()
{
    requireDocumentElement();
    static_cast<SVGDrawDocument*>(getXPOwnerDocument())->pauseDocument(true, false, true);
}

void SVGDrawSVGElement::unpauseAnimations()
{
    requireDocumentElement();
    static_cast<SVGDrawDocument*>(getXPOwnerDocument())->pauseDocument(false, false, true);
}

bool SVGDrawSVGElement::animationsPaused() const
{
    requireDocumentElement();
    return static_cast<const SVGDrawDocument*>(getXPOwnerDocument())->isPaused();
}

float SVGDrawSVGElement::getCurrentTime()
{
    requireDocumentElement();
    return float(getSVGOwnerDocument()->getAnimationClockTime()) / 1000.0f;
}

void SVGDrawSVGElement::setCurrentTime(float t)
{
    requireDocumentElement();
    // The test is phrased positively so that NaN is rejected too. Seconds become milliseconds
    // below: 2.5 seeks to 2500.
    if (!(t >= 0 && t < kLatestTime))
        return;
    getSVGOwnerDocument()->setAnimationClockTime(static_cast<long>(t * 1000), 0, 0, true);
}

void SVGDrawSVGElement::deselectAll()
{
    requireDocumentElement();
    static_cast<SVGDrawDocument*>(getXPOwnerDocument())->setSelection(nullptr, nullptr);
}

XPElement* SVGDrawSVGElement::getElementById(const XPString& id) const
{
    XPDocument* document = getXPOwnerDocument();
    return document ? document->getElementById(id) : nullptr;
}

// A new point on each call, tied to no view, unlike the one from getCurrentTranslate, whose
// setters pan the host.
SVGScriptablePoint* SVGDrawSVGElement::createSVGPoint() const
{
    return new SVGScriptablePoint(0, 0);
}

SVGScriptableMatrix* SVGDrawSVGElement::createSVGMatrix() const
{
    return new SVGScriptableMatrix(SVGMatrix::identity);
}

SVGScriptableRect* SVGDrawSVGElement::createSVGRect() const
{
    return new SVGScriptableRect(SVGRectangle{0, 0, 0, 0});
}

// Null for a nested element or one without a host; the point then reads 0, 0 and ignores writes.
SVGContext* SVGDrawSVGElement::LivePoint::hostOfDocumentElement() const
{
    return m_owner && m_owner->isDocumentElement() ? m_owner->getSVGContext() : nullptr;
}

float SVGDrawSVGElement::LivePoint::getX() const
{
    const SVGContext* context = hostOfDocumentElement();
    // Translation and origin have opposite signs: a host origin of 30 reads as -30.
    return context ? -float(context->getViewportOrigin().x) : 0.0f;
}

float SVGDrawSVGElement::LivePoint::getY() const
{
    const SVGContext* context = hostOfDocumentElement();
    return context ? -float(context->getViewportOrigin().y) : 0.0f;
}

void SVGDrawSVGElement::LivePoint::setX(float x)
{
    panTo(x, true);
}

void SVGDrawSVGElement::LivePoint::setY(float y)
{
    panTo(y, false);
}

void SVGDrawSVGElement::LivePoint::panTo(float value, bool horizontal)
{
    SVGContext* context = hostOfDocumentElement();
    // NaN has to stop here because panOffset cannot convert it.
    if (!context || std::isnan(value))
        return;
    // Starting from the current origin preserves the other axis. Writing -12.7 stores an origin of
    // 12, so the point then reads -12.
    SVGInt16Point origin = context->getViewportOrigin();
    (horizontal ? origin.x : origin.y) = panOffset(-value);
    context->setViewport(context->getViewportScale(), &origin);
}

// --- Timelines ------------------------------------------------------------------------

void SVGDrawSVGElement::OnInsertionInDocument()
{
    SVGDrawViewportElement::OnInsertionInDocument();
    const SVGElementImpl* parent = getParentSVGElementImpl();
    // The search starts at the parent so that the element cannot find itself; the result is null
    // for the topmost svg element.
    m_parentSVG = dynamic_cast<SVGDrawSVGElement*>(parent ? parent->getAncestorSVG() : nullptr);
    if (m_parentSVG)
        m_parentSVG->addDescendantSVG(this);
    // An element that is not independent shares its parent's timeline and takes a reference, since
    // removal drops one whether the timeline is shared or its own.
    if (m_parentSVG && m_parentSVG->m_timeline && getTimelineMode() != kTimelineIndependent) {
        m_timeline = m_parentSVG->m_timeline;
        m_timeline->incReference();
    } else {
        m_timeline = new CTimeline(this);
    }
    const SVGDocument* document = getSVGOwnerDocument();
    // Has to follow the linking and the choice of timeline, because pausedByAncestor reads the
    // parent and the walk pauses the timeline.
    setPause(pausedByAncestor(), document ? document->getMainTimelineTime() : 0);
    markAnimationDurationStale();
}

void SVGDrawSVGElement::OnRemovalFromDocument()
{
    if (m_timeline) {
        // Elements that share the timeline may keep it alive after this one has gone, so its owner
        // must be cleared before the reference is dropped.
        if (m_timeline->getOwner() == this)
            m_timeline->forgetOwner();
        m_timeline->decReference();
        m_timeline = nullptr;
    }
    if (m_parentSVG) {
        m_parentSVG->removeDescendantSVG(this);
        m_parentSVG = nullptr;
    }
    SVGDrawViewportElement::OnRemovalFromDocument();
}

// Adds at the front, so the list runs from the latest insertion to the earliest. The element must
// not be in a list already, as its sibling link is overwritten.
void SVGDrawSVGElement::addDescendantSVG(SVGDrawSVGElement* svg)
{
    svg->m_nextSiblingSVG = m_firstDescendantSVG;
    m_firstDescendantSVG = svg;
}

void SVGDrawSVGElement::removeDescendantSVG(SVGDrawSVGElement* svg)
{
    // Walks the links rather than the elements, so unlinking the first entry needs no special
    // case. An element that is not in the list leaves it unchanged.
    for (SVGDrawSVGElement** link = &m_firstDescendantSVG; *link;
         link = &(*link)->m_nextSiblingSVG) {
        if (*link == svg) {
            *link = svg->m_nextSiblingSVG;
            svg->m_nextSiblingSVG = nullptr;
            return;
        }
    }
}

bool SVGDrawSVGElement::ownsTimeline() const
{
    // Elements that share a timeline answer false, which prevents their own "pause" value from
    // overriding the state set by the element that carries it.
    return m_timeline && (getTimelineMode() == kTimelineIndependent || !m_parentSVG);
}

bool SVGDrawSVGElement::pausedByAncestor() const
{
    // Looks just one level up and relies on the parent's flag being current. The pause walk
    // ensures this by visiting parents before their children.
    return m_parentSVG
           && (m_parentSVG->m_pausedByAncestor || m_parentSVG->getPause() == kPauseAll);
}

void SVGDrawSVGElement::setPause(bool pausedByAncestor, long time)
{
    propagatePause(pausedByAncestor, time, true);
}

void SVGDrawSVGElement::propagatePause(bool pausedByAncestor, long time, bool applyToTimelines)
{
    // A walk of the svg tree below this element without recursion, so
    // that deep nesting cannot exhaust the stack; `pausingAll` counts the
    // elements between this one and the one visited that pause all.
    SVGDrawSVGElement* svg = this;
    int pausingAll = 0;
    for (;;) {
        // At the starting element the count is 0, so the argument alone decides there.
        const bool paused = pausedByAncestor || pausingAll > 0;
        svg->m_pausedByAncestor = paused;
        // Any pause value other than none stops the element's own timeline, but only "all" is
        // counted for the elements below.
        if (applyToTimelines && svg->ownsTimeline())
            svg->m_timeline->setPause(paused || svg->getPause() != kPauseNone, time);
        if (svg->m_firstDescendantSVG) {
            // Counted on the way down and taken back on the way up. With A pausing all, B inside A
            // and C beside A, B sees 1 and C sees 0 again.
            if (svg->getPause() == kPauseAll)
                ++pausingAll;
            svg = svg->m_firstDescendantSVG;
            continue;
        }
        // Climbs until some element has a next sibling. The test against the starting element
        // comes first, because its siblings lie outside the walk.
        while (svg != this && !svg->m_nextSiblingSVG) {
            svg = svg->m_parentSVG;
            if (svg->getPause() == kPauseAll)
                --pausingAll;
        }
        if (svg == this)
            return;
        svg = svg->m_nextSiblingSVG;
    }
}

void SVGDrawSVGElement::traitValueChanged(ValuesBlockSelector block, int atom)
{
    SVGDrawViewportElement::traitValueChanged(block, atom);
    // Under an ancestor that pauses all, everything here is paused already and a change of "pause"
    // makes no difference. Without a timeline the element has not been inserted.
    if ((atom != kAtomPause && atom != kAllTraits) || !m_timeline || pausedByAncestor())
        return;
    const auto* document = dynamic_cast<const SVGDrawDocument*>(getXPOwnerDocument());
    // While the whole document is paused the timelines stay as they are;
    // what the elements below know of their ancestors still changes.
    propagatePause(false, getPauseTime(), !(document && document->isPaused()));
    markAnimationDurationStale();
}

// Called after an insertion or a change of pause. It just sets a flag on the document's animator
// list, and does nothing when the document has no such list.
void SVGDrawSVGElement::markAnimationDurationStale() const
{
    const auto* document = dynamic_cast<const SVGDrawDocument*>(getXPOwnerDocument());
    if (document && document->getDocumentAnimatorList())
        document->getDocumentAnimatorList()->setRecalculateDurationFlag();
}
