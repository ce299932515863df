#include "SVGElementImpl.h"

#include "SVGDocument.h"

SVGElementImpl::SVGElementImpl(const XPString& localName, const XPString& prefix,
                               const XPNamespace* ns, XPNamedNodeMap* attributes,
                               SVGDocument* document, CTraitContainer* traitList)
    : SVGTraitElement(document, XPString(), attributes, localName, prefix, ns, traitList)
{
}

SVGElementImpl::SVGElementImpl(const SVGElementImpl& other)
    : SVGTraitElement(other)
    , m_presentationAttributeFlags(other.m_presentationAttributeFlags)
{
}

SVGElementImpl::~SVGElementImpl() = default;

XPNode* SVGElementImpl::cloneNodeShallow() const
{
    return new SVGElementImpl(*this);
}

void SVGElementImpl::OnInsertionInDocument()
{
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
    return dynamic_cast<SVGDocument*>(getXPOwnerDocument());
}

SVGContext* SVGElementImpl::getSVGContext() const
{
    const SVGDocument* document = getSVGOwnerDocument();
    return document ? document->getSVGContext() : nullptr;
}

void SVGElementImpl::traitValueChanged(ValuesBlockSelector block, int atom)
{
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
    m_flags |= kBaseValueChanged;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->setFlagBaseValueChanged(true);
}

void SVGElementImpl::removeDocumentAnimators()
{
    if (SVGDocument* document = getSVGOwnerDocument())
        document->getDocumentAnimatorList()->targetRemoved(this);
}

void SVGElementImpl::childElementChanged(const SVGInt16Rect&)
{
    m_changed = true;
}

void SVGElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    m_elementChanges.emplace_back(changed, notifyParent);
    m_changed = changed;
}
