// What a port that draws, rather than exports, answers to the export
// callbacks and capability queries: 0, nothing and false.
#include "SVGPort.h"

// Gives SVGPort its default answers: the begin and node callbacks return 0, the end callbacks do
// nothing, and isImport and the canDo queries return false. No body reads an argument or touches a
// member, so the calls share no state and their order and nesting make no difference. TestPort
// redefines none of them and so gives the same answers.
int SVGPort::commentNode(XPComment*) { return 0; }
int SVGPort::textNode(XPText*) { return 0; }
// Takes the same parameter type as textNode, so overloading could not separate the two; only the
// method name tells the port which kind of node it is given.
int SVGPort::CDATASectionNode(XPText*) { return 0; }
int SVGPort::processingInstructionNode(XPProcessingInstruction*) { return 0; }

// The parameters are unnamed because nothing reads them. A body that starts to use one has to name
// it here, with types and order kept as the class declares them.
int SVGPort::beginSVGElement(const XPNode*, float, float, float, float, const SVGRectangle&,
                             SVGPreserveAspectRatioAlign, SVGMeetMode)
{
    return 0;
}
// There is nothing to undo, because beginSVGElement stores nothing. State added to the begin half
// of a pair would have to be released in its end half.
void SVGPort::endSVGElement() {}
int SVGPort::beginGroupElement(const XPNode*, const SVGMatrix&) { return 0; }
void SVGPort::endGroupElement() {}
int SVGPort::beginUnknownElement(const XPNode*) { return 0; }
void SVGPort::endUnknownElement() {}
// The path arrives as operations and coordinates without a count, unlike the polyline and polygon
// callbacks, which pass one before their floats.
int SVGPort::beginPathElement(const XPNode*, const PathOp*, const float*) { return 0; }
void SVGPort::endPathElement() {}
int SVGPort::beginRectElement(const XPNode*, float, float, float, float) { return 0; }
void SVGPort::endRectElement() {}
int SVGPort::beginCircleElement(const XPNode*, float, float, float) { return 0; }
void SVGPort::endCircleElement() {}
int SVGPort::beginEllipseElement(const XPNode*, float, float, float, float) { return 0; }
void SVGPort::endEllipseElement() {}
int SVGPort::beginLineElement(const XPNode*, float, float, float, float) { return 0; }
void SVGPort::endLineElement() {}
int SVGPort::beginPolylineElement(const XPNode*, unsigned long, const float*) { return 0; }
void SVGPort::endPolylineElement() {}
int SVGPort::beginPolygonElement(const XPNode*, unsigned long, const float*) { return 0; }
void SVGPort::endPolygonElement() {}
int SVGPort::beginImageElement(const XPNode*, float, float, float, float, const char*,
                               const SVGMatrix&)
{
    return 0;
}
void SVGPort::endImageElement() {}
int SVGPort::beginUseElement(const XPNode*, float, float, float, float, const SVGMatrix&)
{
    return 0;
}
void SVGPort::endUseElement() {}
int SVGPort::beginDefsElement(const XPNode*) { return 0; }
void SVGPort::endDefsElement() {}
int SVGPort::beginScriptElement(const XPNode*) { return 0; }
void SVGPort::endScriptElement() {}
int SVGPort::beginSwitchElement(const XPNode*, const SVGMatrix&) { return 0; }
void SVGPort::endSwitchElement() {}
// Two SVGFilterUnits and six floats stand side by side, so the compiler cannot notice a call that
// swaps two of the same type.
int SVGPort::beginFilterElement(const XPNode*, SVGFilterUnits, SVGFilterUnits, float, float,
                                float, float, float, float)
{
    return 0;
}
void SVGPort::endFilterElement() {}
int SVGPort::beginMaskElement(const XPNode*, SVGMaskUnits, SVGMaskUnits, float, float, float, float)
{
    return 0;
}
void SVGPort::endMaskElement() {}
int SVGPort::beginLinearGradientElement(const XPNode*, SVGGradientUnits, float, float, float, float,
                                        const SVGMatrix&, SVGSpreadMethod)
{
    return 0;
}
void SVGPort::endLinearGradientElement() {}
int SVGPort::beginRadialGradientElement(const XPNode*, SVGGradientUnits, float, float, float,
                                        float, float, const SVGMatrix&, SVGSpreadMethod)
{
    return 0;
}
void SVGPort::endRadialGradientElement() {}
int SVGPort::beginGradientStopElement(const XPNode*, float, const SVGColor&, float) { return 0; }
void SVGPort::endGradientStopElement() {}
// SVGPatternUnits appears twice here, separated by four floats and a matrix, so a call with the
// two units exchanged also compiles.
int SVGPort::beginPatternElement(const XPNode*, SVGPatternUnits, float, float, float, float,
                                 const SVGMatrix&, SVGPatternUnits, const SVGRectangle&,
                                 SVGPreserveAspectRatioAlign, SVGMeetMode)
{
    return 0;
}
void SVGPort::endPatternElement() {}
int SVGPort::beginSymbolElement(const XPNode*, const SVGRectangle&, SVGPreserveAspectRatioAlign,
                                SVGMeetMode)
{
    return 0;
}
void SVGPort::endSymbolElement() {}
// C++ converts silently between int and float, so a call that shifts the int into the floats after
// it can still compile.
int SVGPort::beginMarkerElement(const XPNode*, int, float, float, float, float, float,
                                const SVGRectangle&, SVGPreserveAspectRatioAlign, SVGMeetMode)
{
    return 0;
}
void SVGPort::endMarkerElement() {}
int SVGPort::beginAElement(const XPNode*, const SVGMatrix&, const XPString&) { return 0; }
void SVGPort::endAElement() {}
int SVGPort::beginTextElement(const XPNode*) { return 0; }
void SVGPort::endTextElement() {}
int SVGPort::beginTSpanElement(const XPNode*) { return 0; }
void SVGPort::endTSpanElement() {}
int SVGPort::beginTRefElement(const XPNode*) { return 0; }
void SVGPort::endTRefElement() {}
int SVGPort::beginTextPathElement(const XPNode*) { return 0; }
void SVGPort::endTextPathElement() {}
bool SVGPort::isImport() { return false; }

// The queries take no node, so an answer holds for the port as a whole and cannot depend on one
// element's attributes.
bool SVGPort::canDoPathElement() { return false; }
bool SVGPort::canDoRectElement() { return false; }
bool SVGPort::canDoCircleElement() { return false; }
bool SVGPort::canDoEllipseElement() { return false; }
bool SVGPort::canDoLineElement() { return false; }
bool SVGPort::canDoPolygonElement() { return false; }
bool SVGPort::canDoPolylineElement() { return false; }
bool SVGPort::canDoImageElement() { return false; }
bool SVGPort::canDoTextElement() { return false; }
// Clip paths have a query here but no begin and end pair among the callbacks above.
bool SVGPort::canDoClipPathElement() { return false; }
bool SVGPort::canDoMaskElement() { return false; }
bool SVGPort::canDoPatternElement() { return false; }
bool SVGPort::canDoSymbolElement() { return false; }
bool SVGPort::canDoMarkerElement() { return false; }
bool SVGPort::canDoLinearGradientElement() { return false; }
bool SVGPort::canDoRadialGradientElement() { return false; }
bool SVGPort::canDoFilterEffects() { return false; }
bool SVGPort::canDoGroupOpacity() { return false; }
