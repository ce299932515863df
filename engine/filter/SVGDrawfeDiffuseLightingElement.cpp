#include "SVGDrawfeDiffuseLightingElement.h"

#include <cmath>

#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

float SVGDrawfeDiffuseLightingElement::getDiffuseConstant() const
{
    return filtertraits::number(*this, kFilterAtomDiffuseConstant, 1);
}

float SVGDrawfeDiffuseLightingElement::getResultScale() const
{
    return filtertraits::number(*this, kFilterAtomResultScale, 0);
}

bool SVGDrawfeDiffuseLightingElement::getShading(Shading& shading) const
{
    float scale = 1;
    if (isInDraftNamespace()) {
        scale = getResultScale();
        if (scale < 0 || std::isnan(scale))
            return false;
        // The default: the result is divided by it, and a result divided by
        // nothing would be all infinities.
        if (scale == 0)
            scale = 1;
    }
    shading.specular = false;
    shading.constant = getDiffuseConstant() / scale;
    const float alpha = 255 / scale;
    shading.alpha = alpha >= 255 ? 255 : static_cast<unsigned char>(alpha);
    return true;
}
