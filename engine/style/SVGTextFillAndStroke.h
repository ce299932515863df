// How text elements say whether and how a run of text is filled and
// stroked. The text elements implement it.
#ifndef SVG_TEXT_FILL_AND_STROKE_H
#define SVG_TEXT_FILL_AND_STROKE_H

class CParentLink;
class CTextParentTree;
class SVGPort;
struct _SVGFloatTextRecord;

class SVGTextFillAndStroke {
public:
    virtual ~SVGTextFillAndStroke() = default;
    virtual bool isFill(SVGPort* port, const _SVGFloatTextRecord* record, const CParentLink* link) const = 0;
    virtual bool isStroke(SVGPort* port, const _SVGFloatTextRecord* record, const CParentLink* link) const = 0;
    // Install the paint (and for strokes the stroke parameters) on the port;
    // false when nothing is to be painted.
    virtual bool setFill(SVGPort* port, const CTextParentTree& tree, const _SVGFloatTextRecord* record) const = 0;
    virtual bool setStroke(SVGPort* port, const CTextParentTree& tree, const _SVGFloatTextRecord* record) const = 0;
};

#endif // SVG_TEXT_FILL_AND_STROKE_H
