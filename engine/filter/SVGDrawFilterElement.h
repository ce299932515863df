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

#include <cstdint>
#include <memory>

#include "CFilterMemory.h"
#include "SVGElementClasses.h"
#include "SVGFilterElementBase.h"
#include "SVGFilterStandardInputs.h"
#include "SVGRectangle.h"

class SVGDrawfeNodeElement;
class SVGPrintFilterResults;
class SVGSavedFilterOffscreen;
class UDirectory;
struct SVGLength;

class SVGDrawFilterElement : public SVGFilterElementBase, public CFilterMemory {
public:
    enum Units { kUserSpaceOnUse = 0, kObjectBoundingBox = 1 };

    // Limits of one intermediate image.
    static constexpr int kMaxPixelSide = 20000;
    static constexpr int64_t kMaxPixelArea = 9000000;
    // A filter of more primitives (merge nodes counted) than this is
    // refused: the graph is walked by nested calls, one per primitive of a
    // chain.
    static constexpr int kMaxPrimitives = 1000;
    // The most work one pass may do, in kernel entries applied to a pixel
    // (kernel sizes times the pass area, summed over the primitives the
    // result reads): about five seconds of a busy desktop machine, where
    // one such step takes 10 to 20 ns. A filter past it is refused as one
    // past the image limits is.
    static constexpr uint64_t kMaxPassWork = 500000000ull;
    // The work every primitive costs a pixel beyond its kernel, in the
    // same steps: the copies, conversions and clearing of its buffers
    // (a colour matrix costs about what two kernel entries do).
    static constexpr uint64_t kPrimitiveOverhead = 2;

    // What the last pass did, for those who count the work.
    struct PassCounts {
        // Primitives and standard inputs that computed their pixels.
        unsigned evaluated = 0;
        // Primitives asked what they read of their inputs.
        unsigned regionQueries = 0;
        // The work estimated for the pass (see kMaxPassWork).
        uint64_t work = 0;
    };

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
    // Whether any primitive reads BackgroundImage or BackgroundAlpha,
    // directly or through the primitives it reads.
    bool referencesBackgroundImage() override;
    // Whether the graph of `last` (what its result is computed from)
    // reads BackgroundImage or BackgroundAlpha.
    bool graphReadsBackground(const SVGDrawfeNodeElement& last) const;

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
    const PassCounts& passCounts() const { return m_counts; }
    // A node computed its pixels (in the real run).
    void countEvaluation() { ++m_counts.evaluated; }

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
    // Asks each primitive that the result reads, latest first, what it
    // reads of its inputs, once for everything its consumers requested,
    // and widens `needed` by it all.
    void calculateNeededRegion(SVGPort* port, SVGDrawfeNodeElement& last,
                               const SVGInt32Rect& visible, SVGInt32Rect& needed);
    // The work of one pass over `area` pixels by the primitives the result
    // reads (those asked for a region; all of them unless `readOnly`),
    // saturating.
    uint64_t passWork(int64_t area, bool readOnly) const;
    // Draws a result computed before into the port; false when no
    // intermediate image can be had.
    bool replay(SVGPort* port, float opacity, SVGColorInterpolation interpolation,
                const SVGSavedFilterOffscreen& saved);
    // Keeps a whole result (a pool block taken over) for the print's
    // later tiles, when it fits the print's budget.
    void keepForPrint(SVGPrintFilterResults& results, const UDirectory* directory,
                      SVGElementImpl* element, unsigned char* pixels, int width, int height);
    // Refuses the pass: past a limit, or without memory for its pixels.
    // The element is not drawn, and the host hears of it.
    void refuse() const;
    // True for one of the six standard inputs.
    bool isStandardInput(const SVGDrawfeNode* node) const;
    // Whether `upTo`'s graph (null: any primitive's) reads the background.
    bool readsBackground(const SVGDrawfeNodeElement* upTo) const;
    // The visible area in scaled user coordinates.
    SVGInt32Rect visibleArea(SVGPort* port) const;
    // Device bounds stored for the element: its entry's when it has one.
    void storeBounds(SVGElementImpl* element, UDirectoryEntry* entry, const SVGLayout& layout);

    PassState m_pass;
    PassCounts m_counts;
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
