// Halftones of the graphics manager (the halftone types of PostScript: 1,
// 5, 6, 10 and 16) as the engine reads them back, with the threshold
// arrays of types 6, 10 and 16.
#ifndef CZYG_HALFTONE_H
#define CZYG_HALFTONE_H

#include "CBrixStreams.h"
#include "CZygObjects.h"

// A threshold array: its dimensions as the halftone gives them, and its
// data as a stream (a new empty memory stream when the halftone has none).
struct CZygThresholdArrayType6 {
    unsigned long width = 0;
    unsigned long height = 0;
    CBrixPositionableStream data;
};

struct CZygThresholdArrayType10 {
    unsigned long xSquare = 0;
    unsigned long ySquare = 0;
    CBrixPositionableStream data;
};

struct CZygThresholdArrayType16 {
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long width2 = 0;
    unsigned long height2 = 0;
    CBrixPositionableStream data;
};

// Each GetParametersTypeN answers false, leaving its outputs as they were,
// for a halftone of another type or without methods.
class CZygHalftone : public TZygObject<CZygHalftone, ZygHalftone> {
public:
    using TZygObject::TZygObject;
    static CZygHalftoneTerminate& fTerm;

    // Screen frequency and angle, spot and transfer functions, and whether
    // accurate screens are asked for.
    bool GetParametersType1(float& frequency, float& angle, CZygFunction& spotFunction, bool& accurateScreens,
                            CZygFunction& transfer) const;
    // The default halftone and the halftones of the colorants.
    bool GetParametersType5(CZygHalftone& defaultHalftone, CZygHalftoneList& halftones) const;
    bool GetParametersType6(CZygThresholdArrayType6& thresholds, CZygFunction& transfer) const;
    bool GetParametersType10(CZygThresholdArrayType10& thresholds, CZygFunction& transfer) const;
    bool GetParametersType16(CZygThresholdArrayType16& thresholds, CZygFunction& transfer) const;
};

#endif // CZYG_HALFTONE_H
