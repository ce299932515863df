// Stand-in for the SVG element base until the element layer is built: an
// element with its values (the trait part it derives), its parent SVG
// element and its document's context, that takes its attributes up when
// it enters a document, resets them when it leaves, and records the change
// notices it receives. Layout, drawing, styling and the rest of the
// element base are not here yet.
#ifndef SVG_ELEMENT_IMPL_H
#define SVG_ELEMENT_IMPL_H

#include <utility>
#include <vector>

#include "SVGTraitElement.h"

class SVGDocument;

class SVGElementImpl : public SVGTraitElement {
public:
    enum Flag : unsigned int { kBaseValueChanged = 0x0001 };

    SVGElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                   XPNamedNodeMap* attributes, SVGDocument* document,
                   CTraitContainer* traitList);
    SVGElementImpl(const SVGElementImpl& other);
    ~SVGElementImpl() override;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;

    // Null when the owner is not an SVG document.
    SVGDocument* getSVGOwnerDocument() const;
    SVGElementImpl* getParentSVGElementImpl() const
    {
        return static_cast<SVGElementImpl*>(getParentTraitElement());
    }

    SVGContext* getSVGContext() const override;
    unsigned long getPresentationAttributeFlags() const override
    {
        return m_presentationAttributeFlags;
    }
    // Calls valuesChanged and marks the element changed.
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    void valuesChanged(ValuesBlockSelector block) override;
    // Marks the element and its document.
    void setFlagBaseValueChanged() override;
    void removeDocumentAnimators() override;

    bool getFlagBaseValueChanged() const { return (m_flags & kBaseValueChanged) != 0; }
    void clearFlagBaseValueChanged() { m_flags &= ~kBaseValueChanged; }

    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    bool elementChanged() const override { return m_changed; }

    // What the element was told, in order.
    const std::vector<std::pair<ValuesBlockSelector, int>>& getTraitChanges() const
    {
        return m_traitChanges;
    }
    const std::vector<ValuesBlockSelector>& getValuesChanges() const { return m_valuesChanges; }
    const std::vector<std::pair<bool, bool>>& getElementChanges() const { return m_elementChanges; }

private:
    unsigned int m_flags = 0;
    bool m_changed = true;
    unsigned long m_presentationAttributeFlags = ~0ul;
    std::vector<std::pair<ValuesBlockSelector, int>> m_traitChanges;
    std::vector<ValuesBlockSelector> m_valuesChanges;
    std::vector<std::pair<bool, bool>> m_elementChanges;
};

#endif // SVG_ELEMENT_IMPL_H
