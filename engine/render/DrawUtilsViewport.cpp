// Matrices and viewports: the transforms from an element up to the
// document, inverses, the viewBox fit, and the clip a viewport puts around
// its content.
#include "DrawUtils.h"

#include <algorithm>
#include <cmath>

#include "SVGElementImpl.h"
#include "SVGLength.h"
#include "SVGPort.h"
#include "SVGRectType.h"
#include "SVGRectangle.h"

// Works out the matrices that place content and the clip that bounds it. Transforms from an
// element up to its topmost ancestor are gathered into one matrix, and separate helpers invert a
// matrix or multiply two in place. The viewBox fit turns an alignment code into scales and offsets
// through two small lookups. Starting a viewport first clips to its rectangle, narrowed by the
// clip insets, and then passes the rectangle and the caller's transform to the port, so the clip
// is laid down before the new viewport begins.
SVGMatrix DrawUtils::getRecursiveConcatMatrix(const SVGElementImpl& element)
{
    // The chain is walked from the element up, each ancestor's transform
    // acting after those below it; no call per level.
    SVGMatrix result = SVGMatrix::identity;
    for (const SVGElementImpl* current = &element; current;
         current = SVGElementImpl::toSVGElementImpl(current->getXPParentNode())) {
        if (const SVGMatrix* own = current->getTransform())
            result.concatRight(*own);
    }
    return result;
}

// Returns false and leaves out untouched when there is no usable inverse. The result is built in a
// local first, so out and in may be the same matrix.
bool DrawUtils::ComputeInverseMatrix(SVGMatrix* out, const SVGMatrix* in)
{
    // Doubles keep small products alive: two scales of 1e-30 give 1e-60, which a float would round
    // to 0.
    const double det = double(in->a) * in->d - double(in->c) * in->b;
    if (!std::isfinite(det) || det == 0)
        return false;
    const double k = 1.0 / det;
    const SVGMatrix inverse{float(in->d * k),
                            float(-in->b * k),
                            float(-in->c * k),
                            float(in->a * k),
                            float(k * (double(in->f) * in->c - double(in->e) * in->d)),
                            float(k * (double(in->e) * in->b - double(in->f) * in->a))};
    // A finite determinant is not enough. With scales of 1e-30 and e of 1e10, the new e is about
    // -1e40, beyond the range of a float.
    for (float part : {inverse.a, inverse.b, inverse.c, inverse.d, inverse.e, inverse.f}) {
        if (!std::isfinite(part))
            return false;
    }
    *out = inverse;
    return true;
}

// Replaces m by the product in which o acts first and the old m second. o must be another object
// than m, because its fields are read after m has begun to change.
void DrawUtils::ConcatMatrix(SVGMatrix& m, const SVGMatrix& o)
{
    const SVGMatrix old = m;
    m.a = old.a * o.a + old.c * o.b;
    m.b = old.b * o.a + old.d * o.b;
    m.c = old.a * o.c + old.c * o.d;
    m.d = old.b * o.c + old.d * o.d;
    m.e = old.e + old.a * o.e + old.c * o.f;
    m.f = old.f + old.b * o.e + old.d * o.f;
}

namespace {

// kAlignNone and kAlignMin both lead to an offset of 0 in offsetFor.
enum AxisAlign { kAlignMin, kAlignMid, kAlignMax, kAlignNone };

// The x and y parts of an alignment code.
void splitAlignment(int32_t align, AxisAlign* x, AxisAlign* y)
{
    // Codes 1 to 9 run through x in groups of three and through y within each group: 1 is max/max,
    // 5 mid/mid, 9 min/min. Code 0 has no alignment.
    static const AxisAlign kX[] = {kAlignNone, kAlignMax, kAlignMax, kAlignMax, kAlignMid,
                                   kAlignMid,  kAlignMid, kAlignMin, kAlignMin, kAlignMin};
    static const AxisAlign kY[] = {kAlignNone, kAlignMax, kAlignMid, kAlignMin, kAlignMax,
                                   kAlignMid,  kAlignMin, kAlignMax, kAlignMid, kAlignMin};
    // Guards the table reads; an unknown code is placed like code 0.
    if (align < 0 || align > 9) {
        *x = *y = kAlignNone;
        return;
    }
    *x = kX[align];
    *y = kY[align];
}

// room is what the scaled box leaves free, and is negative when the box overflows: -200 at mid
// gives -100, cutting both ends equally.
float offsetFor(AxisAlign align, float room)
{
    switch (align) {
    case kAlignMax:
        return room;
    case kAlignMid:
        return room * 0.5f;
    default:
        return 0;
    }
}

} // namespace

void DrawUtils::computeAlignAndMeetTransform(SVGMatrix& out, const SVGRectangle& viewport,
                                             const SVGRectangle& viewBox, float defaultScale,
                                             int32_t align, int32_t meetOrSlice)
{
    const bool haveBox = viewBox.width > 0 && viewBox.height > 0;
    float sx = viewBox.width > 0 ? viewport.width / viewBox.width : defaultScale;
    float sy = viewBox.height > 0 ? viewport.height / viewBox.height : defaultScale;
    // Code 0 keeps separate scales and may distort. Otherwise the larger scale covers the viewport
    // when meetOrSlice is 1, and the smaller one fits inside it for other values.
    if (align != 0) {
        const float uniform = meetOrSlice == 1 ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = uniform;
    }
    // Tested after the uniform scale is chosen, so a NaN picked there is replaced as well.
    if (std::isnan(sx))
        sx = 1;
    if (std::isnan(sy))
        sy = 1;
    float tx = 0;
    float ty = 0;
    if (haveBox) {
        AxisAlign alignX;
        AxisAlign alignY;
        splitAlignment(align, &alignX, &alignY);
        tx = offsetFor(alignX, viewport.width - viewBox.width * sx);
        ty = offsetFor(alignY, viewport.height - viewBox.height * sy);
    }
    // Subtracting the scaled box origin puts the box's corner on the viewport's: with viewport x
    // 10, scale 2 and box x 50, the shift is 10 - 100 = -90.
    out = SVGMatrix{sx, 0, 0, sy, tx + viewport.x - sx * viewBox.x,
                    ty + viewport.y - sy * viewBox.y};
}

void DrawUtils::applyCSSOverflowAndClipProperties(SVGPort* port, const SVGElementImpl& element,
                                                  const SVGRectangle& viewport)
{
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    // Visible overflow ends here, so the clip property is not consulted either.
    if (element.getOverflow(link) == kSVGOverflowVisible)
        return;
    float left = viewport.x;
    float top = viewport.y;
    float right = viewport.x + viewport.width;
    float bottom = viewport.y + viewport.height;
    const auto* clip = static_cast<const SVGRectType*>(element.getClip(link));
    if (clip && clip->isSet()) {
        // rect(top, right, bottom, left): each an inset from its own edge.
        const SVGLength* insets = clip->lengths();
        const auto length = [&](int index, SVGPort::LengthType type) {
            return element.convertSVGLength(port, link, insets[index], type);
        };
        top += length(0, SVGPort::kLengthVertical);
        right -= length(1, SVGPort::kLengthHorizontal);
        bottom -= length(2, SVGPort::kLengthVertical);
        left += length(3, SVGPort::kLengthHorizontal);
    }
    // Written as negated comparisons so that NaN edges, like crossed or touching ones, clip
    // everything.
    if (!(left < right) || !(top < bottom)) {
        port->ClipEverything();
        return;
    }
    // The clip path is made with all port options off; the old options returned here are put back
    // after Clip.
    const unsigned long options = port->SetPortOptions(0);
    port->NewPath();
    port->MoveTo(left, top);
    port->LineTo(left, bottom);
    port->LineTo(right, bottom);
    port->LineTo(right, top);
    port->ClosePath();
    port->Clip();
    port->SetPortOptions(options);
}

void DrawUtils::startViewport(SVGPort* port, const SVGElementImpl& element,
                              const SVGRectangle& viewport, const SVGMatrix& transform)
{
    applyCSSOverflowAndClipProperties(port, element, viewport);
    port->beginViewport(viewport, transform, &element);
}
