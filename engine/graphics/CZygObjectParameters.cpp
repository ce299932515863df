// Members that read objects back from the graphics manager: each calls its
// method with places of its own for the raw objects and wraps what came
// back (a wrapper takes a reference of its own: the method's objects stay
// their holder's).
#include "CZygPorts.h"

namespace {

template <class Wrapper, class Kind>
void wrapInto(Wrapper* output, Kind* object)
{
    if (output)
        *output = Wrapper(object);
}

void copyWord(unsigned long* output, uint32_t word)
{
    if (output)
        *output = word;
}

} // namespace

CZygColorSpaceList CZygColorSpace::GetDeviceNCsList() const
{
    return CZygColorSpaceList(m_methods ? m_methods->GetCsList(m_object) : nullptr);
}

bool CZygFunction::GetStitchFunctionData(CZygFunctionList& functions, const float** bounds,
                                         const _t_ZygBounds** encode) const
{
    ZygFunctionList* list = nullptr;
    if (!m_methods || !m_methods->GetStitchFunctionData(m_object, &list, bounds, encode))
        return false;
    functions = CZygFunctionList(list);
    return true;
}

// The method takes the flags before the underlying paint and the reserved
// word after it, the other way round from this member.
bool CZygPaint::GetPatternParameters(CZygDisplayListPort* displayList, _t_VLMMatrix* matrix, _t_VLMRect* box,
                                     _t_VLMFloatPoint* step, unsigned long* reserved, CZygPaint* underlying,
                                     unsigned long* flags, CZygColorSpace* colorSpace, const float** components,
                                     CZygFunction* function) const
{
    ZygPort* rawDisplayList = nullptr;
    uint32_t rawFlags = 0, rawReserved = 0;
    ZygPaint* rawUnderlying = nullptr;
    ZygColorSpace* rawColorSpace = nullptr;
    ZygFunction* rawFunction = nullptr;
    if (!m_methods || !m_methods->GetPatternParameters(m_object, &rawDisplayList, matrix, box, step, &rawFlags,
                                                       &rawUnderlying, &rawReserved, &rawColorSpace, components,
                                                       &rawFunction))
        return false;
    wrapInto(displayList, rawDisplayList);
    copyWord(reserved, rawReserved);
    wrapInto(underlying, rawUnderlying);
    copyWord(flags, rawFlags);
    wrapInto(colorSpace, rawColorSpace);
    wrapInto(function, rawFunction);
    return true;
}
