// How a port turns the values its pixels store into the values it
// composites, and back: its linearisation function sampled at every byte
// value, with the inverse as a table. The same samples shape coverage when
// the port composites stored values.
#ifndef ZYG_LINEARIZATION_H
#define ZYG_LINEARIZATION_H

#include "BinderMemory.h"

#include <algorithm>

namespace zyg {

class Linearization : public Shared {
public:
    // samples[i] is the function's value at i / 255; values outside 0 to 1
    // are clamped.
    explicit Linearization(const float (&samples)[256]);

    // Whether every byte maps to itself (within rounding): compositing
    // through the tables would change nothing.
    bool isIdentity() const { return m_identity; }
    float decode(uint8_t value) const { return m_decode[value]; }
    // The byte whose decoded value lies nearest to value.
    uint8_t encode(float value) const
    {
        const float clamped = std::clamp(value, 0.0f, 1.0f);
        return m_encode[static_cast<uint32_t>(clamped * kEncodeSteps + 0.5f)];
    }
    // Coverage shaped by the function.
    uint8_t shape(uint8_t coverage) const { return m_shaped[coverage]; }

private:
    static constexpr uint32_t kEncodeSteps = 4095;

    float m_decode[256];
    uint8_t m_shaped[256];
    uint8_t m_encode[kEncodeSteps + 1];
    bool m_identity;
};

} // namespace zyg

#endif // ZYG_LINEARIZATION_H
