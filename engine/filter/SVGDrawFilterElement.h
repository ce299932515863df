// The filter element. It runs the whole filter when an element whose
// "filter" names it is drawn, laid out or transform-laid-out: it draws the
// element into an intermediate image (a sub-port of the rendering port),
// pulls the graph of its primitive children from the last one over the
// part of the filter region that the visible area needs, and pops the
// image, which composites the result with the element's opacity.
//
// It owns the pass memory (CFilterMemory.h), the six standard inputs and
// the geometry of one pass; none of it outlives the pass. Content that
// uses the filter again while it runs parks the running pass and gets it
// back afterwards.
#ifndef SVG_DRAW_FILTER_ELEMENT_H
#define SVG_DRAW_FILTER_ELEMENT_H

#include <memory>

#include "CFilterMemory.h"
#include "SVGElementClasses.h"
#include "SVGFilterElementBase.h"
#include "SVGFilterStandardInputs.h"
#include "SVGRectangle.h"

class SVGDrawfeNodeElement;
struct SVGLength;

class SVGDrawFilterElement : public SVGFilterElementBase, public CFilterMemory {
public:
    enum Units { kUserSpaceOnUse = 0, kObjectBoundingBox = 1 };

    // Limits of one intermediate image.
    static constexpr int kMaxPixelSide = 20000;
    static constexpr int64_t kMaxPixelArea = 9000000;

    explicit SVGDrawFilterElement(const SVGElementArguments& arguments);
    SVGDrawFilterElement(const SVGDrawFilterElement& other);
    ~SVGDrawFilterElement() override;

    XPNode* cloneNodeShallow() const override;
    // Every change of the filter or its content redraws each user whole.
    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    // Only for exporting ports: hands them the filter's values.
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    bool doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                 ValuesBlockSelector block, SVGLayout& layout, bool forced,
                                 SVGLayoutStatusValue status) override;
    bool doTransformLayoutFilteredElement(SVGElementImpl* element, SVGPort& port,
                                          const SVGMatrix& matrix) override;
    void drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                             ValuesBlockSelector block) override;
    bool referencesBackgroundImage() override;

    // The region in the element's user space, the scale and the pixel
    // size of the pass; false when no filter output can exist.
    bool calculateFilterRegion(SVGElementImpl* element, SVGPort* port, SVGRectangle& bbox,
                               int& pixelWidth, int& pixelHeight);

    // Through the primitive matrix (without its translation for vectors).
    void transformPoint(float x, float y, float& ox, float& oy, bool isVector) const;
    // Lengths other than plain numbers are first made user units of the
    // filtered element.
    void transformPoint(const SVGLength& x, const SVGLength& y, float& ox, float& oy,
                        bool isVector) const;
    void transformWidthHeight(const SVGLength& w, const SVGLength& h, float& ow,
                              float& oh) const;

    // The standard input named by the atom, or null.
    SVGDrawfeNode* getStandardInput(int atom);

    // Attribute values (their defaults when not given).
    Units getFilterUnits() const;
    Units getPrimitiveUnits() const;
    SVGLength getFilterRegionX() const;
    SVGLength getFilterRegionY() const;
    SVGLength getFilterRegionWidth() const;
    SVGLength getFilterRegionHeight() const;
    // False when filterRes is not given.
    bool getFilterRes(float& x, float& y) const;

    // The pass.
    float getScaleX() const { return m_pass.scaleX; }
    float getScaleY() const { return m_pass.scaleY; }
    const SVGRectangle& getRegion() const { return m_pass.region; }
    int getLeftCut() const { return m_pass.leftCut; }
    int getTopCut() const { return m_pass.topCut; }
    SVGElementImpl* getFilteredElement() const { return m_pass.filteredElement; }
    SVGPort* getPort() const { return m_pass.port; }
    ValuesBlockSelector getSelector() const { return m_pass.selector; }
    CFilterMemory& memory() { return *this; }
    bool isInUse() const { return m_inUse; }

    // The primitive children, in document order.
    template <class Function>
    void forEachPrimitive(Function function) const;
    static SVGDrawfeNodeElement* toPrimitive(XPNode* node);

    // The factories make this class from here on.
    static void registerMaker();

private:
    struct PassState {
        float scaleX = 1, scaleY = 1;
        int leftCut = 0, topCut = 0;
        SVGRectangle region = {0, 0, 0, 0};
        SVGElementImpl* filteredElement = nullptr;
        SVGPort* port = nullptr;
        const SVGMatrix* primitiveMatrix = nullptr;
        ValuesBlockSelector selector = kAnimatedValues;
    };
    // A pass parked while content runs the same filter again.
    struct SavedPass;

    // Parks the running pass (the filter was reached again through its
    // own content), or marks the filter in use; restoreFilterState undoes
    // either.
    SavedPass* enterPass();
    void restoreFilterState(SavedPass* saved);
    // Moves the pass state, the standard inputs' and the primitives'
    // between the filter and the parked record.
    void moveFilterState(SavedPass& to, SavedPass* from);

    // The body of drawFilteredElement once the pass is entered.
    void runFilter(SVGElementImpl* element, SVGPort* port, ValuesBlockSelector block);
    // Resets the standard inputs and the primitives (freeing their results
    // when asked).
    void resetNodes(bool freeBuffers);
    // The visible area in scaled user coordinates.
    SVGInt32Rect visibleArea(SVGPort* port) const;
    // Device bounds stored for the element: its entry's when it has one.
    void storeBounds(SVGElementImpl* element, UDirectoryEntry* entry, const SVGLayout& layout);

    PassState m_pass;
    bool m_inUse = false;
    SVGDrawFilterNodeSourceGraphic m_sourceGraphic;
    SVGDrawFilterNodeImageAlpha m_sourceAlpha;
    SVGDrawFilterNodeBackgroundImage m_backgroundImage;
    SVGDrawFilterNodeImageAlpha m_backgroundAlpha;
    SVGDrawFilterNodeFillPaint m_fillPaint;
    SVGDrawFilterNodeStrokePaint m_strokePaint;
};

template <class Function>
void SVGDrawFilterElement::forEachPrimitive(Function function) const
{
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (SVGDrawfeNodeElement* primitive = toPrimitive(child))
            function(*primitive);
    }
}

#endif // SVG_DRAW_FILTER_ELEMENT_H
