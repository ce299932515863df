// feConvolveMatrix: a general kernel over the input, optionally on a
// coarser grid given by kernelUnitLength. It works on premultiplied pixels
// unless alpha is preserved, in which case it works on plain pixels and
// leaves alpha untouched.
#ifndef SVG_DRAW_FE_CONVOLVE_MATRIX_ELEMENT_H
#define SVG_DRAW_FE_CONVOLVE_MATRIX_ELEMENT_H

#include <cstdint>

#include "SVGDrawfeNodeElement.h"
#include "SVGObjectArray.h"

struct SVGLengthPair;

class SVGDrawfeConvolveMatrixElement : public SVGDrawfeNodeOneInputElement {
public:
    enum EdgeMode { kDuplicate = 0, kWrap = 1, kNone = 2 };

    explicit SVGDrawfeConvolveMatrixElement(const SVGElementArguments& arguments);
    SVGDrawfeConvolveMatrixElement(const SVGDrawfeConvolveMatrixElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeConvolveMatrixElement(*this);
    }

    // The native form follows preserveAlpha, fixed before the pass counts
    // its references.
    void reset(bool freeBuffers) override;
    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;
    // The kernel's entries, on the coarser grid when there is one.
    uint64_t kernelSize() const override;

    int getOrderX() const;
    int getOrderY() const;
    int getTargetX() const;
    int getTargetY() const;
    // Null when the element's class has no such trait.
    const SVGObjectArray<float>* getKernelMatrix() const;
    const SVGLengthPair* getKernelUnitLength() const;
    EdgeMode getEdgeMode() const;
    float getDivisor() const;
    float getBias() const;
    bool getPreserveAlpha() const;

    // The kernel as the pass applies it.
    struct Kernel {
        int64_t orderX = 0, orderY = 0;
        int64_t targetX = 0, targetY = 0;
        // The last value: the kernel is applied rotated by 180 degrees.
        const float* last = nullptr;
        double factor = 1;
        double bias = 0;
    };
    // False when the orders and the values do not make a kernel.
    bool getKernel(Kernel& kernel) const;
    // The device size of one kernel unit; false without one.
    bool getKernelUnit(double& ux, double& uy) const;
};

#endif // SVG_DRAW_FE_CONVOLVE_MATRIX_ELEMENT_H
