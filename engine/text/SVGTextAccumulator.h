// The receiver of a text element's characters: a depth-first walk over a
// span's children hands each span's character data to the accumulator in
// document order, bracketed by start and finish of the span it belongs
// to. The layout engine's accumulator keeps the characters; others (the
// tests' recording one) only watch.
#ifndef SVG_TEXT_ACCUMULATOR_H
#define SVG_TEXT_ACCUMULATOR_H

struct CParentLink;
class SVGGenericTextSpan;
class SVGPort;
class XPNode;
class XPString;
class XPUString;

class SVGTextAccumulator {
public:
    SVGTextAccumulator() = default;
    SVGTextAccumulator(const SVGTextAccumulator&) = delete;
    SVGTextAccumulator& operator=(const SVGTextAccumulator&) = delete;
    virtual ~SVGTextAccumulator() = default;

    // The span's characters begin; `link` is the span's own parent-link
    // node, current on the port while its content is walked.
    virtual void start(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link) = 0;
    // Character data of the span; `offset` is the walk's running count of
    // kept characters before it. Answers how many characters were kept.
    virtual int append(SVGGenericTextSpan* span, const CParentLink* link, const XPUString& text,
                       int offset) = 0;
    // The span's characters end.
    virtual void finish(SVGGenericTextSpan* span, const CParentLink* link) = 0;

    // Walks the children of `node` for `span`. With `isSpan` the node is
    // the span's own element: start and finish bracket the walk, child
    // elements with the span role are walked as spans of their own (with
    // their parent link pushed on the port) and other SVG elements are left
    // out with their content. Without it the node is content a span takes
    // in (the element a tref names): every element below is walked
    // transparently for the same span. Comments add nothing; text and
    // CDATA add their characters; the data between two elements reaches
    // append as one piece. `count` runs on with what append keeps.
    //
    // One walk visits at most kMaxWalkUnits nodes and UTF-16 units of
    // character data together (a tref can take in the same content any
    // number of times): past them the rest is left out, spans already
    // started still finish.
    void iterate(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link, XPNode* node,
                 bool isSpan, int& count);

    static constexpr long kMaxWalkUnits = 4194304;

private:
    // Hands the pending data to append, within the walk's budget.
    void flush(XPString& pending, SVGGenericTextSpan* span, const CParentLink* link, int& count);
    // Takes one unit of the budget; false when it is spent.
    bool spend(long units);

    // `depth` counts the span levels below the walk's first span.
    void walk(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link, XPNode* node,
              bool isSpan, int& count, int depth);

    long m_unitsLeft = 0;
};

#endif // SVG_TEXT_ACCUMULATOR_H
