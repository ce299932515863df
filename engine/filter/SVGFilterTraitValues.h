// The attribute values of the filter primitives and their children, read
// as the trait lists store them: numbers as float, keywords as their
// number, number lists as arrays of float.
#ifndef SVG_FILTER_TRAIT_VALUES_H
#define SVG_FILTER_TRAIT_VALUES_H

#include <cstdint>

#include "SVGElementImpl.h"
#include "SVGObjectArray.h"

namespace filtertraits {

inline const void* valueOf(const SVGElementImpl& element, int atom)
{
    return element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
}

// The number, or `fallback` when the element's class has no such trait.
inline float number(const SVGElementImpl& element, int atom, float fallback)
{
    const void* value = valueOf(element, atom);
    return value ? *static_cast<const float*>(value) : fallback;
}

// The keyword's number; 0, the first keyword of every filter table,
// without the trait.
inline int keyword(const SVGElementImpl& element, int atom)
{
    const void* value = valueOf(element, atom);
    return value ? int(*static_cast<const int32_t*>(value)) : 0;
}

// The list of numbers; null without the trait.
inline const SVGObjectArray<float>* numberList(const SVGElementImpl& element, int atom)
{
    return static_cast<const SVGObjectArray<float>*>(valueOf(element, atom));
}

} // namespace filtertraits

#endif // SVG_FILTER_TRAIT_VALUES_H
