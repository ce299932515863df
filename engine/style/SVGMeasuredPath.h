// Arc-length measurement of a path seen through a matrix: how long it is,
// and where the point at a given distance lies and which way the path runs
// there. The path is cut into one segment per line, curve and closepath;
// curves are measured by halving until their pieces are nearly straight.
#ifndef SVG_MEASURED_PATH_H
#define SVG_MEASURED_PATH_H

#include "SVGMatrix.h"
#include "XPMemory.h"

class SVGPathType;

class SVGMeasuredPath : public XPAllocated {
public:
    // One record of a curve's length table: the distance from the path's
    // start, and the curve parameter there.
    struct CurvePoint {
        float distance;
        float t;
    };

    class Segment : public XPAllocated {
    public:
        // `dataIndex` is where the segment's own floats start; `startIndex`
        // where its start point is.
        Segment(unsigned int dataIndex, unsigned int startIndex);
        // Measures from startDistance; stores and returns the end distance.
        virtual float measure(float startDistance, const float* data, const SVGMatrix& matrix) = 0;
        virtual void calcPoint(float distance, const float* data, float* x, float* y, float* dx,
                               float* dy, const SVGMatrix& matrix) const = 0;
        virtual ~Segment();

        float getEndDistance() const { return m_endDistance; }
        float getLength() const { return m_length; }

    protected:
        unsigned int m_dataIndex;
        unsigned int m_startIndex;
        float m_length;
        float m_endDistance;
    };

    class LineSegment : public Segment {
    public:
        // A line to the point at dataIndex (or, for a closepath, at
        // endIndex) from the point at startIndex.
        LineSegment(unsigned int dataIndex, unsigned int startIndex, unsigned int endIndex);
        float measure(float startDistance, const float* data, const SVGMatrix& matrix) override;
        void calcPoint(float distance, const float* data, float* x, float* y, float* dx, float* dy,
                       const SVGMatrix& matrix) const override;
        virtual bool isClosePath() const { return false; }

    private:
        void endPoints(const float* data, const SVGMatrix& matrix, float* x0, float* y0,
                       float* x1, float* y1) const;

        unsigned int m_endIndex;
    };

    // Closes the subpath: a line back to the subpath's first point.
    class ClosePathSegment : public LineSegment {
    public:
        ClosePathSegment(unsigned int dataIndex, unsigned int startIndex,
                         unsigned int subpathStartIndex);
        bool isClosePath() const override { return true; }
    };

    class CurveSegment : public Segment {
    public:
        CurveSegment(unsigned int dataIndex, unsigned int startIndex);
        ~CurveSegment() override;
        float measure(float startDistance, const float* data, const SVGMatrix& matrix) override;
        void calcPoint(float distance, const float* data, float* x, float* y, float* dx, float* dy,
                       const SVGMatrix& matrix) const override;

    private:
        void controlPoints(const float* data, const SVGMatrix& matrix, float x[4],
                           float y[4]) const;

        unsigned int m_pointCount;
        CurvePoint* m_points;
    };

    // The path must outlive the measured path. No matrix: the identity.
    SVGMeasuredPath(const SVGPathType* path, const SVGMatrix* matrix);
    ~SVGMeasuredPath();
    SVGMeasuredPath(const SVGMeasuredPath&) = delete;
    SVGMeasuredPath& operator=(const SVGMeasuredPath&) = delete;

    float getLength() const;
    // The point and the (unnormalised) direction at a distance from the
    // start. False, writing nothing, without segments or for a distance
    // that is not within [0, length].
    bool calcPoint(float distance, float* x, float* y, float* dx, float* dy) const;

    unsigned int getSegmentCount() const { return m_segmentCount; }

    // The length table a curve segment fills while it is measured.
    class CurvePointTable;

    // Measures the cubic (x0..x3, y0..y3) between the curve parameters t0
    // and t0 + dt, starting at startDistance, appending a record to
    // `table` at each split; returns the end distance.
    static float breakUpCurve(CurvePointTable& table, float x0, float x1, float x2, float x3,
                              float y0, float y1, float y2, float y3, float startDistance,
                              float t0, float dt);

private:
    void buildSegments();

    const SVGPathType* m_path;
    Segment** m_segments;
    unsigned int m_segmentCount;
    SVGMatrix m_matrix;
};

#endif // SVG_MEASURED_PATH_H
