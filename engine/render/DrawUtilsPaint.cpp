// Setting the port up for a fill or a stroke from the element's computed
// style.
#include "DrawUtils.h"

#include <new>

#include "SVGLength.h"
#include "SVGDrawPaintServer.h"
#include "SVGElementImpl.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"
#include "TraitAtoms.h"

namespace {

// 1.0 or more gives 1, below 0 gives 0; NaN is passed on for the port to
// judge.
float clampOpacity(float opacity)
{
    // Both range tests are false for NaN, which is why it reaches the last return unchanged; 1.7
    // gives 1, -0.2 gives 0 and 0.4 stays 0.4.
    if (opacity >= 1.0f)
        return 1.0f;
    if (opacity < 0.0f)
        return 0.0f;
    return opacity;
}

// Reads the untyped pointer as a float. A null pointer means no share is given and counts as not
// zero, so the caller can tell "absent" from "exactly 0".
bool shareIsZero(const void* share)
{
    return share && *static_cast<const float*>(share) == 0.0f;
}

// The paint server the paint names, when it installs itself.
bool installPaintServer(const SVGElementImpl& element, const SVGPaint& paint, SVGPort* port,
                        bool fill)
{
    const XPString& uri = paint.getPaintServerReference();
    if (!paint.hasPaintServer() || uri.empty())
        return false;
    // The cast gives null for a null lookup result as well as for an element of another class, so
    // one test on the next line covers both.
    auto* server = dynamic_cast<SVGDrawPaintServer*>(element.getElementByURL(uri));
    // The server's own answer decides: when it returns false, setFillStrokePaint goes on to the
    // paint's colour.
    return server && server->InstallPaintServer(element, port, fill);
}

} // namespace

// False means there is nothing to fill with, and the opacity, interpolation and options of the
// port are then left as they were. The shared parameters follow only once a paint is in place.
bool DrawUtils::setFillPaint(const SVGElementImpl& element, const CParentLink* link,
                             SVGPort* port)
{
    const SVGPaint* fill = element.getFill(link);
    if (!fill || !setFillStrokePaint(element, *fill, port, true))
        return false;
    setCommonFillAndStrokeParameters(element, link, port, true);
    return true;
}

// Style values come from element, while lengths is the element whose convertSVGLength turns dashes
// and width into numbers. With skipGeometry the port keeps its present width, dashes, caps and
// joins.
bool DrawUtils::setStrokePaint(const SVGElementImpl& element, const CParentLink* link,
                               const SVGElementImpl& lengths, SVGPort* port, bool skipGeometry)
{
    const SVGPaint* stroke = element.getStroke(link);
    if (!stroke || !setFillStrokePaint(element, *stroke, port, false))
        return false;
    setCommonFillAndStrokeParameters(element, link, port, false);
    if (!skipGeometry)
        setStrokeSpecificParameters(element, link, lengths, port);
    return true;
}

bool DrawUtils::setFillStrokePaint(const SVGElementImpl& element, const SVGPaint& paint,
                                   SVGPort* port, bool fill)
{
    const CParentLink* link = SVGPort::cssPropertyInheritParentLinkOf(port);
    if (installPaintServer(element, paint, port, fill))
        return true;

    // A missing or unusable server falls back to the paint's colour.
    SVGColor color(paint);
    if (color.hasCurrent()) {
        const SVGRGBAQuad* current = element.getColor(link);
        // The current-colour type has to go before a concrete RGB is stored. Without a colour from
        // the element, the type stays unknown and getColorInfoNormalized decides whether that can
        // be painted.
        color.resetType(SVGColor::kUnknown);
        if (current)
            color.setRGB(current->r, current->g, current->b);
    }
    SVGColorSpace* space = nullptr;
    unsigned count = 0;
    float* components = nullptr;
    // Components of 0 to 1 (ICC components in their space's own units);
    // element 0 is the element's opacity.
    if (!port || !color.getColorInfoNormalized(&element, link, &space, &count, &components))
        return false;
    // Three ways to hand over the colour: device RGB from the scaled channels, sRGB when no colour
    // space came back, else the ICC space with its components.
    if (port->usingUncalibratedColor())
        port->SetDeviceRGBColor(color.getRedScaled(), color.getGreenScaled(),
                                color.getBlueScaled());
    else if (!space)
        port->Set_sRGB_Color(components[1], components[2], components[3]);
    else {
        // Slot 0 held the element's opacity. It becomes 1 before the array goes to the port, as
        // fill or stroke opacity travels separately through SetAlpha.
        components[0] = 1.0f;
        port->SetICCColor(space, components);
    }
    // The array came from getColorInfoNormalized and is released here for all three branches,
    // including the device RGB one that doesn't read it.
    svg_free(components);
    return true;
}

void DrawUtils::setCommonFillAndStrokeParameters(const SVGElementImpl& element,
                                                 const CParentLink* link, SVGPort* port,
                                                 bool fill)
{
    const float opacity = fill ? element.getFillOpacity(link) : element.getStrokeOpacity(link);
    const void* share =
        fill ? element.getKelvoFillOpacityShare(link) : element.getKelvoStrokeOpacityShare(link);
    port->SetColorInterpolation(element.getColorInterpolation(link));
    // The second argument is true only when a share exists and equals 0; the clamped opacity is
    // passed beside it, not multiplied by it.
    port->SetAlpha(clampOpacity(opacity), shareIsZero(share));
    port->SetBlendingMode(static_cast<SVGBlendingMode>(0));
    setRenderingPolicy(element, link, port);
}

void DrawUtils::setStrokeSpecificParameters(const SVGElementImpl& element,
                                            const CParentLink* link,
                                            const SVGElementImpl& lengths, SVGPort* port)
{
    unsigned long count = 0;
    const SVGLength* dashes = element.getStrokeDashArray(link, &count);
    // The nothrow form gives null instead of throwing, so null stands for either no dashes or no
    // memory; the else branch tests dashes and count again to tell them apart.
    float* values = dashes && count ? new (std::nothrow) float[count] : nullptr;
    if (values) {
        for (unsigned long i = 0; i < count; ++i)
            values[i] = lengths.convertSVGLength(port, link, dashes[i], SVGPort::kLengthDiagonal);
        const SVGLength* offset = element.getStrokeDashOffset(link);
        // A missing offset starts the pattern at 0. The values array is deleted right after this
        // call.
        port->SetLineDash(
            offset ? lengths.convertSVGLength(port, link, *offset, SVGPort::kLengthDiagonal) : 0,
            count, values);
        delete[] values;
    } else {
        // Without room for the lengths the stroke is drawn solid: not the
        // document's picture.
        if (dashes && count)
            port->noteDrawingFailure();
        // Set explicitly, so that a dash pattern from an earlier stroke does not carry over to
        // this one.
        port->SetLineDash(0, 0, nullptr);
    }
    const SVGLength* width = element.getStrokeWidth(link);
    port->SetLineWidth(
        width ? lengths.convertSVGLength(port, link, *width, SVGPort::kLengthDiagonal) : 1.0f);
    port->SetLineCap(element.getStrokeLineCap(link));
    port->SetLineJoin(element.getStrokeLineJoin(link));
    port->SetMiterLimit(element.getStrokeMiterLimit(link));
}

void DrawUtils::setRenderingPolicy(const SVGElementImpl& element, const CParentLink* link,
                                   SVGPort* port)
{
    unsigned long options = 0;
    // The flag holds back the shape and text bits, but image smoothing below is still decided by
    // the element.
    if (!port->getNeverAntialiasFlag()) {
        if (element.isShapeRenderingAntiAlias(link))
            options |= kShapeAntialias;
        const SVGTextRendering text = element.getTextRendering(link);
        if (element.isTextRenderingAntiAlias(text)) {
            options |= kTextAntialias;
            if (text == kSVGTextRenderingGeometricPrecision)
                options |= kTextGeometricPrecision;
        }
        options |= kRenderingHint;
    }
    if (element.isImageRenderingAntiAlias(link))
        options |= kImageSmoothing;
    // This bit may already be set above, so it is absent only when antialiasing is forbidden and
    // colour rendering is not optimizeSpeed.
    if (element.getColorRendering(link) == kSVGColorRenderingOptimizeSpeed)
        options |= kRenderingHint;
    port->SetPortOptions(options);
}
