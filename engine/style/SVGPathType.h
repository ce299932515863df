// A stored path: the operation codes and their coordinates, in the form
// the path data parser makes. Both arrays are svg_malloc blocks the path
// owns.
#ifndef SVG_PATH_TYPE_H
#define SVG_PATH_TYPE_H

#include "PathOp.h"
#include "XPMemory.h"

class SVGMatrix;
class SVGMeasuredPath;

class SVGPathType : public XPAllocated {
public:
    // Floats consumed by each operation code 0 to 7.
    static const unsigned int PathOpDataParams[8];

    SVGPathType();
    // Takes ownership of both arrays.
    SVGPathType(PathOp* ops, unsigned int opCount, float* data, unsigned int dataCount);
    // Deep copies; an array whose allocation fails is left empty (count 0).
    SVGPathType(const SVGPathType& other);
    SVGPathType& operator=(const SVGPathType& other);
    virtual ~SVGPathType();

    // Exact comparison of every operation and every float.
    bool operator==(const SVGPathType& other) const;
    bool operator!=(const SVGPathType& other) const { return !(*this == other); }
    // Exchanges the two paths' arrays, without copying.
    void swap(SVGPathType& other);

    const PathOp* getOps() const { return m_ops; }
    const float* getData() const { return m_data; }
    // The coordinates, to change in place (the operations stay).
    float* getMutableData() { return m_data; }
    unsigned int getOpCount() const { return m_opCount; }
    unsigned int getDataCount() const { return m_dataCount; }
    // The floats of an operation code; 0 for codes outside the table.
    static unsigned int dataParamsOf(PathOp op) { return op < 8 ? PathOpDataParams[op] : 0; }

    // The float index of the moveto that starts the subpath holding the
    // operation at opIndex; 0 when no moveto above index 0 precedes it.
    unsigned int getSubpathStartingDataIndex(unsigned int opIndex) const;
    // The index of the op's own first value in the data (the values of the
    // ops before it counted); the data count for an index past the end.
    unsigned int getDataIndexOfOp(unsigned int opIndex) const;

    // Becomes the lines through the points (x, y pairs, `pointCount` of
    // them): a move to the first, a line to each other one and, when
    // closed, a closepath; no points make the empty path. False, the path
    // unchanged, when memory runs out.
    bool assignPolyline(const float* points, unsigned int pointCount, bool closed);

    // The operations become a shared constant (borrowed, never freed or
    // written) with room for exactly dataCount floats, kept when the path
    // has that many already and zeroed otherwise; false, with no floats,
    // when memory runs out.
    bool setStaticOps(PathOp* ops, unsigned int opCount, unsigned int dataCount);

    // A new measured path over this path seen through the matrix (none:
    // the identity); the caller deletes it, and this path must outlive it.
    SVGMeasuredPath* getMeasuredPath(const SVGMatrix* matrix) const;

protected:
    // Frees what the path owns and leaves it empty.
    void release();
    // Makes room for exactly `dataCount` floats (contents undefined);
    // false, with no floats, when memory runs out.
    bool allocateData(unsigned int dataCount);

    PathOp* m_ops;
    unsigned int m_opCount;
    float* m_data;
    unsigned int m_dataCount;
    // The operations belong to someone else (a shared constant): never
    // freed or written; an assignment gives the path operations of its own.
    bool m_borrowsOps = false;
};

// A path whose operations are a shared constant (the fixed outlines of the
// basic shapes): the operation array is borrowed, only the floats are
// owned.
class SVGPathStaticOpsType : public SVGPathType {
public:
    SVGPathStaticOpsType();
    // Borrows the operations; allocates dataCount floats for the caller to
    // fill (none when memory runs out).
    SVGPathStaticOpsType(PathOp* ops, unsigned int opCount, unsigned int dataCount);

    SVGPathStaticOpsType(const SVGPathStaticOpsType&) = delete;
    SVGPathStaticOpsType& operator=(const SVGPathStaticOpsType&) = delete;
};

#endif // SVG_PATH_TYPE_H
