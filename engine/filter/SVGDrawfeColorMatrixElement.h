// feColorMatrix: each output channel a weighted sum of the input's four
// channels plus an offset, on plain pixels, in place in the input's
// buffer. The types "matrix", "saturate", "hueRotate" and
// "luminanceToAlpha" build the weights; "unknown" hands the input on.
#ifndef SVG_DRAW_FE_COLOR_MATRIX_ELEMENT_H
#define SVG_DRAW_FE_COLOR_MATRIX_ELEMENT_H

#include "SVGDrawfeNodeElement.h"
#include "SVGObjectArray.h"

class SVGDrawfeColorMatrixElement : public SVGDrawfeNodeOneInputElement {
public:
    enum MatrixType { kUnknown = 0, kMatrix = 1, kSaturate = 2, kHueRotate = 3, kLuminanceToAlpha = 4 };
    // Rows R, G, B, A; columns R, G, B, A and the offset (in bytes).
    typedef float Matrix[4][5];

    explicit SVGDrawfeColorMatrixElement(const SVGElementArguments& arguments);
    SVGDrawfeColorMatrixElement(const SVGDrawfeColorMatrixElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawfeColorMatrixElement(*this); }

    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;
    // The input channels the requested output rows read.
    void setChannelReferences(int mask) override;

    int getMatrixType() const;
    const SVGObjectArray<float>* getValues() const;

    // The weights of the element's type; false when the input is handed on
    // unchanged.
    bool buildMatrix(Matrix& matrix) const;
    // Applies the matrix to `count` plain pixels in place.
    static void applyMatrix(const Matrix& matrix, unsigned char* pixels, size_t count);

private:
    // The input channels that output channels `mask` read.
    int inputChannels(int mask) const;
};

#endif // SVG_DRAW_FE_COLOR_MATRIX_ELEMENT_H
