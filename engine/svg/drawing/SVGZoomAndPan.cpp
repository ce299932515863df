/*
 * Reads one of two animated trait values, chosen by the version of the element's namespace, and
 * allows zooming and panning when that value is missing.
 */
#include "SVGZoomAndPan.h"

#include <cstdint>

#include "SVGElementImpl.h"
#include "XPNamespace.h"

namespace {

const int kAtomEnableZoomAndPanControls = 48;
const int kAtomZoomAndPan = 726;
const int32_t kZoomAndPanDisable = 0;

} // namespace

bool SVGAllowsZoomAndPan(const SVGElementImpl& element)
{
    const CTraitList& values = element.getTraitList();
    const XPNamespace* ns = element.getNamespace();
    // An element without a namespace is treated like the later versions.
    if (ns && ns->getVersion() <= 1) {
        const auto* enabled = static_cast<const uint8_t*>(
            values.getTraitValueOrDefault(kAnimatedValues, kAtomEnableZoomAndPanControls, false));
        return !enabled || *enabled;
    }
    const auto* zoom = static_cast<const int32_t*>(
        values.getTraitValueOrDefault(kAnimatedValues, kAtomZoomAndPan, false));
    return !zoom || *zoom != kZoomAndPanDisable;
}
