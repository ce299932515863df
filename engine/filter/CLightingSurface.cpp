#include "CLightingSurface.h"

#include <cstddef>

CLightingSurface::CLightingSurface(const unsigned char* pixels, int width, int height)
    : m_pixels(pixels)
    , m_width(width)
    , m_height(height)
{
}

void CLightingSurface::slopesOfRow(int y, int x1, int x2, CSurfaceSlope* slopes) const
{
    const int above = y > 0 ? y - 1 : y;
    const int below = y + 1 < m_height ? y + 1 : y;
    for (int x = x1; x < x2; ++x) {
        const int left = x > 0 ? x - 1 : x;
        const int right = x + 1 < m_width ? x + 1 : x;
        // The centre row and column count twice; a neighbour beyond an
        // edge is not summed (its row or column is the edge itself, and
        // so drops out of the difference).
        int gx = 2 * (alphaAt(right, y) - alphaAt(left, y));
        if (above != y)
            gx += alphaAt(right, above) - alphaAt(left, above);
        if (below != y)
            gx += alphaAt(right, below) - alphaAt(left, below);
        int gy = 2 * (alphaAt(x, below) - alphaAt(x, above));
        if (left != x)
            gy += alphaAt(left, below) - alphaAt(left, above);
        if (right != x)
            gy += alphaAt(right, below) - alphaAt(right, above);
        // At most 4 x 255 either way.
        slopes[x] = {int16_t(gx), int16_t(gy)};
    }
}

void CLightingSurface::factorsAt(int x, int y, float& fx, float& fy) const
{
    const bool edgeRow = y == 0 || y == m_height - 1;
    const bool edgeColumn = x == 0 || x == m_width - 1;
    if (edgeRow && edgeColumn) {
        fx = fy = 2.0f / 3;
    } else if (edgeRow) {
        fx = 1.0f / 3;
        fy = 1.0f / 2;
    } else if (edgeColumn) {
        fx = 1.0f / 2;
        fy = 1.0f / 3;
    } else {
        fx = fy = 1.0f / 4;
    }
}
