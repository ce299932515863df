// Shows the animation's frame rate on the host's status line when the
// debug preference asks for it: the average over the last 16 frames, at
// most every half second.
#ifndef C_FRAME_RATE_METER_H
#define C_FRAME_RATE_METER_H

#include "XPMemory.h"

class SVGContext;

class CFrameRateMeter : public XPAllocated {
public:
    static constexpr unsigned kRingSize = 16;
    static constexpr long kDisplayInterval = 500;

    explicit CFrameRateMeter(SVGContext& context) : m_context(context) {}
    virtual ~CFrameRateMeter() = default;

    // A frame was shown at this document time.
    void addFrameTime(long time);

private:
    SVGContext& m_context;
    long m_ring[kRingSize] = {};
    unsigned m_count = 0;
    long m_lastDisplay = 0;
};

#endif // C_FRAME_RATE_METER_H
