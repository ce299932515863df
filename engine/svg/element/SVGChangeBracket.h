// Brackets a change that can alter the drawing with the host context's
// beforeChange and afterChange, also when the change throws.
#ifndef SVG_CHANGE_BRACKET_H
#define SVG_CHANGE_BRACKET_H

#include "SVGContext.h"

class SVGChangeBracket {
public:
    explicit SVGChangeBracket(SVGContext* context) : m_context(context)
    {
        if (m_context)
            m_context->beforeChange();
    }
    ~SVGChangeBracket()
    {
        if (m_context)
            m_context->afterChange();
    }
    SVGChangeBracket(const SVGChangeBracket&) = delete;
    SVGChangeBracket& operator=(const SVGChangeBracket&) = delete;

private:
    SVGContext* m_context;
};

#endif // SVG_CHANGE_BRACKET_H
