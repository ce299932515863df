// The 8 x 8 inverse DCT: a scaled (Arai-Agui-Nakajima) transform in single
// precision, whose 64 scale factors are folded into the dequantisation
// table beforehand, so that dequantising and transforming one block is a
// multiply per coefficient and the two one-dimensional passes.
#ifndef DCT_INVERSE_TRANSFORM_H
#define DCT_INVERSE_TRANSFORM_H

#include <cstddef>
#include <cstdint>

// quant: 64 quantisers in natural order. dequant: what the transforms
// below multiply the coefficients by.
void DCTPrepareDequantTable(const uint16_t quant[64], float dequant[64]);

// Transforms one block of 64 coefficients (natural order) into 8 rows of 8
// samples, level-shifted, rounded and clamped to 0..255, at out with rows
// `stride` bytes apart.
void DCTInverseTransform(const int16_t coefficients[64], const float dequant[64], uint8_t* out, size_t stride);

// The same for a block whose coefficients other than the first are 0: every
// sample is the same.
void DCTInverseTransformDC(int16_t dc, const float dequant[64], uint8_t* out, size_t stride);

// DCTInverseTransform, or DCTInverseTransformDC when only the first
// coefficient is non-zero.
void DCTInverseTransformAny(const int16_t coefficients[64], const float dequant[64], uint8_t* out,
                            size_t stride);

#endif // DCT_INVERSE_TRANSFORM_H
