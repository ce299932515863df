/*
 * Supplies the lighting base class with the specular kind of shading, its constant and exponent
 * read from the element's traits with 1 passed as the fallback for each.
 */
#include "SVGDrawfeSpecularLightingElement.h"

#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

float SVGDrawfeSpecularLightingElement::getSpecularConstant() const
{
    return filtertraits::number(*this, kFilterAtomSpecularConstant, 1);
}

float SVGDrawfeSpecularLightingElement::getSpecularExponent() const
{
    return filtertraits::number(*this, kFilterAtomSpecularExponent, 1);
}

bool SVGDrawfeSpecularLightingElement::getShading(Shading& shading) const
{
    shading.specular = true;
    shading.constant = getSpecularConstant();
    shading.exponent = getSpecularExponent();
    return true;
}
