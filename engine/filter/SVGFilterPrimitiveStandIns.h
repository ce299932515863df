// The filter primitives not built yet. Each is a node of the graph with
// its real base, presentation groups, form and class number, so that
// inputs, reference counts, subregions and changes behave; it produces no
// pixels, which a graph treats as a primitive without its input: the
// filter draws nothing.
#ifndef SVG_FILTER_PRIMITIVE_STAND_INS_H
#define SVG_FILTER_PRIMITIVE_STAND_INS_H

#include "SVGDrawfeNodeElement.h"

#define SVG_FILTER_PRIMITIVE_STAND_IN(name, base, groups, premultiplied, classNumber)         \
    class name : public base {                                                                 \
    public:                                                                                    \
        explicit name(const SVGElementArguments& arguments)                                    \
            : base(arguments, groups, premultiplied, 0)                                        \
        {                                                                                      \
        }                                                                                      \
        name(const name& other) = default;                                                     \
        int getClass() const override { return classNumber; }                                  \
        XPNode* cloneNodeShallow() const override { return new name(*this); }                 \
        unsigned char* generateOutput() override { return nullptr; }                           \
        void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}    \
    };

SVG_FILTER_PRIMITIVE_STAND_IN(SVGDrawfeImageElement, SVGDrawfeNodeElement, 0x3fff, false, 93)

#undef SVG_FILTER_PRIMITIVE_STAND_IN

#endif // SVG_FILTER_PRIMITIVE_STAND_INS_H
