// A point in user or device space, and the distance between two points.
#ifndef SVG_FLOAT_POINT_H
#define SVG_FLOAT_POINT_H

struct _SVGFloatPoint {
    float x;
    float y;
};

float DistanceBetweenSVGFloatPoints(const _SVGFloatPoint& p, const _SVGFloatPoint& q);

#endif // SVG_FLOAT_POINT_H
