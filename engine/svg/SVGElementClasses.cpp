/*
 * Makes elements by class id. A maker registered for the id is used first; otherwise the id's
 * table row supplies a placeholder class and its traits.
 */
#include "SVGElementClasses.h"

#include <type_traits>

#include "SVGPlaceholderElements.h"

namespace {

template <class Placeholder>
SVGElementImpl* makePlaceholder(const SVGElementArguments& arguments,
                                SVGPlaceholderTraits traits)
{
    // Text containers take their presentation groups from the element's name instead of the row.
    // The traits are a copy, so the table is unaffected.
    if (std::is_same<Placeholder, svgplaceholder::SVGDrawTextContainerElement>::value)
        traits.presentationGroups = SVGTextContainerPresentationGroups(arguments.name);
    return new Placeholder(arguments, traits);
}

struct ClassRow {
    const char* name;
    SVGElementImpl* (*placeholder)(const SVGElementArguments&, SVGPlaceholderTraits);
    SVGPlaceholderTraits traits;
};

// Indexed by SVGElementClassId, so rows must follow the order of its values; the assertion below
// checks their number only.
const ClassRow kClassRows[] = {
#define SVG_CLASS_ROW(name, groups, flags, type, classNumber) \
    {#name, &makePlaceholder<svgplaceholder::name>, {groups, flags, type, classNumber}},
    SVG_ELEMENT_CLASS_LIST(SVG_CLASS_ROW)
#undef SVG_CLASS_ROW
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

// A later maker replaces an earlier one, and a null maker brings the placeholder back. An invalid
// id is ignored.
void SVGRegisterElementMaker(SVGElementClassId id, SVGElementMaker maker)
{
    if (isValid(id))
        s_makers[static_cast<int>(id)] = maker;
}

// Null for an id outside the table, kCount included.
SVGElementImpl* SVGMakeElement(SVGElementClassId id, const SVGElementArguments& arguments)
{
    if (!isValid(id))
        return nullptr;
    const int index = static_cast<int>(id);
    if (SVGElementMaker maker = s_makers[index])
        return maker(arguments);
    return kClassRows[index].placeholder(arguments, kClassRows[index].traits);
}

const char* SVGElementClassName(SVGElementClassId id)
{
    return isValid(id) ? kClassRows[static_cast<int>(id)].name : "";
}
