// The surface a lighting primitive lights: the alpha bytes of a pixel
// buffer taken as heights. Its normals come from Sobel sums over each
// pixel's neighbours, with one-sided kernels on the buffer's first and
// last rows and columns, where the missing neighbours repeat the edge.
#ifndef C_LIGHTING_SURFACE_H
#define C_LIGHTING_SURFACE_H

#include <cstddef>
#include <cstdint>

// The horizontal and vertical sums of one pixel.
struct CSurfaceSlope {
    int16_t gx;
    int16_t gy;
};

class CLightingSurface {
public:
    // Over width x height pixels of A, R, G, B.
    CLightingSurface(const unsigned char* pixels, int width, int height);

    // The sums of columns x1 to x2 - 1 of row y into slopes[x1 ...].
    void slopesOfRow(int y, int x1, int x2, CSurfaceSlope* slopes) const;

    // The factors that turn the sums at (x, y) into a slope: 1/4 inside,
    // larger on the edges, where fewer neighbours are summed.
    void factorsAt(int x, int y, float& fx, float& fy) const;

private:
    int alphaAt(int x, int y) const { return m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4]; }

    const unsigned char* m_pixels;
    int m_width;
    int m_height;
};

#endif // C_LIGHTING_SURFACE_H
