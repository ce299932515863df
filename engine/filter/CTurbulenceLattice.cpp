/*
 * Fills the turbulence tables from one stream of random values: the constructor brings the seed
 * into range, draws two values per gradient for the four sets in turn, then goes on drawing from
 * the same stream to shuffle the permutation, and copies the leading entries past the end last.
 * Adding, dropping or reordering a draw changes whatever is drawn after it for the same seed.
 */
#include "CTurbulenceLattice.h"

#include <cmath>

namespace {

const int64_t kModulus = 2147483647; // 2^31 - 1
const int64_t kMultiplier = 16807;   // 7^5
const int64_t kQuotient = 127773;    // modulus / multiplier
const int64_t kRemainder = 2836;     // modulus % multiplier

} // namespace

int64_t CTurbulenceLattice::setupSeed(int64_t seed)
{
    // The remainder keeps the sign of a negative seed, so the result lies from 1 up: 0 becomes 1
    // and -5 becomes 6.
    if (seed <= 0)
        seed = -(seed % (kModulus - 1)) + 1;
    // 2^31 - 1 must not get through: random() maps it to itself, and the stream would repeat one
    // value.
    if (seed > kModulus - 1)
        seed = kModulus - 1;
    return seed;
}

int64_t CTurbulenceLattice::random(int64_t seed)
{
    // 16807 x seed modulo 2^31 - 1 without forming the product: 127773 gives 0 - 2836, and adding
    // the modulus gives 2147480811.
    int64_t result = kMultiplier * (seed % kQuotient) - kRemainder * (seed / kQuotient);
    if (result <= 0)
        result += kModulus;
    return result;
}

CTurbulenceLattice::CTurbulenceLattice(int32_t seedValue)
{
    int64_t seed = setupSeed(seedValue);
    for (int set = 0; set < 4; ++set) {
        for (int i = 0; i < kSize; ++i) {
            lattice[i] = i;
            double vector[2];
            for (double& component : vector) {
                seed = random(seed);
                // The remainder 0 to 511 becomes -1 to 255/256.
                component = double(seed % (kSize + kSize) - kSize) / kSize;
            }
            const double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1]);
            // Both values 0 would make a vector of no direction; it stays
            // 0 rather than becoming NaN.
            gradient[set][i][0] = length > 0 ? float(vector[0] / length) : 0.0f;
            gradient[set][i][1] = length > 0 ? float(vector[1] / length) : 0.0f;
        }
    }
    for (int i = kSize - 1; i > 0; --i) {
        const int swapped = lattice[i];
        seed = random(seed);
        // j may be any of the 256 entries, also above i; swapping alone keeps each value present
        // once.
        const int j = int(seed % kSize);
        lattice[i] = lattice[j];
        lattice[j] = swapped;
    }
    // Must run upwards: the last two passes read entries 256 and 257, which the first two have
    // just written.
    for (int i = 0; i < kSize + 2; ++i) {
        lattice[kSize + i] = lattice[i];
        for (int set = 0; set < 4; ++set) {
            gradient[set][kSize + i][0] = gradient[set][i][0];
            gradient[set][kSize + i][1] = gradient[set][i][1];
        }
    }
}

double CTurbulenceLattice::stitchedFrequency(double frequency, double extent)
{
    if (frequency == 0 || !(extent > 0) || !std::isfinite(extent) || !std::isfinite(frequency))
        return frequency;
    const double low = std::floor(frequency * extent) / extent;
    const double high = std::ceil(frequency * extent) / extent;
    // Below one cell only the higher frequency fits.
    if (low == 0)
        return high;
    // Nearer by ratio, not by difference: 0.035 over 100 is 3.5 cells, and 0.04 / 0.035 = 1.14 is
    // below 0.035 / 0.03 = 1.17, so it becomes 0.04.
    return frequency / low < high / frequency ? low : high;
}
