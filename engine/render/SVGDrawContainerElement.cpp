#include "SVGDrawContainerElement.h"

#include <vector>

#include "ChangedAreas.h"
#include "DrawUtils.h"
#include "HitDetails.h"
#include "PushedParentLink.h"
#include "SVGContext.h"
#include "SVGDescentGuard.h"
#include "CGeometryTraitContainers.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGRectangle.h"
#include "SiblingPrefetch.h"
#include "TraitAtoms.h"
#include "UDirectory.h"

namespace {

// The class number of clip path elements, and the element type of text.
const int kClipPathClass = 88;
const int kTextElementType = 1;

bool nonEmpty(const XPString* uri)
{
    return uri && !uri->empty();
}

// A layout record: an entry of the port's current directory, or the
// content element's own fields.
class LayoutRecord {
public:
    LayoutRecord(SVGElementImpl* element, UDirectoryEntry* entry)
        : m_element(element), m_entry(entry)
    {
    }
    bool changed() const { return m_entry ? m_entry->isChanged() : m_element->elementChanged(); }
    SVGLayout layout() const { return m_entry ? m_entry->getLayout() : m_element->getLayout(); }
    // Stores the layout and marks the record unchanged; without an entry
    // the content element (which may not be the element) is marked.
    void store(const SVGLayout& layout, SVGElementImpl* content) const
    {
        if (m_entry) {
            m_entry->setLayout(layout);
            m_entry->markAsUnchanged();
            return;
        }
        m_element->setLayout(layout);
        content->setElementChanged(false, true);
    }
    // Nothing is drawn: the empty layout, unchanged.
    void empty(SVGElementImpl* content) const
    {
        if (m_entry) {
            if (m_entry->isChanged()) {
                m_entry->setLayout(SVGLayout::tightEmptyLayout);
                m_entry->markAsUnchanged();
            }
        } else if (content->elementChanged()) {
            resetBranchBoundsDevAndMarkUnchanged(content, true);
        }
    }

private:
    SVGElementImpl* m_element;
    UDirectoryEntry* m_entry;
};

// The element's SVG children, pushed so that the first comes off first.
void pushChildren(std::vector<SVGElementImpl*>& pending, const XPNode* parent)
{
    for (XPNode* node = parent->getXPLastChild(); node; node = node->getXPPreviousSibling()) {
        if (SVGElementImpl* child = SVGElementImpl::toSVGElementImpl(node))
            pending.push_back(child);
    }
}

SVGLayout recordOf(const SVGPort* port, SVGElementImpl* element)
{
    UDirectory* directory = port->getUDirectory();
    UDirectoryEntry* entry = directory ? directory->findEntry(element, 0) : nullptr;
    return entry ? entry->getLayout() : element->getLayout();
}

// Whether laying the child out again would leave its record as it is and
// report nothing: it is drawn, unchanged, not pushed by a sibling below it,
// and its record is as tight as asked for, outside a marker, a pattern and
// the full and forced-bounds layouts. An animation frame among thousands of
// still shapes then costs one look at each record, not their geometry and
// style (a filter is found through the computed style).
bool layoutIsCurrent(const SVGPort* port, SVGElementImpl* child, bool forced,
                     SVGLayoutStatusValue status, SVGLayout* record)
{
    if (forced || (child->getFlags() & SVGElementImpl::kNonRendering) || port->drawingSpecial()
        || port->markerLayoutWhileDraw() || port->getFullLayout() || port->getForceBounds())
        return false;
    UDirectory* directory = port->getUDirectory();
    UDirectoryEntry* entry = directory ? directory->findEntry(child, 0) : nullptr;
    if (entry ? entry->isChanged() : child->elementChanged())
        return false;
    *record = entry ? entry->getLayout() : child->getLayout();
    return record->status >= status;
}

bool rectangleIsGiven(const SVGRectangle& rect)
{
    return !(rect.x == SVGRectangle::emptyRect.x && rect.y == SVGRectangle::emptyRect.y
             && rect.width == SVGRectangle::emptyRect.width
             && rect.height == SVGRectangle::emptyRect.height);
}

// Whether the clip path the content names is drawn with anti-aliasing, so
// that the content must be a group to take it.
bool clipWantsGroup(const SVGElementImpl& content, const CParentLink* link,
                    ValuesBlockSelector block)
{
    const XPString* uri = content.getClipPath(link);
    if (!nonEmpty(uri))
        return false;
    const SVGElementImpl* clip =
        SVGElementImpl::toSVGElementImpl(content.getElementByURL(*uri));
    if (!clip || clip == &content || clip->getClass() != kClipPathClass)
        return false;
    const auto* shape = static_cast<const int32_t*>(
        clip->getTraitList().getTraitValuePtr(block, kTraitAtomShapeRendering, true));
    if (!shape || (*shape != kSVGShapeRenderingOptimizeSpeed
                   && *shape != kSVGShapeRenderingCrispEdges))
        return true;
    const auto* text = static_cast<const int32_t*>(
        clip->getTraitList().getTraitValuePtr(block, kTraitAtomTextRendering, true));
    const bool textAntiAlias = !text || *text != kSVGTextRenderingOptimizeSpeed;
    for (XPNode* node = clip->getXPFirstChild(); node; node = node->getXPNextSibling()) {
        const SVGElementImpl* child = SVGElementImpl::toSVGElementImpl(node);
        if (!child)
            continue;
        if (child->isUseElement() || child->isShapeRenderingAntiAlias(link))
            return true;
        if ((child->getSVGElementType() == kTextElementType && textAntiAlias)
            || child->isTextRenderingAntiAlias(link))
            return true;
    }
    return false;
}

} // namespace

SVGDrawContainerElement::SVGDrawContainerElement(const SVGElementArguments& arguments,
                                                 unsigned long presentationGroups)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setFlags(kContainer);
    setAndParseAllowedPresentationAttributes(presentationGroups);
}

SVGDrawContainerElement::SVGDrawContainerElement(const SVGDrawContainerElement& other)
    : SVGElementImpl(other)
{
    setFlags(kContainer);
}

UDirectoryEntry* SVGDrawContainerElement::layoutEntry(const SVGPort* port) const
{
    UDirectory* directory = port ? port->getUDirectory() : nullptr;
    return directory ? directory->findEntry(this, 0) : nullptr;
}

// --- Drawing -----------------------------------------------------------------

namespace {

// The class numbers of the g element, of the shapes that have no markers
// (rect, ellipse and circle) and of those that may have them (path, line,
// polyline and polygon).
const int kGroupClass = 54;
const int kPathClass = 65;
const int kRectClass = 66;
const int kEllipseClass = 67;
const int kCircleClass = 68;
const int kLineClass = 69;
const int kPolylineClass = 70;
const int kPolygonClass = 71;

bool names(const XPString* reference)
{
    return reference && !reference->empty();
}

// Markers are drawn after the shape's own paint and group, so a shape
// with any would leave them unfaded.
bool hasMarkers(const SVGElementImpl& shape, const CParentLink* link)
{
    return names(shape.getMarkerStart(link)) || names(shape.getMarkerMid(link)) || names(shape.getMarkerEnd(link));
}

// Whether a shape takes opacity handed down as its own: it folds it into
// its one paint, or into the one group it needs anyway. One that blends,
// knocks out or shares its opacity out otherwise would not draw the same.
bool shapeTakesOpacity(const SVGPort& port, const SVGElementImpl& shape, const CParentLink* link)
{
    const int kind = shape.getClass();
    const bool markerless = kind == kRectClass || kind == kEllipseClass || kind == kCircleClass;
    const bool mayHaveMarkers =
        kind == kPathClass || kind == kLineClass || kind == kPolylineClass || kind == kPolygonClass;
    if (!markerless && !(mayHaveMarkers && !hasMarkers(shape, link)))
        return false;
    const auto* knockout = static_cast<const uint8_t*>(shape.getKnockout(link));
    const auto* share = static_cast<const float*>(shape.getKelvoOpacityShare(link));
    return shape.getBlendingMode(link) == 0 && bool(knockout && *knockout) == port.isInKnockoutGroup()
        && (!share || *share == 1.0f);
}

// The content's one child when it can take the content's group opacity
// into its own drawing: a g element, whose own group takes it (or fades
// inside one more), or a shape that takes it as its own. It draws on this
// port: no other element beside it, no filter (which draws it on a port of
// its own) and no sprite run (drawn from a picture).
SVGElementImpl* opacityHeir(SVGPort& port, SVGElementImpl& content)
{
    SVGElementImpl* heir = nullptr;
    for (XPNode* node = content.getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = SVGElementImpl::toSVGElementImpl(node);
        if (!child)
            continue;
        if (heir)
            return nullptr;
        heir = child;
    }
    if (!heir || heir->elementIsDisabled() || (heir->getFlags() & SVGElementImpl::kSpriteRunMember))
        return nullptr;
    const PushedParentLink pushed(port, &content);
    const CParentLink* link = port.getCSSPropertyInheritParentLink();
    if (heir->getFilterElement(link))
        return nullptr;
    return heir->getClass() == kGroupClass || shapeTakesOpacity(port, *heir, link) ? heir : nullptr;
}

// Opacity handed down to a child for the children's drawing, and taken
// back on every way out.
class HandedDownOpacity {
public:
    HandedDownOpacity(SVGPort* port, const SVGElementImpl* heir, float opacity)
        : m_port(heir ? port : nullptr)
    {
        if (m_port)
            m_port->handDownOpacity(heir, opacity);
    }
    HandedDownOpacity(const HandedDownOpacity&) = delete;
    HandedDownOpacity& operator=(const HandedDownOpacity&) = delete;
    ~HandedDownOpacity()
    {
        if (m_port)
            m_port->clearHandedDownOpacity();
    }

private:
    SVGPort* m_port;
};

} // namespace

// What the drawing frame worked out before the children are drawn.
struct SVGDrawContainerElement::DrawFrame {
    UDirectoryEntry* entry = nullptr;
    SVGLayout working;
    SVGInt16Rect clip;
    bool draws = false;
    bool group = false;
    // A group fading by what the parent handed down, around a group of
    // this element's own that cannot take it (blending, knockout, its own
    // background).
    bool outerGroup = false;
    bool layoutNeeded = false;
    // The child this element's opacity goes to instead of a group.
    SVGElementImpl* opacityHeir = nullptr;
    float handedDownOpacity = 1.0f;
};

void SVGDrawContainerElement::containerDraw(SVGPort* port, SVGElementImpl* content,
                                            ValuesBlockSelector block, bool isImport)
{
    const DrawFrame frame = openDrawFrame(port, content, block, isImport);
    if (!frame.draws)
        return;
    {
        const HandedDownOpacity handed(port, frame.opacityHeir, frame.handedDownOpacity);
        DrawUtils::groupDraw(port, block, content, &frame.clip);
    }
    if (frame.group)
        port->EndTransparencyGroup();
    if (frame.outerGroup)
        port->EndTransparencyGroup();
    if (!frame.layoutNeeded && (port->drawingPattern() || !port->canTightenLayout(frame.working, 3)))
        return;
    storeChildrenLayout(port, content, frame.entry);
}

SVGDrawContainerElement::DrawFrame SVGDrawContainerElement::openDrawFrame(SVGPort* port,
                                                                          SVGElementImpl* content,
                                                                          ValuesBlockSelector block,
                                                                          bool isImport)
{
    DrawFrame frame;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    frame.entry = layoutEntry(port);
    const LayoutRecord record(this, frame.entry);

    const bool displayNone = content->getDisplay(link) == kSVGDisplayNone;
    if (isImport) {
        port->SetVisibility(displayNone ? kSVGVisibilityHidden : kSVGVisibilityVisible);
    } else if (displayNone) {
        record.empty(content);
        return frame;
    }

    const float handedDown = port->takeHandedDownOpacity(content);
    float opacity = content->getOpacity(link);
    bool group = opacity < 1;
    if (isImport && port->canDoGroupOpacity())
        group = false;
    bool isolated = false;
    bool ownRectangle = false;
    if (const CEnableBackground* background = content->getEnableBackground(link)) {
        if (background->isNew) {
            group = true;
            isolated = true;
            ownRectangle = rectangleIsGiven(background->rect);
        }
    }
    const SVGBlendingMode blending = getBlendingMode(link);
    const auto* knockoutValue = static_cast<const uint8_t*>(getKnockout(link));
    const bool knockout = knockoutValue && *knockoutValue;
    const auto* shareValue = static_cast<const float*>(getKelvoOpacityShare(link));
    const float share = shareValue ? *shareValue : 1.0f;
    if (isImport && port->canDoGroupOpacity()) {
        port->SetGroupOpacity(isolated, knockout, opacity, share == 0, blending);
        opacity = 1;
    }
    if (blending != 0 || knockout != port->isInKnockoutGroup())
        group = true;
    else if (!group && !port->getNeverAntialiasFlag() && clipWantsGroup(*content, link, block))
        group = true;

    // A group that only fades its content folds in what the parent handed
    // down; any other keeps its own and fades inside one more group.
    const bool onlyFades = !isolated && blending == 0 && knockout == port->isInKnockoutGroup()
        && share == 1.0f;
    float outerOpacity = 1.0f;
    if (handedDown < 1.0f) {
        if (onlyFades)
            opacity *= handedDown;
        else
            outerOpacity = handedDown;
        group = true;
    }
    // And hands its own fading down to a one child that can take it.
    if (group && onlyFades && opacity < 1.0f && !isImport && !port->drawingSpecial()
        && !nonEmpty(content->getClipPath(link))) {
        frame.opacityHeir = opacityHeir(*port, *content);
        if (frame.opacityHeir) {
            frame.handedDownOpacity = opacity;
            group = false;
        }
    }

    bool layoutNeeded = record.changed() || port->markerLayoutWhileDraw();
    SVGLayout working = record.layout();
    bool haveBounds = false;
    SVGInt16Rect groupBounds;
    if (group && !port->drawingSpecial() && !isImport && !ownRectangle) {
        if (layoutNeeded || port->canTightenLayout(working, 2)) {
            working = containerInnerDoLayout(port, nullptr, block, content, frame.entry, nullptr,
                                             false, 3);
            layoutNeeded = false;
        }
        groupBounds = working.rect;
        haveBounds = true;
    }

    const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
    if (!layoutNeeded && !working.rect.intersects(clip) && !port->drawingSpecial())
        return frame;

    SVGInt16Rect limited = groupBounds;
    limited.intersectWith(clip);
    if (outerOpacity < 1.0f)
        port->StartTransparencyGroup(haveBounds ? &limited : nullptr, false,
                                     port->isInKnockoutGroup(), outerOpacity, 1.0f,
                                     static_cast<SVGBlendingMode>(0),
                                     content->getColorInterpolation(link));
    if (group)
        port->StartTransparencyGroup(haveBounds ? &limited : nullptr, isolated, knockout, opacity,
                                     share, blending, content->getColorInterpolation(link));
    frame.working = working;
    frame.clip = clip;
    frame.draws = true;
    frame.group = group;
    frame.outerGroup = outerOpacity < 1.0f;
    frame.layoutNeeded = layoutNeeded;
    return frame;
}

void SVGDrawContainerElement::storeChildrenLayout(SVGPort* port, SVGElementImpl* content,
                                                  UDirectoryEntry* entry)
{
    SVGLayout stored = SVGLayout::tightEmptyLayout;
    for (XPNode* node = content->getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (!child)
            continue;
        const SVGLayout layout = recordOf(port, child);
        if (layout.status != 0)
            stored.unionWith(layout);
    }
    LayoutRecord(this, entry).store(stored, content);
}

// --- Layout ------------------------------------------------------------------

SVGLayout SVGDrawContainerElement::containerInnerDoLayout(
    SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, SVGElementImpl* content,
    UDirectoryEntry* entry, SVGLayout* accumulated, bool forced, SVGLayoutStatusValue status)
{
    SVGDescentGuard guard;
    SVGLayout total = SVGLayout::tightEmptyLayout;
    if (guard.allowed()) {
        PushedParentLink pushed(*port, this);
        bool childForced = forced;
        for (XPNode* node = content->getXPFirstChild(); node; node = node->getXPNextSibling()) {
            prefetchNextSiblings(node);
            SVGElementImpl* child = toSVGElementImpl(node);
            if (!child)
                continue;
            SVGLayout layout = SVGLayout::tightEmptyLayout;
            bool counts = false;
            SVGLayout current;
            if (!child->elementIsDisabled()
                && layoutIsCurrent(port, child, childForced, status, &current)) {
                total.unionWith(current);
                continue;
            }
            if (child->elementIsDisabled()) {
                resetBranchBoundsDevAndMarkUnchanged(child, true);
            } else if (SVGFilterElementBase* filter = child->getFilterElement(pushed.link())) {
                filter->doLayoutFilteredElement(child, port, block, layout, childForced, status);
                counts = true;
                if (areas)
                    areas->ignoreNextArea(false);
            } else {
                layout = child->doLayout(port, areas, block, childForced, status);
                counts = true;
            }
            if (areas)
                areas->addChangedArea(layout.rect);
            if (accumulated && counts) {
                accumulated->unionWith(layout);
                if (!layout.rect.isEmpty())
                    childForced = true;
            }
            total.unionWith(recordOf(port, child));
        }
    }
    LayoutRecord(this, entry).store(total, content);
    return total;
}

SVGLayout SVGDrawContainerElement::containerDoLayout(SVGPort* port, ChangedAreas* areas,
                                                     ValuesBlockSelector block,
                                                     SVGElementImpl* content, bool forced,
                                                     SVGLayoutStatusValue status)
{
    SVGLayout accumulated = SVGLayout::tightEmptyLayout;
    UDirectoryEntry* entry = layoutEntry(port);
    const LayoutRecord record(this, entry);
    const bool needed = record.changed() || port->drawingMarker();
    if (!needed && !port->canTightenLayout(record.layout(), status))
        return SVGLayout::tightEmptyLayout;

    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    if (content->getDisplay(link) == kSVGDisplayNone) {
        if (entry) {
            entry->setLayout(SVGLayout::tightEmptyLayout);
            entry->markAsUnchanged();
        } else {
            resetBranchBoundsDevAndMarkUnchanged(content, true);
        }
    } else {
        const SVGMatrix* transform = content->getTransform(kAnimatedValues);
        const bool saved = transform || nonEmpty(content->getClipPath(link));
        if (saved) {
            port->GSave();
            port->Concat(transform);
            DrawUtils::doClip(*content, port, block);
        }
        containerInnerDoLayout(port, areas, block, content, entry, &accumulated, forced, status);
        if (saved)
            port->GRestore();
    }
    if (areas)
        areas->ignoreNextArea(true);
    return needed ? accumulated : SVGLayout::tightEmptyLayout;
}

// --- Hit testing, the layout shortcut and boxes ---------------------------------

SVGElementImpl* SVGDrawContainerElement::containerHitTest(SVGPort* port,
                                                          const SVGElementImpl* content, short x,
                                                          short y, HitDetails* details)
{
    SVGDescentGuard guard;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    if (!guard.allowed() || content->getDisplay(link) == kSVGDisplayNone)
        return nullptr;
    const SVGMatrix* transform = content->getTransform(kAnimatedValues);
    const bool saved = transform || nonEmpty(content->getClipPath(link));
    if (saved) {
        port->GSave();
        port->Concat(transform);
        DrawUtils::doClip(*content, port, kAnimatedValues);
    }
    SVGElementImpl* hit = nullptr;
    {
        PushedParentLink pushed(*port, this);
        for (XPNode* node = content->getXPLastChild(); node && !hit;
             node = node->getXPPreviousSibling()) {
            SVGElementImpl* child = toSVGElementImpl(node);
            if (!child || child->elementIsDisabled())
                continue;
            // The element a hit is reported for: the hit shape, or the use
            // element whose instance holds it.
            if (child->hitTest(port, x, y, details))
                hit = details && details->reportedElement ? details->reportedElement : child;
        }
    }
    if (saved)
        port->GRestore();
    return hit;
}

bool SVGDrawContainerElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    SVGDescentGuard guard;
    if (!SVGElementImpl::transformLayout(port, matrix))
        return false;
    if (guard.allowed())
        containerDoTransformLayout(port, matrix);
    return true;
}

bool SVGDrawContainerElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                       ValuesBlockSelector block) const
{
    SVGDescentGuard guard;
    box = SVGRectangle::emptyRect;
    if (!port || !guard.allowed())
        return true;
    auto* self = const_cast<SVGDrawContainerElement*>(this);
    PushedParentLink pushed(*port, self);
    for (XPNode* node = getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (child && !child->elementIsDisabled())
            DrawUtils::ExpandBBoxForContainerUserSpaceBBox(child, child, port, box, block);
    }
    return true;
}

bool SVGDrawContainerElement::haveToSearchSubtree(XPNode**, UDirectory**)
{
    const auto* display = static_cast<const int32_t*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kTraitAtomDisplay, true));
    return !display || *display != kSVGDisplayNone;
}

// --- Change propagation and disabling ---------------------------------------------

void SVGDrawContainerElement::containerSetElementChanged(bool changed, bool notifyParent,
                                                         SVGElementImpl* content,
                                                         bool isDocumentElement)
{
    content->baseSetElementChanged(changed);
    if (!changed)
        return;
    markAsChanged();
    // The subtree is marked through a work list: a container child marks
    // its own entries and children here rather than in a nested call.
    std::vector<SVGElementImpl*> pending;
    pushChildren(pending, content);
    while (!pending.empty()) {
        SVGElementImpl* element = pending.back();
        pending.pop_back();
        auto* container = dynamic_cast<SVGDrawContainerElement*>(element);
        if (!container) {
            element->setElementChanged(true, false);
            continue;
        }
        container->baseSetElementChanged(true);
        container->markAsChanged();
        pushChildren(pending, container);
    }
    if (!notifyParent)
        return;
    if (!isDocumentElement) {
        if (SVGElementImpl* parent = getParentSVGElementImpl())
            parent->childElementChanged(getBoundsDev());
        return;
    }
    SVGContext* context = getSVGContext();
    if (!context)
        return;
    SVGInt16Rect old = getBoundsDev();
    if (!old.isEmpty()) {
        const SVGInt16Point origin = context->getViewportOrigin();
        old.offset(static_cast<short>(-origin.x), static_cast<short>(-origin.y));
        context->invalidateDevRect(&old);
    }
    const SVGDocument* document = getSVGOwnerDocument();
    if (!document || !document->waitingForExternalStyleSheet())
        context->requestLayout();
}

void SVGDrawContainerElement::childElementChanged(const SVGInt16Rect& area)
{
    SVGInt16Rect united = area;
    if (nonEmpty(getFilter(nullptr)))
        united.unionWith(getBoundsDev());
    SVGElementImpl::childElementChanged(united);
}

void SVGDrawContainerElement::setDisableFlags(unsigned int clear, unsigned int set)
{
    // The whole subtree through a work list; a child with a rule of its own
    // (the switch) applies it to its own subtree.
    SVGElementImpl::setDisableFlags(clear, set);
    std::vector<SVGElementImpl*> pending;
    pushChildren(pending, this);
    while (!pending.empty()) {
        SVGElementImpl* element = pending.back();
        pending.pop_back();
        auto* container = dynamic_cast<SVGDrawContainerElement*>(element);
        if (!container || !container->disablesWholeSubtree()) {
            element->setDisableFlags(clear, set);
            continue;
        }
        element->SVGElementImpl::setDisableFlags(clear, set);
        pushChildren(pending, element);
    }
}
