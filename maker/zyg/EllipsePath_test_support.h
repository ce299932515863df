// For tests of strokes along curves: an ellipse as the engine builds it,
// four cubics from 12 o'clock clockwise, without a close unless asked.
#ifndef ZYG_ELLIPSE_PATH_TEST_SUPPORT_H
#define ZYG_ELLIPSE_PATH_TEST_SUPPORT_H

#include "Path.h"

namespace zyg {

inline Ref<PathData> ellipsePath(Point centre, double rx, double ry, bool closed = false)
{
    const double kx = 0.5522847498307935 * rx, ky = 0.5522847498307935 * ry;
    const double x = centre.x, y = centre.y;
    Ref<PathData> path = new PathData();
    path->moveTo({x, y - ry});
    path->curveTo({x + kx, y - ry}, {x + rx, y - ky}, {x + rx, y});
    path->curveTo({x + rx, y + ky}, {x + kx, y + ry}, {x, y + ry});
    path->curveTo({x - kx, y + ry}, {x - rx, y + ky}, {x - rx, y});
    path->curveTo({x - rx, y - ky}, {x - kx, y - ry}, {x, y - ry});
    if (closed)
        path->closePath();
    return path;
}

} // namespace zyg

#endif // ZYG_ELLIPSE_PATH_TEST_SUPPORT_H
