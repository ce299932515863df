// The affine map x' = a*x + c*y + e, y' = b*x + d*y + f. Products are
// computed in extended precision and stored as floats.
#ifndef SVG_MATRIX_H
#define SVG_MATRIX_H

#include "SVGFloatPoint.h"
#include "XPString.h"

class SVGMatrix {
public:
    static const SVGMatrix identity;

    float a, b, c, d, e, f;

    bool operator==(const SVGMatrix& other) const;
    bool operator!=(const SVGMatrix& other) const { return !(*this == other); }

    void makeIdentity();
    // this = this x m: m acts first, in the local space.
    void concat(const SVGMatrix& m);
    // this = m x this: m acts after the old matrix.
    void concatRight(const SVGMatrix& m);
    // A singular matrix (or one whose inverse is not finite) has no inverse:
    // answers false and leaves `out` untouched. `out` may be this matrix.
    bool calculateInverse(SVGMatrix* out) const;
    void applyToPoint(_SVGFloatPoint& point) const;
    // "matrix(a b c d e f)" with six decimals each.
    XPString getStringRepresentation() const;
};

#endif // SVG_MATRIX_H
