/*
 * Builds, copies and destroys the state shared by SVG elements, and supplies default answers for
 * the hooks that element classes override. Questions about the context, cache, ids and paint
 * servers go through the owner SVG document, and an element without one answers null or false, or
 * does nothing. At load time a small adapter object hands the static CSS converters to the trait
 * containers. The cache entry list is made on first request and, like the style declarations and
 * the sprite record, is freed by the element. Value changes run from the stored trait through
 * traitValueChanged, which drops affected sprites before the change is passed on.
 */
#include "SVGElementImpl.h"

#include "CSSStyleDeclaration.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDocumentAtoms.h"
#include "TraitAtoms.h"
#include "SVGDrawDocument.h"
#include "SVGElementConverters.h"
#include "SVGExtensionFeature.h"
#include "SVGPointerStack.h"
#include "SVGPort.h"
#include "SVGSpriteRecord.h"
#include "UDirectoryOperations.h"
#include "XPAtom.h"

namespace {

// The element base's converters behind the trait containers' door.
class ElementConverters : public ISVGElementConverters {
public:
    bool getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out) const override
    {
        return SVGElementImpl::getSVGLengthFromCSSValue(value, out);
    }
    float getNumberAndUnitsFromString(const XPString& text, float defaultValue,
                                      unsigned short* unit) const override
    {
        // The interface takes a pointer but the converter a reference, so the unit pointer must
        // not be null.
        return SVGElementImpl::getNumberAndUnitsFromString(text, defaultValue, *unit);
    }
    bool getFontSizeFromKeyword(const XPString& keyword, SVGLength* out) const override
    {
        return SVGElementImpl::getFontSizeFromKeyword(keyword, out);
    }
    bool getFontSizeFromCSSValue(const CSSValue& value, SVGLength* out) const override
    {
        return SVGElementImpl::getFontSizeFromCSSValue(value, out);
    }
    void getRGBFloatsFromCSSRGBColor(const CSSRGBColor* color, float* r, float* g,
                                     float* b) const override
    {
        SVGElementImpl::getRGBFloatsFromCSSRGBColor(color, r, g, b);
    }
    bool getStrokeDashArrayFromCSSValue(const CSSValue& value, SVGDashArray* out) const override
    {
        return SVGElementImpl::getStrokeDashArrayFromCSSValue(value, out);
    }
    bool getTextDecorationFromCSSValue(const CSSValue& value, unsigned char* out) const override
    {
        return SVGElementImpl::getTextDecorationFromCSSValue(value, out);
    }
    bool getGlyphOrientationVerticalFromCSSValue(const CSSValue& value,
                                                 SVGGlyphOrientation* out) const override
    {
        return SVGElementImpl::getGlyphOrientationVerticalFromCSSValue(value, out);
    }
    bool getGlyphOrientationHorizontalFromCSSValue(const CSSValue& value,
                                                   SVGGlyphOrientation* out) const override
    {
        return SVGElementImpl::getGlyphOrientationHorizontalFromCSSValue(value, out);
    }
    bool getSVGStringListFromCSSValue(const CSSValue& value, SVGStringList* out) const override
    {
        return SVGElementImpl::getSVGStringListFromCSSValue(value, out);
    }
    float getAngleFromString(const XPString& text, float defaultValue) const override
    {
        return SVGElementImpl::getAngleFromString(text, defaultValue);
    }
};

// Objects in one source file are initialized in order of definition, so this must stay above
// gInstallAtLoad, whose constructor hands out its address.
const ElementConverters gElementConverters;

// Whatever links the element base in gets its converters behind the door
// before any element exists.
struct InstallAtLoad {
    InstallAtLoad() { SVGElementConverters::install(&gElementConverters); }
} gInstallAtLoad;

} // namespace

SVGElementImpl::SVGElementImpl(const XPString& localName, const XPString& prefix,
                               const XPNamespace* ns, XPNamedNodeMap* attributes,
                               SVGDocument* document, CTraitContainer* traitList)
    : SVGTraitElement(document, XPString(), attributes, localName, prefix, ns, traitList)
{
    // The base class is complete by now and holds the attributes. Virtual calls made from here
    // still reach this class, not the derived element class, whose constructor has not run.
    readAttributesAtConstruction();
}

// Members absent from the list start from their in-class defaults, so the pointer stacks, entry
// list and sprite record are null and no two elements free the same one. The observer part is
// built new, so pending resources of the source are not counted here. Flags are masked: 0x0013
// becomes 0x0002, keeping the viewport bit and dropping the changed and failed-feature bits.
SVGElementImpl::SVGElementImpl(const SVGElementImpl& other)
    : SVGTraitElement(other)
    , ICSSStyleParentElement()
    , ExternalResourceObserver()
    , m_id(other.m_id)
    , m_flags(other.m_flags & kCopiedFlags)
    , m_presentationAttributeFlags(other.m_presentationAttributeFlags)
{
    // The copy goes through makeStyleDeclaration so that its parent links name this element, not
    // the one copied from.
    if (other.m_style)
        m_style = makeStyleDeclaration(other.m_style);
    if (other.m_presentationStyle)
        m_presentationStyle = new CSSStyleDeclaration(*other.m_presentationStyle);
}

SVGElementImpl::~SVGElementImpl()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // This runs while the element's members are still whole; the deletes come after it.
    detachFromWaitingDocument();
    // The element owns everything released from here to the end. Any of these may still be null,
    // which delete accepts.
    delete m_style;
    delete m_presentationStyle;
    delete m_pointerStacks[0];
    delete m_pointerStacks[1];
    deleteUDirectoryEntries();
    delete m_spriteRecord;
}

SVGElementImpl* SVGElementImpl::toSVGElementImpl(XPNode* node)
{
    // The base call does the checking and the cast here does none, so this relies on every trait
    // element being an SVGElementImpl. A null stays null.
    return static_cast<SVGElementImpl*>(SVGTraitElement::toSVGTraitElement(node));
}

const SVGElementImpl* SVGElementImpl::toSVGElementImpl(const XPNode* node)
{
    return static_cast<const SVGElementImpl*>(SVGTraitElement::toSVGTraitElement(node));
}

CSSStyleDeclaration* SVGElementImpl::makeStyleDeclaration(const CSSStyleDeclaration* copyOf) const
{
    // The declaration needs a writable element to report script changes to, hence the cast in a
    // const method. The caller owns the result.
    auto* self = const_cast<SVGElementImpl*>(this);
    CSSStyleDeclaration* declaration =
        copyOf ? new CSSStyleDeclaration(*copyOf) : new CSSStyleDeclaration();
    declaration->setStyleParentElement(self);
    declaration->setXPOwnerElement(self);
    return declaration;
}

// --- Owner and context --------------------------------------------------

SVGDocument* SVGElementImpl::getSVGOwnerDocument() const
{
    return SVGDocument::toSVGDocument(getXPOwnerDocument());
}

SVGContext* SVGElementImpl::getSVGContext() const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document ? document->getSVGContext() : nullptr;
}

void SVGElementImpl::setDefaultStatus(const unsigned short* text, unsigned long priority) const
{
    // Without a context there is no status line to write to, and the text is dropped.
    if (SVGContext* context = getSVGContext())
        context->setDefaultStatus(text, priority);
}

SVGTraitDocument* SVGElementImpl::getTraitDocument() const
{
    return getSVGOwnerDocument();
}

void SVGElementImpl::removeDocumentAnimators()
{
    // The animator list belongs to drawing documents, so with any other kind of owner there is
    // nothing to remove.
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    if (CDocumentAnimatorList* animators = document ? document->getDocumentAnimatorList() : nullptr)
        animators->targetRemoved(this);
}

SVGCache* SVGElementImpl::getSVGCache() const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document ? document->getSVGCache() : nullptr;
}

XPElement* SVGElementImpl::getElementByURL(const XPString& url) const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document ? document->getElementByURL(url) : nullptr;
}

bool SVGElementImpl::urlIsValidPaintServer(const XPString& uri) const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document && document->urlIsValidPaintServer(uri);
}

// The search starts at the parent, so a nested svg reports the one around it. For a rect in a g in
// a symbol in an svg, the answer is the symbol.
SVGElementImpl* SVGElementImpl::getViewportElement() const
{
    const XPString& svg = XPAtom::atom(kAtomSvg);
    const XPString& symbol = XPAtom::atom(kAtomSymbol);
    for (SVGElementImpl* ancestor = getParentSVGElementImpl(); ancestor;
         ancestor = ancestor->getParentSVGElementImpl()) {
        // The namespace is tested as well as the name, so a foreign element that happens to be
        // called svg is passed over.
        if (ancestor->isInAnySVGNamespace()
            && (ancestor->isLocalNameEqual(svg) || ancestor->isLocalNameEqual(symbol)))
            return ancestor;
    }
    return nullptr;
}

SVGElementImpl* SVGElementImpl::getAncestorSVG() const
{
    // Unlike getViewportElement, this starts at the element itself and goes by the viewport flag
    // rather than by name, so a symbol without that flag is skipped.
    for (const SVGElementImpl* element = this; element;
         element = element->getParentSVGElementImpl()) {
        if (element->m_flags & kSVGViewport)
            return const_cast<SVGElementImpl*>(element);
    }
    return nullptr;
}

bool SVGElementImpl::myNamespaceIsBefore(int id) const
{
    const XPNamespace* ns = getNamespace();
    // The comparison is strict: an element whose namespace id equals the given one is not before
    // it.
    return ns && ns->getType() < id;
}

bool SVGElementImpl::isInAnySVGNamespace() const
{
    return isInNamespace(SVGDocument::kSVGNamespace);
}

bool SVGElementImpl::isInAnyDerizEDINamespace() const
{
    return isInNamespace(SVGDocument::kExtensionNamespace);
}

bool SVGElementImpl::isInAnySVGOrDerizEDINamespace() const
{
    return isInAnySVGNamespace() || isInAnyDerizEDINamespace();
}

bool SVGElementImpl::supports(const XPString& feature, const XPString& version) const
{
    // An extension feature counts only together with an accepted version; any other pair gets the
    // plain DOM element's answer.
    return (SVGIsExtensionFeature(feature) && SVGIsVersionOneNumber(version))
        || XPElement::supports(feature, version);
}

// --- Ids ----------------------------------------------------------------

void SVGElementImpl::addNamedElement()
{
    if (SVGDocument* document = getSVGOwnerDocument())
        document->addNamedElement(this);
}

void SVGElementImpl::removeNamedElement()
{
    if (SVGDocument* document = getSVGOwnerDocument())
        document->removeNamedElement(this);
}

// --- Flags, layout and sprites -------------------------------------------

void SVGElementImpl::setFlagBaseValueChanged()
{
    // The change is noted twice, here and on the document. clearFlagBaseValueChanged resets only
    // the element's bit, so the document's flag has to be cleared separately.
    m_flags |= kBaseValueChanged;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->setFlagBaseValueChanged(true);
}

void SVGElementImpl::setDisableFlags(unsigned int clear, unsigned int set)
{
    // A bit present in both arguments ends up set. With flags 0x0090, clear 0x00f0 and set 0x0080,
    // the result is 0x0080: still disabled by an ancestor, no longer by a failed feature.
    m_flags = (m_flags & ~clear) | set;
}

void SVGElementImpl::setSpriteRecord(SVGSpriteRecord* record)
{
    // Setting the record already held must do nothing, or the delete below would free the very
    // record being stored.
    if (record == m_spriteRecord)
        return;
    delete m_spriteRecord;
    m_spriteRecord = record;
}

SVGLayout SVGElementImpl::getLayout() const
{
    // Bounds and status travel together, so a layout saved here can be put back through setLayout.
    SVGLayout layout;
    layout.rect = m_boundsDev;
    layout.status = m_layoutStatus;
    return layout;
}

void SVGElementImpl::setLayout(const SVGLayout& layout)
{
    m_boundsDev = layout.rect;
    m_layoutStatus = static_cast<SVGLayoutStatusValue>(layout.status);
}

UDirectoryEntryList* SVGElementImpl::getUDirectoryEntryList() const
{
    // The member is mutable so that this const getter can fill it in. While no operations are
    // installed it stays null, and the next call tries again.
    if (!m_udirectoryEntries) {
        if (const UDirectoryOperations* operations = UDirectoryOperations::installed())
            m_udirectoryEntries = operations->newEntryList();
    }
    return m_udirectoryEntries;
}

// This doesn't make a list: an element without one has no cached instances to mark.
void SVGElementImpl::markAsChanged()
{
    // A list exists only where operations were installed to make it.
    if (m_udirectoryEntries)
        UDirectoryOperations::installed()->markEntryListChanged(m_udirectoryEntries);
}

void SVGElementImpl::deleteUDirectoryEntries()
{
    // The list stays the element's while it goes: destroying one entry
    // (the directory of a use instance) can take another entry of this
    // element out of it, and must not make a new list.
    if (m_udirectoryEntries) {
        UDirectoryOperations::installed()->deleteEntryList(m_udirectoryEntries);
        m_udirectoryEntries = nullptr;
    }
}

// --- Values --------------------------------------------------------------

void SVGElementImpl::traitValueChanged(ValuesBlockSelector block, int)
{
    // The element class hears of the new value first, through its valuesChanged override, before
    // sprites are dropped and ancestors are told. The base version of that hook does nothing.
    valuesChanged(block);
    // The walk through the sprite runs is spent only on elements marked as drawn into one.
    if (m_flags & kSpriteContent)
        cancelSprite(nullptr);
    setElementChanged(true, true);
}

bool SVGElementImpl::isExternalResourcesRequired() const
{
    const XPString& name = XPAtom::atom(kAtomExternalResourcesRequired);
    // The match is exact, so "True" or a value with spaces around it doesn't count, nor does an
    // empty one.
    return getAttribute(name).compare(XPAtom::atom(kTraitAtomTrue).c_str()) == 0;
}

// --- Hooks of the drawing code --------------------------------------------

bool SVGElementImpl::getUserSpaceUnclippedBBox(SVGPort*, SVGRectangle& box,
                                               ValuesBlockSelector) const
{
    // The box is written even though the answer is false, so a caller has to look at the result
    // before using the extents. getBBox turns this case into a zero box.
    box = SVGRectangle::emptyRect;
    return false;
}

SVGInt16Rect SVGElementImpl::getSelectionBoundsDev(SVGPort*, SVGSelectionData*,
                                                   SVGInt16Point* offset)
{
    // The offset is optional. This default ignores the selection and answers with the bounds of
    // the last layout in the document tree.
    if (offset)
        *offset = SVGInt16Point();
    return m_boundsDev;
}

UDirectoryEntry* SVGElementImpl::createUDirectoryEntry(UDirectory* directory)
{
    const UDirectoryOperations* operations = UDirectoryOperations::installed();
    return operations ? operations->newEntry(directory, this) : nullptr;
}

// A walk down to an element leaves the port in the element's user space,
// as drawing does; the walk back up undoes the step. A transform without
// an inverse could not be undone, so neither step takes it.
void SVGElementImpl::moveUpTheTree(SVGPort* port) const
{
    // Both steps read the animated block and apply the same test for an inverse, which keeps them
    // paired: the transform must not change between the walk down and the walk up.
    const SVGMatrix* transform = getTransform(kAnimatedValues);
    SVGMatrix inverse;
    // After moveDownTheTree has applied a shift of 10, this applies a shift of -10 and the port is
    // back where it was.
    if (port && transform && transform->calculateInverse(&inverse))
        port->Concat(&inverse);
}

void SVGElementImpl::moveDownTheTree(SVGPort* port) const
{
    const SVGMatrix* transform = getTransform(kAnimatedValues);
    // The inverse is computed here only to learn whether one exists; its value is not used. A
    // scale by 0 has none, so the port stays as it is in both directions.
    SVGMatrix inverse;
    if (port && transform && transform->calculateInverse(&inverse))
        port->Concat(transform);
}
