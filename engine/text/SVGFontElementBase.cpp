/*
 * Sets up the elements of SVG fonts as non-rendering and carries their changes to the owner
 * document: one call resets its device information, the other marks its font manager for update.
 */
#include "SVGFontElementBase.h"

#include "SVGDrawDocument.h"
#include "SVGFontElementImpl.h"
#include "SVGFontManager.h"

SVGFontElementBase::SVGFontElementBase(const SVGElementArguments& arguments, int classNumber,
                                       unsigned long presentationGroups)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , m_classNumber(classNumber)
{
    setFlags(kNonRendering);
    setAndParseAllowedPresentationAttributes(presentationGroups);
}

void SVGFontElementBase::resetDocumentDevInfo() const
{
    // A document of another class gives null here, and the change then goes no further.
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    if (document && !document->isBeingDestructed())
        document->resetDevInfo();
}

void SVGFontElementBase::updateDocumentFonts() const
{
    auto* document = dynamic_cast<SVGDocument*>(getXPOwnerDocument());
    if (document && !document->isBeingDestructed() && document->getFontManager())
        document->getFontManager()->markForUpdate();
}

SVGFontElementImpl* SVGFontElementBase::parentFont() const
{
    // Null when the parent is no font element, so callers must check.
    return dynamic_cast<SVGFontElementImpl*>(getXPParentNode());
}
