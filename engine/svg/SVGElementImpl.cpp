/*
 * Ties an SVG element to the document that owns it: its attributes are parsed into trait values
 * when it enters, its trait list is told when it leaves, and each change notice is logged in order
 * and updates the changed mark. Context, animators, paint servers and the document's base-value
 * flag are reached through the owner document, looked up afresh on each call; without an SVG owner
 * these answer null or false, or leave the document's part undone. At load, an adapter object is
 * also installed so that the static converters can be called through an interface.
 */
#include "SVGElementImpl.h"

#include "SVGDocument.h"
#include "SVGElementConverters.h"

namespace {

// The element base's converters behind the trait containers' door.
class ElementConverters : public ISVGElementConverters {
public:
    bool getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out) const override
    {
        // The class name in front is needed here and in the overrides below: a plain call would
        // find the override itself and recurse without end.
        return SVGElementImpl::getSVGLengthFromCSSValue(value, out);
    }
    unsigned short getUnitsFromString(const XPString& text) const override
    {
        return SVGElementImpl::getUnitsFromString(text);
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

// Must stay above gInstallAtLoad: objects of one source file are initialized in the order of their
// definitions, and the installer hands out this one's address.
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
}

// Only the trait part and the presentation flags carry over. The copy starts with no base-value
// flag, marked as changed and with empty notice logs, whatever the state of the source.
SVGElementImpl::SVGElementImpl(const SVGElementImpl& other)
    : SVGTraitElement(other)
    , m_presentationAttributeFlags(other.m_presentationAttributeFlags)
{
}

SVGElementImpl::~SVGElementImpl() = default;

// A subclass that does not override this is cloned as a plain SVGElementImpl, without its own
// members.
XPNode* SVGElementImpl::cloneNodeShallow() const
{
    return new SVGElementImpl(*this);
}

void SVGElementImpl::OnInsertionInDocument()
{
    // The base goes first, so that parsing runs on an element whose insertion the base has already
    // handled; removal below goes the opposite way round.
    SVGTraitElement::OnInsertionInDocument();
    getTraitList().parseAllTraits(this);
}

void SVGElementImpl::OnRemovalFromDocument()
{
    getTraitList().OnRemovalFromDocument(this);
    SVGTraitElement::OnRemovalFromDocument();
}

SVGDocument* SVGElementImpl::getSVGOwnerDocument() const
{
    // The cast is checked at run time, so another kind of document gives null, as does no document
    // at all.
    return dynamic_cast<SVGDocument*>(getXPOwnerDocument());
}

SVGContext* SVGElementImpl::getSVGContext() const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document ? document->getSVGContext() : nullptr;
}

void SVGElementImpl::traitValueChanged(ValuesBlockSelector block, int atom)
{
    // Logged before the two calls, which are virtual and may run a subclass's code.
    m_traitChanges.emplace_back(block, atom);
    valuesChanged(block);
    setElementChanged(true, true);
}

void SVGElementImpl::valuesChanged(ValuesBlockSelector block)
{
    m_valuesChanges.push_back(block);
}

void SVGElementImpl::setFlagBaseValueChanged()
{
    // The element's own flag is set even when there is no SVG document to pass the news on to.
    m_flags |= kBaseValueChanged;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->setFlagBaseValueChanged(true);
}

void SVGElementImpl::removeDocumentAnimators()
{
    if (SVGDocument* document = getSVGOwnerDocument())
        document->getDocumentAnimatorList()->targetRemoved(this);
}

SVGTraitDocument* SVGElementImpl::getTraitDocument() const
{
    return getSVGOwnerDocument();
}

bool SVGElementImpl::urlIsValidPaintServer(const XPString& uri) const
{
    SVGDocument* document = getSVGOwnerDocument();
    return document && document->urlIsValidPaintServer(uri);
}

void SVGElementImpl::childElementChanged(const SVGInt16Rect&)
{
    // Sets the mark directly instead of through setElementChanged, so a child's change adds no
    // entry to the element's log.
    m_changed = true;
}

void SVGElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    m_elementChanges.emplace_back(changed, notifyParent);
    // Takes the value as given, so a call with false clears the mark, also one left by a child.
    m_changed = changed;
}
