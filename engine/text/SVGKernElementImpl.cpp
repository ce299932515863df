/*
 * Keeps a font's kerning in step with its kern elements: changing, inserting or removing one makes
 * the parent font reset its glyph table.
 */
#include "SVGKernElementImpl.h"

#include "SVGFontElementImpl.h"

void SVGKernElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    if (!isOwnChange(changed, notifyParent))
        return;
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
    // The kerning of laid-out text in the font may differ now.
    resetDocumentDevInfo();
}

void SVGKernElementImpl::OnInsertionInDocument()
{
    SVGFontElementBase::OnInsertionInDocument();
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
}

void SVGKernElementImpl::OnRemovalFromDocument()
{
    // The font is asked for before the base class handles the removal, the reverse of the order at
    // insertion.
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
    SVGFontElementBase::OnRemovalFromDocument();
}
