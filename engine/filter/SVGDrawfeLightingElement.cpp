#include "SVGDrawfeLightingElement.h"

#include <algorithm>
#include <cmath>

#include "CFilterLight.h"
#include "CFilterMemory.h"
#include "CLightingSurface.h"
#include "FilterNumbers.h"
#include "FilterPixelArea.h"
#include "PushedParentLink.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"
#include "SVGfeLightSourceElementImpl.h"
#include "TraitAtoms.h"
#include "XPNamespace.h"

namespace {

// lighting-color, color-interpolation-filters and the colour group.
const unsigned long kLightingPresentationGroups = 529;

// A lit colour as a byte: rounded, at most 255, and 0 for anything not
// above 0 (NaN included).
unsigned char litByte(float value)
{
    if (!(value > 0))
        return 0;
    const float rounded = value + 0.5f;
    return rounded >= 255 ? 255 : static_cast<unsigned char>(rounded);
}

struct RowGeometry {
    float userX = 0;      // user-space x of the area's first column
    float stepX = 1;      // user units per column
    float userY = 0;      // user-space y of the row
    float slopeX = 0;     // surface scale / 255 x scale x
    float slopeY = 0;     // surface scale / 255 x scale y
    float heightScale = 0; // surface scale / 255
};

// Lights row y of the area in place from the slopes of its pixels.
void lightRow(unsigned char* pixels, int y, const FilterPixelArea& area,
              const CLightingSurface& surface, const CSurfaceSlope* slopes,
              const RowGeometry& geometry, const CFilterLight& light, const float color[3],
              bool specular, float exponent, unsigned char diffuseAlpha)
{
    unsigned char* p = area.rowStart(pixels, y);
    float userX = geometry.userX;
    for (int x = area.x1; x < area.x2; ++x, p += 4, userX += geometry.stepX) {
        CLightVector normal{0, 0, 1};
        const CSurfaceSlope slope = slopes[x];
        if ((slope.gx != 0 || slope.gy != 0) && geometry.heightScale != 0) {
            float fx, fy;
            surface.factorsAt(x, y, fx, fy);
            normal.x = -geometry.slopeX * fx * slope.gx;
            normal.y = -geometry.slopeY * fy * slope.gy;
        }
        CLightVector toLight;
        const float share = light.lightAt(userX, geometry.userY, geometry.heightScale * p[0], toLight);
        const float normalLength = normal.length();
        if (!specular) {
            const float cosine = normal.dot(toLight) / (normalLength * toLight.length());
            p[0] = diffuseAlpha;
            if (share > 0 && cosine > 0) {
                const float lit = cosine * share;
                p[1] = litByte(lit * color[0]);
                p[2] = litByte(lit * color[1]);
                p[3] = litByte(lit * color[2]);
            } else {
                p[1] = p[2] = p[3] = 0;
            }
            continue;
        }
        if (light.isPositional() && share > 0) {
            const float length = toLight.length();
            toLight.x /= length;
            toLight.y /= length;
            toLight.z /= length;
        }
        const CLightVector halfway{toLight.x, toLight.y, toLight.z + 1};
        const float base = normal.dot(halfway) / (halfway.length() * normalLength);
        if (!(share > 0) || !(base > 0)) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        const float lit = std::pow(base, exponent) * share;
        p[1] = litByte(lit * color[0]);
        p[2] = litByte(lit * color[1]);
        p[3] = litByte(lit * color[2]);
        // The brightest channel: the pixel stays a valid premultiplied one.
        p[0] = std::max(p[1], std::max(p[2], p[3]));
    }
}

} // namespace

SVGDrawfeLightingElement::SVGDrawfeLightingElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kLightingPresentationGroups, true, 0)
{
}

void SVGDrawfeLightingElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(kAlpha);
}

float SVGDrawfeLightingElement::getSurfaceScale() const
{
    return filtertraits::number(*this, kFilterAtomSurfaceScale, 1);
}

SVGRGBAQuad SVGDrawfeLightingElement::getLightColor() const
{
    const void* value = filtertraits::valueOf(*this, kFilterAtomLightColor);
    return value ? *static_cast<const SVGRGBAQuad*>(value) : SVGRGBAQuad{0, 0, 0, 0};
}

SVGRGBAQuad SVGDrawfeLightingElement::getLightingColor(const CParentLink* link) const
{
    const void* value = getComputedTraitValue(kTraitAtomLightingColor, link, true, false);
    return value ? *static_cast<const SVGRGBAQuad*>(value) : SVGRGBAQuad{255, 255, 255, 255};
}

const SVGfeLightSourceElementImpl* SVGDrawfeLightingElement::getLightSource() const
{
    const SVGfeLightSourceElementImpl* light = nullptr;
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (auto* source = dynamic_cast<const SVGfeLightSourceElementImpl*>(child))
            light = source;
    }
    return light;
}

bool SVGDrawfeLightingElement::isInDraftNamespace() const
{
    const XPNamespace* ns = getNamespace();
    return ns && ns->getVersion() < 2;
}

unsigned char* SVGDrawfeLightingElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    CFilterMemory* memory = pool();
    SVGDrawFilterElement* filter = owningFilter();
    if (!input || !memory || !filter)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels)
        return nullptr;
    const FilterPixelArea area(*this);
    if (!memory->isPlanning())
        clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);

    const SVGfeLightSourceElementImpl* source = getLightSource();
    Shading shading;
    if (!source || !getShading(shading))
        return pixels;
    const CFilterLight light(*source, isInDraftNamespace());
    if (light.changesNothing())
        return pixels;

    const int width = passWidth();
    const int height = passHeight();
    auto* slopes = static_cast<CSurfaceSlope*>(
        memory->allocMem(size_t(width > 0 ? width : 0) * 2 * sizeof(CSurfaceSlope)));
    if (!slopes || memory->isPlanning()) {
        memory->deleteMem(slopes);
        if (!slopes) {
            memory->deleteMem(pixels);
            return nullptr;
        }
        return pixels;
    }
    if (area.isEmpty()) {
        memory->deleteMem(slopes);
        return pixels;
    }

    SVGRGBAQuad lightColor = {0, 0, 0, 255};
    if (isInDraftNamespace()) {
        lightColor = getLightColor();
    } else if (SVGPort* port = filter->getPort()) {
        PushedParentLink element(*port, filter->getFilteredElement());
        PushedParentLink filterLink(*port, filter);
        lightColor = getLightingColor(port->getCSSPropertyInheritParentLink());
    } else {
        lightColor = getLightingColor(nullptr);
    }
    if (getLinearRGB())
        linearize(lightColor);
    const float color[3] = {lightColor.r * shading.constant, lightColor.g * shading.constant,
                            lightColor.b * shading.constant};

    const float heightScale = getSurfaceScale() / 255;
    RowGeometry geometry;
    const SVGRectangle& region = filter->getRegion();
    const float scaleX = filter->getScaleX();
    const float scaleY = filter->getScaleY();
    geometry.stepX = 1 / scaleX;
    geometry.userX = region.x + area.x1 / scaleX;
    geometry.heightScale = std::isfinite(heightScale) ? heightScale : 0;
    geometry.slopeX = geometry.heightScale * scaleX;
    geometry.slopeY = geometry.heightScale * scaleY;

    // Two rows of slopes: those of the row after next are taken once this
    // row is written, from rows still unwritten.
    const CLightingSurface surface(pixels, width, height);
    CSurfaceSlope* rows[2] = {slopes, slopes + width};
    surface.slopesOfRow(area.y1, area.x1, area.x2, rows[0]);
    if (area.y1 + 1 < area.y2)
        surface.slopesOfRow(area.y1 + 1, area.x1, area.x2, rows[1]);
    for (int y = area.y1; y < area.y2; ++y) {
        CSurfaceSlope* current = rows[(y - area.y1) & 1];
        geometry.userY = region.y + y / scaleY;
        lightRow(pixels, y, area, surface, current, geometry, light, color, shading.specular,
                 shading.exponent, shading.alpha);
        if (y + 2 < area.y2)
            surface.slopesOfRow(y + 2, area.x1, area.x2, current);
    }
    memory->deleteMem(slopes);
    return pixels;
}

void SVGDrawfeLightingElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                    const SVGInt32Rect& requested)
{
    SVGInt32Rect wider = requested;
    wider.x1 = saturatedInt32(static_cast<long double>(requested.x1) - 1);
    wider.y1 = saturatedInt32(static_cast<long double>(requested.y1) - 1);
    wider.x2 = saturatedInt32(static_cast<long double>(requested.x2) + 1);
    wider.y2 = saturatedInt32(static_cast<long double>(requested.y2) + 1);
    needed.unionWith(wider);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(wider);
}
