#include "DrawUtils.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "CParentLink.h"
#include "Clippable.h"
#include "ContentParentLinks.h"
#include "ReentryMark.h"
#include "SVGDescentGuard.h"
#include "SVGDrawDocument.h"
#include "SVGMaskElementBase.h"
#include "SVGElementImpl.h"
#include "SVGLayout.h"
#include "SVGLength.h"
#include "SVGMatrix.h"
#include "SVGPort.h"
#include "SVGRectangle.h"
#include "UDirectory.h"
#include "UDirectoryEntry.h"
#include "UDirectoryOperations.h"
#include "XPAtom.h"

namespace {

// What a mask spends of the walk's budget of referenced content. A mask
// image is made, filled and composited where a marker or a clip path only
// walks its content, so each mask spends as much as ten of those, and one
// more for each block of device pixels of its image: masks of the whole
// view that fan out reach the budget as soon as small masks covering as many
// pixels would.
const int32_t kMaskExpansions = 10;
const int64_t kMaskPixelsPerExpansion = 128 * 128;

// Spends what a mask image over the device rectangle costs beyond the
// expansion every mask takes; false when the budget is spent.
bool takeMaskPixels(const SVGMaskElementBase& mask, const SVGInt16Rect& deviceRect)
{
    if (deviceRect.isEmpty())
        return true;
    const int64_t pixels = int64_t(deviceRect.right - deviceRect.left) * (deviceRect.bottom - deviceRect.top);
    const int64_t extra = pixels / kMaskPixelsPerExpansion;
    return extra == 0
        || SVGDrawDocument::takeExpansion(mask, SVGDrawDocument::kReferencedContent, int32_t(extra));
}

// The element's device bounds from its last layout where they still hold:
// not changed since, and not empty. The element draws nothing outside
// them, so its mask need not be made there.
bool laidOutBounds(const SVGElementImpl& element, SVGPort* port, SVGInt16Rect& bounds)
{
    UDirectory* directory = port->getUDirectory();
    UDirectoryEntry* entry = directory ? directory->findEntry(&element, 0) : nullptr;
    const bool changed = entry ? entry->isChanged() : element.elementChanged();
    bounds = entry ? *entry->getBoundsDev() : element.getBoundsDev();
    return !changed && !port->getFullLayout() && !bounds.isEmpty();
}

// Attribute atoms of clip paths and masks.
const int kAtomClipPath = 124;
const int kAtomClipPathUnits = 125;
const int kAtomHeight = 281;
const int kAtomMaskContentUnits = 364;
const int kAtomMaskUnits = 365;
const int kAtomWidth = 681;
const int kAtomX = 685;
const int kAtomY = 716;

const int32_t kUserSpaceOnUse = 0;
const int32_t kObjectBoundingBox = 1;

int32_t keywordTrait(const SVGElementImpl& element, int atom)
{
    const void* value =
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const int32_t*>(value) : -1;
}

const SVGLength* lengthTrait(const SVGElementImpl& element, int atom)
{
    return static_cast<const SVGLength*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
}

bool validUnits(int32_t units)
{
    return units == kUserSpaceOnUse || units == kObjectBoundingBox;
}

// The element's unclipped bounding box as the matrix that maps the unit
// square onto it.
SVGMatrix boundingBoxMatrix(const SVGElementImpl* element, SVGPort* port,
                            ValuesBlockSelector block, bool* nonEmpty)
{
    SVGRectangle box{0, 0, 0, 0};
    element->getUserSpaceUnclippedBBox(port, box, block);
    *nonEmpty = box.width > 0 && box.height > 0;
    return SVGMatrix{box.width, 0, 0, box.height, box.x, box.y};
}

void concatInverse(SVGPort* port, const SVGMatrix& matrix)
{
    SVGMatrix inverse;
    if (matrix.calculateInverse(&inverse))
        port->Concat(&inverse);
}

// A path through the rectangle's corners, clipped to without
// anti-aliasing.
void clipToRectangle(SVGPort* port, const SVGRectangle& region)
{
    const unsigned long options = port->SetPortOptions(0);
    port->NewPath();
    port->MoveTo(region.x, region.y);
    port->LineTo(region.x + region.width, region.y);
    port->LineTo(region.x + region.width, region.y + region.height);
    port->LineTo(region.x, region.y + region.height);
    port->ClosePath();
    port->Clip();
    port->SetPortOptions(options);
}

// The mask element the reference names when it can mask the element, or
// null.
const SVGMaskElementBase* usableMask(const SVGElementImpl& element, const XPString& uri)
{
    auto* mask = dynamic_cast<const SVGMaskElementBase*>(element.getElementByURL(uri));
    if (!mask || element.isDescendedFrom(mask))
        return nullptr;
    const SVGLength* width = lengthTrait(*mask, kAtomWidth);
    const SVGLength* height = lengthTrait(*mask, kAtomHeight);
    if (!width || !height || !(width->value > 0) || !(height->value > 0))
        return nullptr;
    return validUnits(keywordTrait(*mask, kAtomMaskUnits)) ? mask : nullptr;
}

// The mask region in the units given, set up on the port. The port is in
// the masked element's user space already: the drawing frame concatenates
// the element's own transform before the mask step, so it is not given
// again here.
bool setUpRegion(const SVGElementImpl& element, const SVGMaskElementBase* mask, SVGPort* port,
                 int32_t units, SVGMatrix& box, SVGRectangle& region, ValuesBlockSelector block)
{
    region = SVGRectangle{0, 0, 1, 1};
    if (units == kObjectBoundingBox)
        return DrawUtils::setupMaskBBoxInPort(&element, mask, port, nullptr, box, region, block);
    return DrawUtils::setupMaskUserSpaceInPort(&element, mask, port, nullptr, region);
}

// Draws the mask's content into a mask port over the device rectangle;
// the mask record made from it, or null.
_SVGImageRecord* renderMask(const SVGElementImpl& element, const SVGMaskElementBase* mask,
                            SVGPort* port, const SVGInt16Rect& deviceRect,
                            const SVGRectangle& region, int32_t units, const SVGMatrix& box,
                            ValuesBlockSelector block)
{
    SVGPort* maskPort = port->beginMask(deviceRect);
    if (!maskPort)
        return nullptr;
    // Memory running out in the content ends the mask port before the
    // drawing unwinds past it.
    try {
        clipToRectangle(maskPort, region);
        SVGElementImpl& masked = const_cast<SVGElementImpl&>(element);
        UDirectoryEntry* entry = masked.getOrCreateUDirectoryEntry(maskPort);
        const UDirectoryOperations* directories = UDirectoryOperations::installed();
        if (entry && directories) {
            try {
                maskPort->setUDirectory(directories->maskDirectoryOf(entry));
            } catch (const std::bad_alloc&) {
                entry = nullptr;
                port->noteDrawingFailure();
            }
        }

        const int32_t contentUnits = keywordTrait(*mask, kAtomMaskContentUnits);
        const bool otherContentUnits = contentUnits != units;
        if (otherContentUnits) {
            maskPort->GSave();
            if (units == kObjectBoundingBox)
                concatInverse(maskPort, box);
            SVGMatrix contentBox = SVGMatrix::identity;
            SVGRectangle contentRegion;
            setUpRegion(element, mask, maskPort, contentUnits, contentBox, contentRegion, block);
        }
        {
            ContentParentLinks links(maskPort, element);
            const_cast<SVGMaskElementBase*>(mask)->mask(maskPort, block);
        }
        if (otherContentUnits)
            maskPort->GRestore();
        if (entry)
            masked.popUDirectory(maskPort);
    } catch (...) {
        port->disposeMask(port->endMask(maskPort));
        throw;
    }
    return port->endMask(maskPort);
}

} // namespace

void DrawUtils::doConcat(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block)
{
    if (const SVGMatrix* transform = element.getStoredTransform(block))
        port->Concat(transform);
}

void DrawUtils::doClip(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block)
{
    const XPString* uri = element.getClipPath(port->getCSSPropertyInheritParentLink());
    if (!uri || uri->empty())
        return;
    SVGElementImpl* target = SVGElementImpl::toSVGElementImpl(element.getElementByURL(*uri));
    // Clip path content adds itself to the clip through its clipping role.
    auto* clipPath = dynamic_cast<Clippable*>(target);
    const int32_t units = target ? keywordTrait(*target, kAtomClipPathUnits) : -1;
    if (!clipPath || target == &element || !target->isInAnySVGNamespace()
        || !target->isLocalNameEqual(XPAtom::atom(kAtomClipPath)) || !validUnits(units)) {
        port->ClipEverything();
        return;
    }
    bool boxed = false;
    SVGMatrix box = SVGMatrix::identity;
    if (units == kObjectBoundingBox) {
        box = boundingBoxMatrix(&element, port, block, &boxed);
        if (boxed)
            port->Concat(&box);
    }
    {
        ContentParentLinks links(port, element);
        clipPath->clip(port, block);
    }
    if (boxed)
        concatInverse(port, box);
}

_SVGImageRecord* DrawUtils::doMask(const SVGElementImpl& element, SVGPort* port,
                                   ValuesBlockSelector block)
{
    const XPString* uri = element.getMask(port->getCSSPropertyInheritParentLink());
    if (!uri || uri->empty())
        return nullptr;
    const SVGMaskElementBase* mask = usableMask(element, *uri);
    if (!mask) {
        port->ClipEverything();
        return nullptr;
    }
    // A mask reached again while its own content is drawn (a cycle through
    // the content's masks, clip paths, paints, markers or uses) cannot
    // apply; nor can one nested deeper than drawing goes, which would add
    // one more mask image to as many already made, nor one past the walk's
    // budget of referenced content (masks whose content draws the mask
    // below it twice, level after level).
    const ReentryMark busy(const_cast<SVGMaskElementBase*>(mask)->busyMark());
    const SVGDescentGuard level(SVGLeftOutContent::kDeepMasks);
    if (!busy.taken() || !level.allowed()
        || !SVGDrawDocument::takeExpansion(*mask, SVGDrawDocument::kReferencedContent, kMaskExpansions)) {
        port->ClipEverything();
        return nullptr;
    }
    const int32_t units = keywordTrait(*mask, kAtomMaskUnits);
    SVGMatrix box = SVGMatrix::identity;
    SVGRectangle region;
    _SVGImageRecord* record = nullptr;
    bool clipAll = false;

    port->GSave();
    setUpRegion(element, mask, port, units, box, region, block);
    if (region.width <= 0 || region.height <= 0) {
        clipAll = true;
    } else {
        SVGRectangle deviceRegion;
        port->transformUserSpaceToOriginalDevice(region, &deviceRegion);
        SVGInt16Rect deviceRect(deviceRegion);
        deviceRect.intersectWith(port->getClipRectInOriginalDeviceCoords());
        // A mask over the whole view for each of many small elements would
        // otherwise make and composite a whole view's image for each.
        SVGInt16Rect drawn;
        if (laidOutBounds(element, port, drawn)) {
            SVGInt16Rect narrowed = deviceRect;
            narrowed.intersectWith(drawn);
            if (!narrowed.isEmpty())
                deviceRect = narrowed;
        }
        const bool skip = deviceRect.isEmpty() && units == kObjectBoundingBox;
        if (!skip && !takeMaskPixels(*mask, deviceRect)) {
            clipAll = true;
        } else if (!skip && port->isImport() && port->canDoMaskElement()
            && port->SetMask(mask->getId().c_str(), deviceRect)) {
            // The exporting port takes the mask element itself.
        } else if (!skip) {
            const uint32_t refused = port->imageBudget().refusals();
            record = renderMask(element, mask, port, deviceRect, region, units, box, block);
            // A mask past the budget of pixels leaves out what it masks
            // rather than show it unmasked.
            clipAll = !record && port->imageBudget().refusals() != refused;
        }
        if (units == kObjectBoundingBox)
            concatInverse(port, box);
    }
    port->GRestore();
    // After the restore, so that the clip outlives the mask's own state.
    if (clipAll)
        port->ClipEverything();
    return record;
}

bool DrawUtils::setupMaskUserSpaceInPort(const SVGElementImpl*, const SVGMaskElementBase* mask, SVGPort* port,
                                         const SVGMatrix* transform, SVGRectangle& region)
{
    if (!mask)
        return false;
    if (transform)
        port->Concat(transform);
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    region.x = mask->getSVGLengthTrait(port, link, kAtomX, false, SVGPort::kLengthHorizontal);
    region.y = mask->getSVGLengthTrait(port, link, kAtomY, false, SVGPort::kLengthVertical);
    region.width =
        mask->getSVGLengthTrait(port, link, kAtomWidth, false, SVGPort::kLengthHorizontal);
    region.height =
        mask->getSVGLengthTrait(port, link, kAtomHeight, false, SVGPort::kLengthVertical);
    return true;
}

bool DrawUtils::setupMaskBBoxInPort(const SVGElementImpl* element, const SVGMaskElementBase* mask,
                                    SVGPort* port, const SVGMatrix* transform, SVGMatrix& box,
                                    SVGRectangle& region, ValuesBlockSelector block)
{
    if (!mask)
        return false;
    bool nonEmpty = false;
    box = boundingBoxMatrix(element, port, block, &nonEmpty);
    port->Concat(&box);
    if (transform)
        port->Concat(transform);
    // Numbers are fractions of the box, percentages hundredths; other units
    // leave the component as it was.
    float* components[] = {&region.x, &region.y, &region.width, &region.height};
    const int atoms[] = {kAtomX, kAtomY, kAtomWidth, kAtomHeight};
    for (int i = 0; i < 4; ++i) {
        const SVGLength* length = lengthTrait(*mask, atoms[i]);
        if (!length)
            continue;
        if (length->unit == kSVGLengthUserUnits)
            *components[i] = length->value;
        else if (length->unit == kSVGLengthPercentage)
            *components[i] = length->value * 0.01f;
    }
    return true;
}

void DrawUtils::transformLayout(SVGLayout& layout, const SVGMatrix& matrix)
{
    const bool tight = layout.status == 3;
    SVGInt16Rect& rect = layout.rect;
    const bool leftAtExtreme = rect.left == -32768;
    const bool topAtExtreme = rect.top == -32768;
    const bool rightAtExtreme = rect.right == 32767;
    const bool bottomAtExtreme = rect.bottom == 32767;
    const int grow = tight ? 1 : 0;
    const double left = double(rect.left - grow) * matrix.a + matrix.e;
    const double right = double(rect.right + grow) * matrix.a + matrix.e;
    const double top = double(rect.top - grow) * matrix.d + matrix.f;
    const double bottom = double(rect.bottom + grow) * matrix.d + matrix.f;

    // A left or top edge out of range opens the layout to the far left or
    // top; a right or bottom one to the far right or bottom.
    const auto nearEdge = [](double value) -> int16_t {
        const double edge = std::floor(value);
        if (!(edge > -32768 && edge < 32767))
            return -32768;
        return static_cast<int16_t>(edge);
    };
    const auto farEdge = [](double value) -> int16_t {
        const double edge = std::ceil(value);
        if (!(edge > -32768 && edge <= 32767))
            return 32767;
        return static_cast<int16_t>(edge);
    };
    if (!leftAtExtreme)
        rect.left = nearEdge(std::min(left, right));
    if (!rightAtExtreme)
        rect.right = farEdge(std::max(left, right));
    if (!topAtExtreme)
        rect.top = nearEdge(std::min(top, bottom));
    if (!bottomAtExtreme)
        rect.bottom = farEdge(std::max(top, bottom));
    if (tight)
        layout.status = 2;
}
