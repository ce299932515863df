/*
 * Reads a halftone's parameters back through its procedure table and hands them out in the
 * engine's wrapper types. A getter first lets the procedure fill zeroed locals, and assigns the
 * caller's references only once the procedure has reported success, so a refusal halfway cannot
 * leave a mixture of old and new values. Types 1 and 5 wrap their results directly, while the
 * threshold array types 6, 10 and 16 pass their stream and function through one shared helper.
 */
#include "CZygHalftone.h"

#include "BrixClientStreams.h"

namespace {

// A threshold array's stream and the transfer function: what the halftone
// gave, with a new empty memory stream standing in for a missing one.
void takeThresholds(BrixStream* stream, ZygFunction* function, CBrixPositionableStream& data,
                    CZygFunction& transfer)
{
    // The factory runs only when the stream is null, so a halftone with data costs no extra
    // stream.
    data = CBrixPositionableStream(stream ? stream : CBrixStreamFactory::NewPositionableMemoryStream());
    transfer = CZygFunction(function);
}

} // namespace

bool CZygHalftone::GetParametersType1(float& frequency, float& angle, CZygFunction& spotFunction,
                                      bool& accurateScreens, CZygFunction& transfer) const
{
    float gotFrequency = 0, gotAngle = 0;
    ZygFunction* spot = nullptr;
    int32_t accurate = 0;
    ZygFunction* function = nullptr;
    // The null test comes first and short-circuits, so a wrapper without a procedure table answers
    // false instead of calling through null.
    if (!m_methods || !m_methods->GetParametersType1(m_object, &gotFrequency, &gotAngle, &spot, &accurate, &function))
        return false;
    frequency = gotFrequency;
    angle = gotAngle;
    spotFunction = CZygFunction(spot);
    // The procedure answers with a 32-bit integer, and any nonzero value counts as true.
    accurateScreens = accurate != 0;
    transfer = CZygFunction(function);
    return true;
}

bool CZygHalftone::GetParametersType5(CZygHalftone& defaultHalftone, CZygHalftoneList& halftones) const
{
    ZygHalftone* fallback = nullptr;
    ZygHalftoneList* list = nullptr;
    if (!m_methods || !m_methods->GetParametersType5(m_object, &fallback, &list))
        return false;
    // Unlike a missing threshold stream, a null halftone or list gets no substitute here and goes
    // into its wrapper as it is.
    defaultHalftone = CZygHalftone(fallback);
    halftones = CZygHalftoneList(list);
    return true;
}

bool CZygHalftone::GetParametersType6(CZygThresholdArrayType6& thresholds, CZygFunction& transfer) const
{
    uint32_t width = 0, height = 0;
    BrixStream* stream = nullptr;
    ZygFunction* function = nullptr;
    if (!m_methods || !m_methods->GetParametersType6(m_object, &width, &height, &stream, &function))
        return false;
    thresholds.width = width;
    thresholds.height = height;
    takeThresholds(stream, function, thresholds.data, transfer);
    return true;
}

bool CZygHalftone::GetParametersType10(CZygThresholdArrayType10& thresholds, CZygFunction& transfer) const
{
    uint32_t xSquare = 0, ySquare = 0;
    BrixStream* stream = nullptr;
    ZygFunction* function = nullptr;
    if (!m_methods || !m_methods->GetParametersType10(m_object, &xSquare, &ySquare, &stream, &function))
        return false;
    thresholds.xSquare = xSquare;
    thresholds.ySquare = ySquare;
    takeThresholds(stream, function, thresholds.data, transfer);
    return true;
}

bool CZygHalftone::GetParametersType16(CZygThresholdArrayType16& thresholds, CZygFunction& transfer) const
{
    uint32_t width = 0, height = 0, width2 = 0, height2 = 0;
    BrixStream* stream = nullptr;
    ZygFunction* function = nullptr;
    if (!m_methods ||
        !m_methods->GetParametersType16(m_object, &width, &height, &width2, &height2, &stream, &function))
        return false;
    thresholds.width = width;
    thresholds.height = height;
    thresholds.width2 = width2;
    thresholds.height2 = height2;
    takeThresholds(stream, function, thresholds.data, transfer);
    return true;
}
