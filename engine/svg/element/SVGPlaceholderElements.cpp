/*
 * Sets up a placeholder element from its traits and maps text element names to the presentation
 * groups they accept. Flags and groups are applied once, in the constructor; the element type and
 * class number are kept for the getters.
 */
#include "SVGPlaceholderElements.h"

#include "SVGDrawDocument.h"

namespace {

// Text groups: the span groups plus "writing-mode" and "clip", "overflow".
const unsigned long kTextGroups = 0x18a9;
// kTextGroups without the bit 0x1000: 0x18a9 - 0x1000 = 0x08a9.
const unsigned long kSpanGroups = 0x08a9;

} // namespace

SVGPlaceholderElement::SVGPlaceholderElement(const SVGElementArguments& arguments,
                                             const SVGPlaceholderTraits& traits)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , m_elementType(traits.elementType)
    , m_classNumber(traits.classNumber)
{
    setFlags(traits.flags);
    setAndParseAllowedPresentationAttributes(traits.presentationGroups);
}

void SVGPlaceholderElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

// Names are compared whole; one that is neither "text" nor among the four spans gets 0, no groups
// at all.
unsigned long SVGTextContainerPresentationGroups(const XPString& localName)
{
    if (localName.compare("text") == 0)
        return kTextGroups;
    for (const char* span : {"tspan", "tref", "textPath", "altGlyph"}) {
        if (localName.compare(span) == 0)
            return kSpanGroups;
    }
    return 0;
}
