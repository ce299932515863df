// Pieces the typed trait containers share: storing a value only when it
// differs, clamping numbers into a container's bounds, splitting off a
// first token, reading integers the way the C library does without its
// overflow, and handing a value text to the CSS parser as the value of one
// property (reporting the parser's complaint to the host).
#ifndef C_TRAIT_CONTAINER_SUPPORT_H
#define C_TRAIT_CONTAINER_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <memory>

#include "CSSStyleDeclaration.h"
#include "SVGObjectArray.h"
#include "XPString.h"

class CSSValue;
class SVGTraitElement;
class XPZString;

// Assigns source to destination unless they compare equal; true when it
// wrote.
template <class T>
bool storeIfDifferent(void* destination, const void* source)
{
    T& stored = *static_cast<T*>(destination);
    const T& wanted = *static_cast<const T*>(source);
    if (stored == wanted)
        return false;
    stored = wanted;
    return true;
}

// Copies an array value unless it is equal or the validator (when there
// is one) rejects it; true when it wrote. False, leaving the value as it
// was, when memory runs out.
template <class T>
bool storeArray(void* destination, const void* source,
                bool (*validator)(const SVGObjectArray<T>&) = nullptr)
{
    auto& stored = *static_cast<SVGObjectArray<T>*>(destination);
    const auto& wanted = *static_cast<const SVGObjectArray<T>*>(source);
    if (stored == wanted || (validator && !validator(wanted)))
        return false;
    return stored.assign(wanted);
}

// Constructs an empty value in raw block memory, and destroys one.
template <class T>
void constructValue(void* value)
{
    new (value) T();
}

template <class T>
void destroyValue(void* value)
{
    static_cast<T*>(value)->~T();
}

class CTraitContainerSupport {
public:
    // The number within [minimum, maximum]; NaN counts as 0.
    static float clamp(float value, float minimum, float maximum)
    {
        if (std::isnan(value))
            value = 0;
        if (value < minimum)
            return minimum;
        if (value > maximum)
            return maximum;
        return value;
    }
    // The text's leading integer as the C library reads it (blanks, a
    // sign, digits; 0 without digits), saturated to the int range rather
    // than overflowing.
    static int32_t readInteger(const XPString& text);
    // The first token of the text at the delimiters (an atom's text), and
    // the rest of the text from the token after it on (empty when none).
    static void splitFirstToken(const XPString& text, const XPString& delimiters, XPString* first,
                                XPString* rest);

    // The declarations of "<property>: <text>" (the property's atom names
    // it), or null when the parser makes none. With an element, a parse
    // complaint goes to its host's status line.
    static std::unique_ptr<CSSStyleDeclaration> parseAsProperty(int propertyAtom,
                                                                const XPString& text,
                                                                const SVGTraitElement* reporter);
    // The value of the block's only declaration, or null when the block
    // does not hold exactly one.
    static const CSSValue* singleValue(const CSSStyleDeclaration* block);
    // Shows a non-empty message on the element's host status line.
    static void report(const SVGTraitElement* element, const XPZString& message);
};

#endif // C_TRAIT_CONTAINER_SUPPORT_H
