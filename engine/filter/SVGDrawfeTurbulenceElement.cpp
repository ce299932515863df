/*
 * Computes gradient noise for each pixel of the element's area into a fresh pass buffer; no input
 * node is read. What depends only on the column is worked out once per octave into a table. Each
 * row then adds up its octaves in a line of floats and turns the sums into bytes at the end.
 * Frequencies and positions are in user units, so device pixels are divided by the filter's scale
 * first. A planning pass makes the same allocations and stops before any pixel is written.
 */
#include "SVGDrawfeTurbulenceElement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CFilterMemory.h"
#include "CTurbulenceLattice.h"
#include "FilterLengthPair.h"
#include "FilterNumbers.h"
#include "FilterPixelArea.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

// Added to every noise coordinate, so that the lattice cells of
// coordinates near 0 are found by truncation.
const double kPerlinOffset = 4096;

// What every row needs of one column in one octave.
struct ColumnTerm {
    // The indexes are already wrapped to 0..255; the weight is the s-curve of rx0, kept so that
    // rows need not recompute it.
    float rx0;
    float weight;
    int32_t bx0;
    int32_t bx1;
};

// The lattice wrap of one octave in one direction.
struct Stitch {
    // Width is the tile's size in lattice cells. Wrap is the first cell past the tile, counted
    // with kPerlinOffset included, and is where indexes fold back by width.
    bool on;
    int64_t width;
    int64_t wrap;
};

// Stitch widths and positions far beyond any lattice stay in a range
// where their sums cannot overflow.
int64_t limited(long double value)
{
    // Two such bounds plus kPerlinOffset still fit in 64 bits. NaN is tested first because the
    // clamp would turn it into the bound.
    const long double bound = 1152921504606846976.0L; // 2^60
    if (std::isnan(value))
        return 0;
    return int64_t(std::max(-bound, std::min(bound, value)));
}

// The lattice cell of t (truncated) and the fraction within it; where a
// float has no fraction left the point is taken as the start of cell 0.
void latticePoint(double t, int64_t& cell, float& fraction)
{
    // The negated test catches NaN too. Below this limit a double still resolves halves and the
    // cast to int64_t is in range.
    if (!(std::fabs(t) < 4.0e15)) {
        cell = 0;
        fraction = 0;
        return;
    }
    cell = int64_t(t);
    fraction = float(t - double(cell));
}

int latticeIndex(int64_t cell, const Stitch& stitch)
{
    // With frequency 0.05, extent 100 and start 0, width is 5 and wrap 4101, so cell 4101 becomes
    // 4096 and gets index 0 instead of 5. The mask also brings negative cells into 0..255.
    if (stitch.on && cell >= stitch.wrap)
        cell -= stitch.width;
    return int(cell & 0xFF);
}

float sCurve(float t)
{
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.25 gives 0.15625.
    return t * t * (3 - 2 * t);
}

Stitch stitchOf(bool on, double frequency, double extent, double start)
{
    Stitch stitch = {on, 0, 0};
    if (on) {
        stitch.width = limited(frequency * extent + 0.5);
        stitch.wrap = limited(frequency * start) + stitch.width + int64_t(kPerlinOffset);
    }
    return stitch;
}

unsigned char noiseByte(float sum, bool fractal)
{
    // Fractal sums map -1..1 onto 0..255, so 0 gives 127; turbulence sums map 0..1. The negated
    // tests send NaN to 0, and the clamps keep the casts in range.
    if (fractal) {
        if (!(sum > -1))
            return 0;
        if (sum >= 1)
            return 255;
        return static_cast<unsigned char>((sum + 1) * 127.5f);
    }
    if (!(sum > 0))
        return 0;
    if (sum >= 1)
        return 255;
    return static_cast<unsigned char>(sum * 255);
}

// A channel the pass computes: its gradient set and its byte.
struct NoiseChannel {
    int set;
    int byte;
};

} // namespace

SVGDrawfeTurbulenceElement::SVGDrawfeTurbulenceElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeElement(arguments, 16, false, 0)
{
}

SVGDrawfeTurbulenceElement::Type SVGDrawfeTurbulenceElement::getTurbulenceType() const
{
    // Any keyword other than kFractalNoise counts as turbulence.
    return filtertraits::keyword(*this, kFilterAtomType) == kFractalNoise ? kFractalNoise
                                                                          : kTurbulence;
}

SVGDrawfeTurbulenceElement::StitchTiles SVGDrawfeTurbulenceElement::getStitchTilesMode() const
{
    return filtertraits::keyword(*this, kFilterAtomStitchTiles) == kStitch ? kStitch : kNoStitch;
}

int SVGDrawfeTurbulenceElement::getNumOctaves() const
{
    // The value is returned unclamped; generateOutput and kernelSize each limit it to
    // 1..kMaxOctaves.
    const void* value = filtertraits::valueOf(*this, kFilterAtomNumOctaves);
    return value ? int(*static_cast<const int32_t*>(value)) : 1;
}

void SVGDrawfeTurbulenceElement::getBaseFrequency(float& x, float& y) const
{
    // Without a value both stay 0. Every point then falls on a lattice corner, where the noise is
    // 0.
    x = y = 0;
    if (const SVGLengthPair* frequency = filterLengthPair(*this, kFilterAtomBaseFrequency)) {
        x = frequency->first.value;
        y = frequency->second.value;
    }
}

float SVGDrawfeTurbulenceElement::getSeed() const
{
    return filtertraits::number(*this, kFilterAtomSeed, 0);
}

unsigned char* SVGDrawfeTurbulenceElement::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    CFilterMemory* memory = pool();
    if (!filter || !memory)
        return nullptr;
    auto* block = static_cast<unsigned char*>(memory->allocMem(getBufferSize()));
    if (!block)
        return nullptr;
    const FilterPixelArea area(*this);
    if (area.isEmpty()) {
        if (!memory->isPlanning())
            clearExteriorRegion(block, 0, 0, 0, 0);
        return block;
    }
    // The limit bounds both the size of the terms table and the shifts by octave below.
    const int octaves = std::min(std::max(getNumOctaves(), 1), kMaxOctaves);
    const int columns = area.columns();
    auto* sums = static_cast<float*>(memory->allocMem(size_t(columns) * 4 * sizeof(float)));
    auto* terms = sums ? static_cast<ColumnTerm*>(memory->allocMem(
                             size_t(columns) * size_t(octaves) * sizeof(ColumnTerm)))
                       : nullptr;
    // Terms is null if either allocation failed, so one test covers both. Planning releases the
    // work buffers but still returns the block.
    if (!terms || memory->isPlanning()) {
        memory->deleteMem(terms);
        memory->deleteMem(sums);
        if (!terms) {
            memory->deleteMem(block);
            return nullptr;
        }
        return block;
    }
    // The area itself needs no clearing, as the last loop writes all four bytes of each of its
    // pixels.
    clearExteriorRegion(block, area.x1, area.y1, area.x2, area.y2);

    const double scaleX = filter->getScaleX();
    const double scaleY = filter->getScaleY();
    const SVGRectangle& region = filter->getRegion();
    float subX, subY, subWidth, subHeight;
    getSubRegion(subX, subY, subWidth, subHeight);
    // The noise point of the area's first column and row.
    const double startX = std::max(subX, region.x);
    const double startY = std::max(subY, region.y);
    // The area's extent in user units, like the noise points: tiles
    // stitch at every zoom.
    const double extentX = columns / scaleX;
    const double extentY = (area.y2 - area.y1) / scaleY;
    float baseX, baseY;
    getBaseFrequency(baseX, baseY);
    double fx = baseX, fy = baseY;
    const bool stitch = getStitchTilesMode() == kStitch;
    if (stitch) {
        // Adjusted once, before the octaves double it: a whole number of cells across the extent
        // stays whole when doubled.
        fx = CTurbulenceLattice::stitchedFrequency(fx, extentX);
        fy = CTurbulenceLattice::stitchedFrequency(fy, extentY);
    }
    const bool fractal = getTurbulenceType() == kFractalNoise;
    const CTurbulenceLattice lattice(saturatedInt32(getSeed()));

    NoiseChannel channels[4];
    int channelCount = 0;
    // Bit n of the mask asks for byte n. Wanted channels are packed: mask 5 puts alpha in slot 0
    // and green in slot 1.
    const int mask = getChannelReferences();
    bool written[4] = {false, false, false, false};
    const NoiseChannel all[4] = {{CTurbulenceLattice::kAlpha, 0},
                                 {CTurbulenceLattice::kRed, 1},
                                 {CTurbulenceLattice::kGreen, 2},
                                 {CTurbulenceLattice::kBlue, 3}};
    for (int byte = 0; byte < 4; ++byte) {
        if (mask & (1 << byte)) {
            channels[channelCount++] = all[byte];
            written[byte] = true;
        }
    }

    for (int octave = 0; octave < octaves; ++octave) {
        const double frequency = fx * double(1 << octave);
        const Stitch across = stitchOf(stitch, frequency, extentX, startX);
        ColumnTerm* term = terms + size_t(octave) * size_t(columns);
        for (int column = 0; column < columns; ++column, ++term) {
            int64_t cell;
            // At scale 2, column 10 lies 5 user units from startX.
            latticePoint((startX + column / scaleX) * frequency + kPerlinOffset, cell, term->rx0);
            term->weight = sCurve(term->rx0);
            term->bx0 = latticeIndex(cell, across);
            // Wrapped separately, so that the right neighbour of a tile's last cell is its first.
            term->bx1 = latticeIndex(cell + 1, across);
        }
    }

    const int* selector = lattice.lattice;
    for (int y = area.y1; y < area.y2; ++y) {
        std::fill(sums, sums + size_t(columns) * 4, 0.0f);
        for (int octave = 0; octave < octaves; ++octave) {
            const double frequency = fy * double(1 << octave);
            const float amplitude = 1.0f / float(1 << octave);
            const Stitch down = stitchOf(stitch, frequency, extentY, startY);
            int64_t cell;
            float ry0;
            latticePoint((startY + (y - area.y1) / scaleY) * frequency + kPerlinOffset, cell, ry0);
            const int by0 = latticeIndex(cell, down);
            const int by1 = latticeIndex(cell + 1, down);
            const float ry1 = ry0 - 1;
            const float weightY = sCurve(ry0);
            const ColumnTerm* term = terms + size_t(octave) * size_t(columns);
            // No key is negative, so the first column loads its gradients. Both indexes go into
            // the key because stitching can make bx1 something other than bx0 + 1.
            int previous = -1;
            const float* g00[4] = {};
            const float* g10[4] = {};
            const float* g01[4] = {};
            const float* g11[4] = {};
            float* sum = sums;
            for (int column = 0; column < columns; ++column, ++term, sum += 4) {
                const int cellKey = term->bx0 << 8 | term->bx1;
                if (cellKey != previous) {
                    // A new lattice cell: its four gradients once for the
                    // run of pixels in it.
                    previous = cellKey;
                    // The column's entry plus the row index selects again, so the table must
                    // extend 255 places past its largest entry.
                    const int i = selector[term->bx0];
                    const int j = selector[term->bx1];
                    const int b00 = selector[i + by0];
                    const int b10 = selector[j + by0];
                    const int b01 = selector[i + by1];
                    const int b11 = selector[j + by1];
                    for (int k = 0; k < channelCount; ++k) {
                        const auto& set = lattice.gradient[channels[k].set];
                        g00[k] = set[b00];
                        g10[k] = set[b10];
                        g01[k] = set[b01];
                        g11[k] = set[b11];
                    }
                }
                const float rx0 = term->rx0;
                const float rx1 = rx0 - 1;
                const float weightX = term->weight;
                for (int k = 0; k < channelCount; ++k) {
                    // Each corner's gradient is dotted with the offset from that corner; a blends
                    // the upper pair, b the lower, and weightY blends the two.
                    float u = rx0 * g00[k][0] + ry0 * g00[k][1];
                    float v = rx1 * g10[k][0] + ry0 * g10[k][1];
                    const float a = u + weightX * (v - u);
                    u = rx0 * g01[k][0] + ry1 * g01[k][1];
                    v = rx1 * g11[k][0] + ry1 * g11[k][1];
                    const float b = u + weightX * (v - u);
                    const float noise = a + weightY * (b - a);
                    // Turbulence folds each octave to its absolute value before adding. Amplitudes
                    // halve: four octaves weigh 1.875 in total, so sums may pass 1 and rely on
                    // noiseByte's clamp.
                    sum[k] += (fractal ? noise : std::fabs(noise)) * amplitude;
                }
            }
        }
        unsigned char* p = area.rowStart(block, y);
        const float* sum = sums;
        for (int column = 0; column < columns; ++column, p += 4, sum += 4) {
            // Channels no consumer reads get fixed bytes, not stale ones.
            p[0] = written[0] ? 0 : 255;
            p[1] = p[2] = p[3] = 0;
            // Sums are in packed slot order, pixels in byte order; the byte field translates.
            for (int k = 0; k < channelCount; ++k)
                p[channels[k].byte] = noiseByte(sum[k], fractal);
        }
    }
    memory->deleteMem(terms);
    memory->deleteMem(sums);
    return block;
}

uint64_t SVGDrawfeTurbulenceElement::kernelSize() const
{
    // Uses the same clamp as generateOutput and counts four per octave whatever the channel mask:
    // 3 octaves give 12.
    return uint64_t(std::min(std::max(getNumOctaves(), 1), kMaxOctaves)) * 4;
}
