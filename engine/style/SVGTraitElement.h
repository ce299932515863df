// What the trait machinery needs of an SVG element: a DOM element that
// owns its value list (CTraitList), knows its parent SVG element (the
// chain inherited values are looked up along), and is told when its values
// change. The SVG element base (SVGElementImpl, a layer above) derives
// from it and implements the hooks; every SVGTraitElement is one, so the
// layers above may cast down.
#ifndef SVG_TRAIT_ELEMENT_H
#define SVG_TRAIT_ELEMENT_H

#include "CTraitList.h"
#include "Changeable.h"
#include "ValuesBlockSelector.h"
#include "XPElement.h"

class CSSValue;
class SVGColor;
class SVGContext;
class SVGMatrix;
class SVGPaint;
class SVGTraitDocument;

class SVGTraitElement : public XPElement, public Changeable {
public:
    // The high byte of the node kind word of every SVG element.
    static const uint16_t kSVGElementKind = 0x100;

    SVGTraitElement(XPDocument* document, const XPString& tagName, XPNamedNodeMap* attributes,
                    const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                    CTraitContainer* classTraitList);
    // Copies the DOM part and the values (through their containers); the
    // copy is detached and not animated.
    SVGTraitElement(const SVGTraitElement& other);
    ~SVGTraitElement() override;

    CTraitList& getTraitList() { return m_traitList; }
    const CTraitList& getTraitList() const { return m_traitList; }
    // The parent node when it is an SVG element, else null (the root, and
    // elements under foreign content).
    SVGTraitElement* getParentTraitElement() const { return m_parentSVGElement; }

    void setParentNode(XPNode* parent) override;
    void removeFromParent() override;

    // The node as an SVG element, or null.
    static SVGTraitElement* toSVGTraitElement(XPNode* node);
    static const SVGTraitElement* toSVGTraitElement(const XPNode* node);

    // The host context of the owner document, or null.
    virtual SVGContext* getSVGContext() const = 0;
    // Shows a UTF-16 text on the host's status line with its priority
    // (nothing without a host).
    virtual void setDefaultStatus(const unsigned short* text, unsigned long priority) const = 0;
    // The presentation-attribute groups (PAFlag bits) the element type
    // accepts.
    virtual unsigned long getPresentationAttributeFlags() const = 0;
    // A trait's value changed in the block (atom -2: all of them).
    virtual void traitValueChanged(ValuesBlockSelector block, int atom) = 0;
    virtual void valuesChanged(ValuesBlockSelector block) = 0;
    // A base value changed while the element is animated.
    virtual void setFlagBaseValueChanged() = 0;
    // The document's animations forget this element as a target.
    virtual void removeDocumentAnimators() = 0;
    // The owner document as the traits see it; null when the element
    // belongs to no SVG document.
    virtual SVGTraitDocument* getTraitDocument() const = 0;

    // The converters that need the element (its document, its host
    // context); each answers false when the value does not fit.
    virtual bool getSVGColorFromCSSValue(const CSSValue& value, SVGColor* out) const = 0;
    virtual bool getSVGPaintFromCSSValue(const CSSValue& value, SVGPaint* out) const = 0;
    // Multiplies the transform list of the text into `result`, which
    // starts as the identity; a syntax error is reported to the host.
    virtual bool getMatrixFromTransformString(const XPString& text, SVGMatrix& result) const = 0;
    // Whether the URI names a gradient or pattern the element can paint
    // with.
    virtual bool urlIsValidPaintServer(const XPString& uri) const = 0;

    // While the trait list writes a default attribute into the element's
    // map: that notice is the list's own bookkeeping, not a change the
    // element reacts to.
    bool isWritingDefaultAttribute() const { return m_writingDefaultAttribute; }

private:
    friend class CTraitList;

    CTraitList m_traitList;
    SVGTraitElement* m_parentSVGElement;
    bool m_writingDefaultAttribute = false;
};

#endif // SVG_TRAIT_ELEMENT_H
