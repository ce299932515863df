// What the elements of SVG fonts share: they draw nothing themselves, and
// they tell the document when what its fonts are made of changes.
#ifndef SVG_FONT_ELEMENT_BASE_H
#define SVG_FONT_ELEMENT_BASE_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class SVGFontElementBase : public SVGElementImpl {
public:
    SVGFontElementBase(const SVGElementArguments& arguments, int classNumber,
                       unsigned long presentationGroups = 0);
    SVGFontElementBase(const SVGFontElementBase& other) = default;

    int getClass() const override { return m_classNumber; }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }

protected:
    // Whether the element's own values changed. The document's reset of
    // device information marks every element below a container changed
    // without telling parents; reacting to that with another reset would
    // never end.
    static bool isOwnChange(bool changed, bool notifyParent) { return changed && notifyParent; }
    // The drawing document's laid-out text may show other glyphs now: it
    // is laid out again. Nothing while the document is being destroyed.
    void resetDocumentDevInfo() const;
    // The document's fonts are looked up afresh.
    void updateDocumentFonts() const;
    // The font element the element belongs to (its parent), if any.
    class SVGFontElementImpl* parentFont() const;

private:
    int m_classNumber;
};

#endif // SVG_FONT_ELEMENT_BASE_H
