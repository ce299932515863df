// How deep drawing, layout, hit tests and boxes go into nested content.
// Each container step holds a guard while it visits its children; below
// the limit nothing more is visited, so that a document nested deeper than
// any picture needs cannot exhaust the stack. All of it runs on the one
// drawing thread.
#ifndef SVG_DESCENT_GUARD_H
#define SVG_DESCENT_GUARD_H

class SVGDescentGuard {
public:
    static const int kMaxDepth = 256;

    SVGDescentGuard() { ++s_depth; }
    SVGDescentGuard(const SVGDescentGuard&) = delete;
    SVGDescentGuard& operator=(const SVGDescentGuard&) = delete;
    ~SVGDescentGuard() { --s_depth; }

    // Whether this step is still within the limit.
    bool allowed() const { return s_depth <= kMaxDepth; }

private:
    static inline int s_depth = 0;
};

#endif // SVG_DESCENT_GUARD_H
