// A float rectangle. It is empty when its width or height is not greater
// than 0; the empty constant is inverted so that accumulating unions into
// it works without a special case.
#ifndef SVG_RECTANGLE_H
#define SVG_RECTANGLE_H

class SVGRectangle {
public:
    static const SVGRectangle emptyRect;

    float x, y, width, height;

    bool operator==(const SVGRectangle& other) const;
    bool operator!=(const SVGRectangle& other) const { return !(*this == other); }

    // A NaN width or height does not make the rectangle empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void makeEmpty() { *this = emptyRect; }
    void intersectWith(const SVGRectangle& r);
};

// The bounding-box accumulator of the text and path code: a box by its
// edges, starting from the same inverted extremes, so that the first point
// taken into it becomes the box.
class SVGRectangle2 {
public:
    static const SVGRectangle2 emptyRect;

    float minX, minY, maxX, maxY;
};

#endif // SVG_RECTANGLE_H
