/*
 * Turns an element class id into a new element. The shared class list expands into a constant
 * table with a name, a make function and traits for each class, and a parallel array holds the
 * registered makers. Creation tries the registered maker first and falls back to the table row, so
 * a registration affects only elements made after it.
 */
#include "SVGElementClasses.h"

#include <type_traits>

#include "SVGColorProfileElementImpl.h"
#include "SVGDescElementImpl.h"
#include "SVGDrawDocument.h"
#include "SVGMPathElementImpl.h"
#include "SVGPlaceholderElements.h"
#include "SVGScriptElementImpl.h"
#include "SVGStyleElementImpl.h"
#include "SVGTitleElementImpl.h"
#include "SVGViewElementImpl.h"
#include "SVGfeLightSourceElementImpl.h"
#include "SVGfeMergeNodeElementImpl.h"

namespace {

template <class Placeholder>
SVGElementImpl* makePlaceholder(const SVGElementArguments& arguments,
                                SVGPlaceholderTraits traits)
{
    // The list gives this class groups of 0 because they depend on the element name. The traits
    // are a by-value copy, so the table row stays unchanged.
    if (std::is_same<Placeholder, svgplaceholder::SVGDrawTextContainerElement>::value)
        traits.presentationGroups = SVGTextContainerPresentationGroups(arguments.name);
    return new Placeholder(arguments, traits);
}

// The unused traits parameter keeps the signature that the table's function pointer needs.
template <class Own>
SVGElementImpl* makeOwn(const SVGElementArguments& arguments, SVGPlaceholderTraits)
{
    return new Own(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                   arguments.document, arguments.traitList);
}

struct ClassRow {
    const char* name;
    // The class of this layer, or the placeholder.
    SVGElementImpl* (*make)(const SVGElementArguments&, SVGPlaceholderTraits);
    SVGPlaceholderTraits traits;
};

// The enum expands the same list, so row and id match: SVGDrawAElement is id 0 and row 0.
const ClassRow kClassRows[] = {
#define SVG_PLACEHOLDER_ROW(name, groups, flags, type, classNumber) \
    {#name, &makePlaceholder<svgplaceholder::name>, {groups, flags, type, classNumber}},
#define SVG_OWN_ROW(name, groups, flags, type, classNumber) \
    {#name, &makeOwn<name>, {groups, flags, type, classNumber}},
    SVG_ELEMENT_CLASS_LIST(SVG_PLACEHOLDER_ROW, SVG_OWN_ROW)
#undef SVG_OWN_ROW
#undef SVG_PLACEHOLDER_ROW
};

const int kClassCount = static_cast<int>(SVGElementClassId::kCount);
static_assert(sizeof kClassRows / sizeof kClassRows[0] == kClassCount,
              "one row per element class");

// Constant-initialised, so that makers registered by other libraries'
// static initialisers are never overwritten.
SVGElementMaker s_makers[kClassCount] = {};

bool isValid(SVGElementClassId id)
{
    const int index = static_cast<int>(id);
    return index >= 0 && index < kClassCount;
}

} // namespace

void SVGRegisterElementMaker(SVGElementClassId id, SVGElementMaker maker)
{
    // An id out of range is ignored; a second registration replaces the first.
    if (isValid(id))
        s_makers[static_cast<int>(id)] = maker;
}

SVGElementImpl* SVGMakeElement(SVGElementClassId id, const SVGElementArguments& arguments)
{
    if (!isValid(id))
        return nullptr;
    const int index = static_cast<int>(id);
    // The maker's result is returned as it is, so a null from it does not fall back to the row.
    if (SVGElementMaker maker = s_makers[index])
        return maker(arguments);
    return kClassRows[index].make(arguments, kClassRows[index].traits);
}

const char* SVGElementClassName(SVGElementClassId id)
{
    return isValid(id) ? kClassRows[static_cast<int>(id)].name : "";
}
