// How deep drawing, layout, hit tests and boxes go into nested content.
// Each container step holds a guard while it visits its children; below
// the limit nothing more is visited, so that a document nested deeper than
// any picture needs cannot exhaust the stack. What is refused is noted as
// left out, under the kind the step names. All of it runs on the one
// drawing thread.
#ifndef SVG_DESCENT_GUARD_H
#define SVG_DESCENT_GUARD_H

#include "SVGLeftOutContent.h"

class SVGDescentGuard {
public:
    // The status text of SVGLeftOutContent names this number.
    static const int kMaxDepth = 256;

    explicit SVGDescentGuard(SVGLeftOutContent::Kind kind = SVGLeftOutContent::kDeepNesting)
        : m_kind(kind)
    {
        ++s_depth;
    }
    SVGDescentGuard(const SVGDescentGuard&) = delete;
    SVGDescentGuard& operator=(const SVGDescentGuard&) = delete;
    ~SVGDescentGuard() { --s_depth; }

    // Whether this step is still within the limit; past it, the content
    // is noted as left out.
    bool allowed() const
    {
        if (s_depth <= kMaxDepth)
            return true;
        SVGLeftOutContent::note(m_kind);
        return false;
    }

private:
    static inline int s_depth = 0;
    SVGLeftOutContent::Kind m_kind;
};

#endif // SVG_DESCENT_GUARD_H
