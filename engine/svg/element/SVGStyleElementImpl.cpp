/*
 * Turns the character data of a style element into a StyleSheet and keeps that sheet in the
 * document's list while the element is in the document. A new type, or the insertion of an element
 * that already has a sheet, runs createStyleSheetFromText() and then
 * createMediaListFromMediaAttribute(), in that order because the media text needs a sheet to go
 * on. The sheet pointer held through LinkStyle is the shared state: leaving the document only
 * unlists the sheet, while dropStyleSheet() and the destructor delete it.
 */
#include "SVGStyleElementImpl.h"

#include "MediaList.h"
#include "SVGDocument.h"
#include "SVGElementAtoms.h"
#include "SVGElementTexts.h"
#include "SVGFontManager.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"

namespace {

const char kCSSType[] = "text/css";

bool isAllBlanks(const XPString& text)
{
    // An empty text counts as blank too, as the loop then finds nothing to refuse.
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    }
    return true;
}

// The document restyles every element, and its fonts are looked at anew.
void restyle(SVGDocument& document)
{
    document.recascadeEntireDocument();
    document.getFontManager()->markForUpdate();
}

} // namespace

SVGStyleElementImpl::SVGStyleElementImpl(const XPString& localName, const XPString& prefix,
                                         const XPNamespace* ns, XPNamedNodeMap* attributes,
                                         SVGDocument* document, CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setAndParseAllowedPresentationAttributes(0);
    setFlags(kNonRendering);
}

SVGStyleElementImpl::SVGStyleElementImpl(const SVGStyleElementImpl& other)
    : SVGElementImpl(other)
    , LinkStyle()
{
}

SVGStyleElementImpl::~SVGStyleElementImpl()
{
    // A sheet still listed (the element was deleted without leaving the
    // document) must not outlive it in the list.
    SVGDocument* document = getSVGOwnerDocument();
    StyleSheet* sheet = getStyleSheet();
    // After OnRemovalFromDocument() the element still holds a sheet that is no longer listed, so
    // the list is asked before anything is removed.
    if (document && sheet && document->getStyleSheets()->containsStyleSheet(sheet))
        document->removeStyleSheet(sheet, true);
    delete sheet;
}

XPString SVGStyleElementImpl::getType() const
{
    const auto* type = static_cast<const XPString*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kElementAtomType, false));
    return type ? *type : XPString::emptyNonNullXPString();
}

bool SVGStyleElementImpl::dropStyleSheet(SVGDocument& document)
{
    StyleSheet* sheet = getStyleSheet();
    if (!sheet)
        return false;
    // The element lets go of the sheet first and the list second, so neither still points to it
    // when it is deleted.
    setStyleSheet(nullptr);
    document.removeStyleSheet(sheet, true);
    delete sheet;
    return true;
}

void SVGStyleElementImpl::createStyleSheetFromText()
{
    SVGDocument* document = getSVGOwnerDocument();
    if (!document)
        return;
    // Losing the old sheet is a change in itself: going from "text/css" to "text/plain" makes no
    // new sheet, yet the document must restyle.
    bool changed = dropStyleSheet(*document);
    if (getType().compare(kCSSType) == 0) {
        const XPString text =
            SVGGatherChildText(*this, SVGChildText::kWithoutCommentsBlankAfterEach);
        if (!isAllBlanks(text)) {
            if (StyleSheet* sheet = document->createStyleSheetFromString(text)) {
                setStyleSheet(sheet);
                document->appendStyleSheet(sheet, true);
                changed = true;
            }
        }
    }
    if (changed)
        restyle(*document);
}

void SVGStyleElementImpl::createMediaListFromMediaAttribute()
{
    const XPString media = getAttribute(XPString("media"));
    StyleSheet* sheet = getStyleSheet();
    SVGDocument* document = getSVGOwnerDocument();
    // Without a sheet or a media text nothing changes here, so no second restyle is spent.
    if (media.empty() || !sheet || !document)
        return;
    if (MediaList* list = sheet->getMedia())
        list->setMediaText(media);
    restyle(*document);
}

void SVGStyleElementImpl::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    // The text is parsed anew rather than the old sheet listed again, so children edited while the
    // element was outside the document count.
    if (getStyleSheet()) {
        createStyleSheetFromText();
        createMediaListFromMediaAttribute();
    }
}

void SVGStyleElementImpl::OnRemovalFromDocument()
{
    SVGDocument* document = getSVGOwnerDocument();
    if (StyleSheet* sheet = getStyleSheet()) {
        if (document) {
            // The pointer stays set, and OnInsertionInDocument() relies on that to know that the
            // text must be read again.
            document->removeStyleSheet(sheet, document->isBeingDestructed());
            document->getFontManager()->markForUpdate();
        }
    }
    SVGElementImpl::OnRemovalFromDocument();
}

void SVGStyleElementImpl::traitValueChanged(ValuesBlockSelector block, int atom)
{
    SVGElementImpl::traitValueChanged(block, atom);
    if (atom == kElementAtomType || atom == -2) {
        createStyleSheetFromText();
        createMediaListFromMediaAttribute();
    }
}

void SVGStyleElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}
