// Cosine and sine of an angle in degrees, exact at the quarter turns so
// that rotations by 90, 180 and 270 degrees map grid points onto grid
// points.
#ifndef SVG_NORMALIZED_ANGLE_H
#define SVG_NORMALIZED_ANGLE_H

// The angle must already lie in [0, 360). When it equals 0, 90, 180 or 270
// once rounded to float, the results are exactly (1, 0), (0, 1), (-1, 0)
// or (0, -1).
void computeSinAndCosOfNormalizedAngle(double degrees, double* cosine, double* sine);

// fmod by 360, plus 360 when negative.
double normalizeDegrees(double degrees);

#endif // SVG_NORMALIZED_ANGLE_H
