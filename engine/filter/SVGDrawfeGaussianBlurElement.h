// feGaussianBlur: blurs its premultiplied input along rows, then along
// columns, in place in the input's buffer (CGaussianBlurLine.h does one
// line). Only the channels its consumers read are blurred, and only A of
// an alpha-only input.
#ifndef SVG_DRAW_FE_GAUSSIAN_BLUR_ELEMENT_H
#define SVG_DRAW_FE_GAUSSIAN_BLUR_ELEMENT_H

#include "CLengthTraitContainers.h"
#include "SVGDrawfeNodeElement.h"

class SVGDrawfeGaussianBlurElement : public SVGDrawfeNodeOneInputElement {
public:
    explicit SVGDrawfeGaussianBlurElement(const SVGElementArguments& arguments);
    SVGDrawfeGaussianBlurElement(const SVGDrawfeGaussianBlurElement& other) = default;

    // For tests: how many workers share every blur's lines from now on; 0
    // puts back the choice by the blur's size.
    static void setWorkersForTesting(int workers);

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeGaussianBlurElement(*this);
    }

    unsigned char* generateOutput() override;
    // Asks the input for the requested area widened by the blur's reach.
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;
    // The true kernel's taps of each small deviation, three running sums
    // for each larger one.
    uint64_t kernelSize() const override;

    // stdDeviation: x, then y (both 0 when not given).
    SVGLengthPair getStandardDeviation() const;

private:
    // The deviations of this pass in filter pixels; a direction whose
    // value is 0 or less (or whose device value is not a number) gets 0,
    // which leaves its lines as they are. False when neither direction
    // blurs: the input is then the output, untouched.
    bool deviceDeviations(double& x, double& y) const;
    // Blurs the pixel area's rows with x and its columns with y, the lines
    // of each direction shared among `workers` threads: worker w uses the
    // kernel at kernels + w x kernelLimit and the two lines at lines + w x
    // 2 x the longer side.
    void blurArea(unsigned char* pixels, float* kernels, int32_t kernelLimit, int64_t* lines,
                  int workers, int alphaOnly, double x, double y);
};

#endif // SVG_DRAW_FE_GAUSSIAN_BLUR_ELEMENT_H
