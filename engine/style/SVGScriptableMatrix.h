// A matrix handed to scripts ("SVGMatrix"). Every operation answers a new
// matrix, this one concatenated with the operand (the operand acting
// first), and leaves this one unchanged.
#ifndef SVG_SCRIPTABLE_MATRIX_H
#define SVG_SCRIPTABLE_MATRIX_H

#include "SVGMatrix.h"
#include "SVGSimpleScriptableObject.h"

class SVGScriptableMatrix : public SVGSimpleScriptableObject {
public:
    enum { kClassId = 64 };

    SVGScriptableMatrix() : m_matrix(SVGMatrix::identity) {}
    explicit SVGScriptableMatrix(const SVGMatrix& matrix) : m_matrix(matrix) {}

    int getClass() const override { return kClassId; }

    float getA() const { return m_matrix.a; }
    float getB() const { return m_matrix.b; }
    float getC() const { return m_matrix.c; }
    float getD() const { return m_matrix.d; }
    float getE() const { return m_matrix.e; }
    float getF() const { return m_matrix.f; }
    void setA(float a) { m_matrix.a = a; }
    void setB(float b) { m_matrix.b = b; }
    void setC(float c) { m_matrix.c = c; }
    void setD(float d) { m_matrix.d = d; }
    void setE(float e) { m_matrix.e = e; }
    void setF(float f) { m_matrix.f = f; }
    const SVGMatrix& getSVGMatrix() const { return m_matrix; }

    // Null without an argument.
    SVGScriptableMatrix* multiply(SVGScriptableMatrix* other) const;
    // Throws SVGException SVG_MATRIX_NOT_INVERTABLE when the determinant
    // lies within 1e-30 of 0 (or the inverse is not finite).
    SVGScriptableMatrix* inverse() const;
    SVGScriptableMatrix* translate(float x, float y) const;
    SVGScriptableMatrix* scale(float factor) const;
    SVGScriptableMatrix* scaleNonUniform(float x, float y) const;
    SVGScriptableMatrix* rotate(float degrees) const;
    // Rotates by the angle of the vector (x, y).
    SVGScriptableMatrix* rotateFromVector(float x, float y) const;
    SVGScriptableMatrix* flipX() const;
    SVGScriptableMatrix* flipY() const;
    SVGScriptableMatrix* skewX(float degrees) const;
    SVGScriptableMatrix* skewY(float degrees) const;

private:
    SVGScriptableMatrix* concatenated(const SVGMatrix& operand) const;

    SVGMatrix m_matrix;
};

#endif // SVG_SCRIPTABLE_MATRIX_H
