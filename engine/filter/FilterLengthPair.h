// The "number, optional second number" attributes of the primitives
// (radius, kernelUnitLength, baseFrequency), stored as pairs of lengths.
#ifndef FILTER_LENGTH_PAIR_H
#define FILTER_LENGTH_PAIR_H

#include "CLengthTraitContainers.h"
#include "SVGElementImpl.h"

// The pair, or null when the element's class has no such trait.
inline const SVGLengthPair* filterLengthPair(const SVGElementImpl& element, int atom)
{
    return static_cast<const SVGLengthPair*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
}

#endif // FILTER_LENGTH_PAIR_H
