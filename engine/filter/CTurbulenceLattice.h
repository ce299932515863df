// The random lattice of the turbulence primitive: the Park-Miller random
// source, a permutation of 256 lattice points and four sets of unit
// gradients (red, green, blue, alpha), each followed by a copy of its
// first 258 entries so that indices past 255 wrap without a test. Built
// from the seed, as the reference turbulence of SVG 1.0 builds it.
#ifndef C_TURBULENCE_LATTICE_H
#define C_TURBULENCE_LATTICE_H

#include <cstdint>

class CTurbulenceLattice {
public:
    static constexpr int kSize = 256;
    static constexpr int kEntries = kSize + kSize + 2;
    enum GradientSet { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

    explicit CTurbulenceLattice(int32_t seed);

    // The seed the generator starts from: positive and below 2^31 - 1.
    static int64_t setupSeed(int64_t seed);
    // The next value of the minimal standard generator (Schrage's method).
    static int64_t random(int64_t seed);
    // A base frequency moved to the nearer of the two frequencies that fit
    // a whole number of lattice cells into `extent`; 0, or an extent that
    // is no length, leaves it.
    static double stitchedFrequency(double frequency, double extent);

    int lattice[kEntries];
    // gradient[set][entry] = {x, y}, of length 1 (or 0 when the random
    // values were both 0).
    float gradient[4][kEntries][2];
};

#endif // C_TURBULENCE_LATTICE_H
