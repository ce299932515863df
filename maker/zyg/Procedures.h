// How libZyg turns the header's interface lists into the rows it registers
// with the binder: each procedure or method comes from the implementation
// struct of its interface when that struct has a static member function of
// the procedure's name, and is otherwise a stand-in that answers
// "unavailable". Either way the row holds a function of exactly the
// procedure's pointer type (TypeName##Ptr): an implementation with another
// signature does not compile, so nothing is ever called through the wrong
// type.
#ifndef ZYG_PROCEDURES_H
#define ZYG_PROCEDURES_H

#include "Binder.h"
#include "SettledPixels.h"

#include <string_view>
#include <type_traits>

namespace zyg {

template <class T>
inline void reportUnavailable(const T&)
{
}

// An error argument gets the binder's "unsupported" error.
inline void reportUnavailable(BrixError** error)
{
    if (error)
        *error = unsupportedError();
}

// The answer of an operation libZyg does not offer: null, 0 or false, an
// "unsupported" error where the procedure returns or reports errors; it
// does nothing else.
template <class Procedure>
struct Unavailable;

template <class Result, class... Args>
struct Unavailable<Result (*)(Args...)> {
    static Result call(Args... args)
    {
        (reportUnavailable(args), ...);
        if constexpr (std::is_same_v<Result, BrixError*>)
            return unsupportedError();
        else
            return Result();
    }
};

template <class Implementation>
struct ImplementationTag {
    using type = Implementation;
};

// The procedure for one row: what find gives for the implementation when
// it can give anything, otherwise the unavailable stand-in.
template <class Procedure, class Implementation, class Find>
void* procedureFor(Find find)
{
    if constexpr (std::is_invocable_v<Find, ImplementationTag<Implementation>>)
        return reinterpret_cast<void*>(static_cast<Procedure>(find(ImplementationTag<Implementation>{})));
    else
        return reinterpret_cast<void*>(&Unavailable<Procedure>::call);
}

// Procedures that neither read nor change pixels, nor hand out anything
// that would: building paths, setting state and clips, asking for state,
// making runs, constant, gradient and pattern paints and the gradients they
// are made from (a painting in hand keeps its own copy of what a gradient
// paints; a pattern reads nothing until it paints, and then settles what
// its cell shows), new display-list and flattening ports (which start with
// no pixels and read none), the bounds of images and of virtual images'
// tiles, and the fills, strokes and images drawn themselves (which settle
// what they must: an image recorded in a display list is read only when
// played back). Every other procedure first puts down the paintings still
// in hand (BackgroundPainting.h).
constexpr bool leavesPixelsAlone(std::string_view name)
{
    constexpr std::string_view kNames[] = {
        "GetPortType", "GetBrixError", "PortOptions", "SetFlat", "SetSmoothness", "NewPath", "MoveTo", "RMoveTo",
        "LineTo", "CurveTo", "CurveToV", "ClosePath", "HintedMoveTo", "HintedLineTo", "HintedCurveTo", "Rect",
        "Clip", "EOClip", "StrokePathClip", "SetAlpha", "SetAlphaServer", "RemoveAlphaServer", "SetOverPrint",
        "SetBlendingMode", "GSave", "GRestore", "Translate", "Scale", "Concat", "Rotate", "SetLineWidth",
        "SetLineDash", "SetLineCap", "SetLineJoin", "SetMiterLimit", "SetStrokeAdjust", "SetColorServer", "Fill",
        "EOFill", "Stroke", "IsRasterPort", "CurrentGStateLevel", "GRestoreAll", "InitClip", "RunClip",
        "CurrentFillRun", "CurrentStrokeRun", "CurrentClipRun", "CurrentFillRunBounds", "CurrentStrokeRunBounds",
        "CurrentClipRunBounds", "InFill", "InEOFill", "InStroke", "MapPoint", "InverseMapPoint", "ClipClass",
        "ClipClassDev", "IsGStatePort", "GetMatrix", "GetVLMMatrix", "GetStrokeParams", "IteratePathSegs",
        "SetMatrix", "GetColorServer", "GetAlphaServer", "IntersectRuns", "UnionRuns", "TranslateRun",
        "GetRunBounds", "GetRunSize", "ReleaseRun", "NewConstantServer", "NewGradientServer", "ZygGradientNew",
        "ZygGradientSetColorStop", "ZygGradientAddRef", "ZygGradientRelease", "ZygGradientGetInfo",
        "ZygGradientGetColorStop", "NewPort", "GetBounds", "Image", "NewPatternServer"};
    for (std::string_view known : kNames)
        if (known == name)
            return true;
    return false;
}

// A procedure that settles the pixels before doing its work.
template <auto kProcedure>
struct Settling;

template <class Result, class... Args, Result (*kProcedure)(Args...)>
struct Settling<kProcedure> {
    static Result call(Args... args)
    {
        settlePixels();
        return kProcedure(args...);
    }
};

template <class Procedure>
bool isUnavailable(const void* procedure)
{
    return procedure == reinterpret_cast<const void*>(&Unavailable<Procedure>::call);
}

} // namespace zyg

// One registration row of a list, for use as LIST(ZYG_ROW) inside a scope
// where Implementation names the interface's implementation struct (which
// must not overload a procedure's name).
#define ZYG_ROW(Name, TypeName, Ret, Params)                                                               \
    _t_BrixFTabRegEntry{#Name, #TypeName,                                                                  \
                        zyg::procedureFor<TypeName##Ptr, Implementation>(                                  \
                            [](auto tag) -> decltype(&decltype(tag)::type::Name) {                         \
                                if constexpr (zyg::leavesPixelsAlone(#Name))                               \
                                    return &decltype(tag)::type::Name;                                     \
                                else                                                                       \
                                    return &zyg::Settling<&decltype(tag)::type::Name>::call;               \
                            })},

#endif // ZYG_PROCEDURES_H
