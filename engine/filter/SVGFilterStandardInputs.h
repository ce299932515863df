// The six keyword inputs of a filter: SourceGraphic, SourceAlpha,
// BackgroundImage, BackgroundAlpha, FillPaint and StrokePaint. The filter
// element owns them; each makes a pass-sized buffer from the filtered
// element or the rendering port, and only when some primitive reaches it.
#ifndef SVG_FILTER_STANDARD_INPUTS_H
#define SVG_FILTER_STANDARD_INPUTS_H

#include "SVGDrawfeNode.h"

class SVGElementImpl;
struct _SVGImageRecord;

// What every standard input shares: plain pixels over the whole filter
// region, read from nothing further.
class SVGDrawfeNodeStandardInput : public SVGDrawfeNode {
public:
    SVGDrawfeNodeStandardInput(SVGDrawFilterElement* filter, int alphaOnly);

    void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}
    void getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2) override;
    void calculateSubRegion(SVGPort* port) override;

protected:
    // The intermediate image's pixels into the block (the pass rectangle
    // is the image's); whatever the image does not cover is cleared.
    void copyImageInto(unsigned char* block) const;
    // Clears the intermediate image.
    void clearImage() const;
    // The intermediate image's record, or null without pixels.
    const _SVGImageRecord* image() const;
};

// The filtered element drawn alone into the intermediate image.
class SVGDrawFilterNodeSourceGraphic : public SVGDrawfeNodeStandardInput {
public:
    explicit SVGDrawFilterNodeSourceGraphic(SVGDrawFilterElement* filter)
        : SVGDrawfeNodeStandardInput(filter, 0)
    {
    }
    unsigned char* generateOutput() override;
    // Draws the source now, when anything reads it, so that it is in the
    // intermediate image before any other input uses that image.
    void preGenerateImages(const SVGInt16Rect& rect);
};

// What the enclosing ports hold under the filter region; always sRGB.
class SVGDrawFilterNodeBackgroundImage : public SVGDrawfeNodeStandardInput {
public:
    explicit SVGDrawFilterNodeBackgroundImage(SVGDrawFilterElement* filter)
        : SVGDrawfeNodeStandardInput(filter, 0)
    {
    }
    unsigned char* generateOutput() override;
    bool referencesBackgroundImage() override { return true; }
};

// The alpha of another input (SourceAlpha, BackgroundAlpha): R, G and B
// are 0.
class SVGDrawFilterNodeImageAlpha : public SVGDrawfeNodeStandardInput {
public:
    SVGDrawFilterNodeImageAlpha(SVGDrawFilterElement* filter, SVGDrawfeNode& source)
        : SVGDrawfeNodeStandardInput(filter, 1), m_source(source)
    {
    }
    bool incReferenceCount(bool premultiplied) override;
    bool referencesBackgroundImage() override { return m_source.referencesBackgroundImage(); }
    unsigned char* generateOutput() override;

private:
    SVGDrawfeNode& m_source;
};

// The element's fill (or stroke) paint over the pass area.
class SVGDrawFilterNodeFillPaint : public SVGDrawfeNodeStandardInput {
public:
    explicit SVGDrawFilterNodeFillPaint(SVGDrawFilterElement* filter)
        : SVGDrawfeNodeStandardInput(filter, 0)
    {
    }
    unsigned char* generateOutput() override;
    // A pool block of `pixels` pixels painted with the element's fill or
    // stroke; untouched in the planning run.
    static unsigned char* generateFillStrokeOutput(SVGDrawFilterElement* filter,
                                                   SVGElementImpl* element, SVGPort* port,
                                                   bool fill, unsigned pixels);
};

class SVGDrawFilterNodeStrokePaint : public SVGDrawfeNodeStandardInput {
public:
    explicit SVGDrawFilterNodeStrokePaint(SVGDrawFilterElement* filter)
        : SVGDrawfeNodeStandardInput(filter, 0)
    {
    }
    unsigned char* generateOutput() override;
};

#endif // SVG_FILTER_STANDARD_INPUTS_H
