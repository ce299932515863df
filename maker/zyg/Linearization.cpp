/*
 * Turns 256 samples into the tables for decoding, shaping coverage and encoding. The decode table
 * must be complete before the encode table is built by inverting it.
 */
#include "Linearization.h"

#include <cmath>

namespace zyg {

Linearization::Linearization(const float (&samples)[256])
{
    bool increasing = true;
    m_identity = true;
    for (int i = 0; i < 256; ++i) {
        // NaN becomes 0 here because clamp would let it through.
        const float value = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], 0.0f, 1.0f);
        m_decode[i] = value;
        m_shaped[i] = static_cast<uint8_t>(std::lround(value * 255.0f));
        m_identity = m_identity && m_shaped[i] == i;
        increasing = increasing && (i == 0 || value >= m_decode[i - 1]);
    }
    // The nearest byte for each level: one sweep for an increasing
    // function, a search of every byte for any other.
    int byte = 0;
    for (uint32_t level = 0; level <= kEncodeSteps; ++level) {
        const float value = float(level) / kEncodeSteps;
        if (increasing) {
            // Levels only rise, so byte never has to step back. Ties move on, so equal samples
            // cannot stall the sweep; the search below keeps the lowest byte instead.
            while (byte < 255 && std::fabs(m_decode[byte + 1] - value) <= std::fabs(m_decode[byte] - value))
                ++byte;
            m_encode[level] = static_cast<uint8_t>(byte);
            continue;
        }
        int best = 0;
        for (int candidate = 1; candidate < 256; ++candidate)
            if (std::fabs(m_decode[candidate] - value) < std::fabs(m_decode[best] - value))
                best = candidate;
        m_encode[level] = static_cast<uint8_t>(best);
    }
}

} // namespace zyg
