// The colour-space tables and the premultiplication arithmetic every
// primitive shares.
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SVGDrawfeNode.h"
#include "SVGRGBAQuad.h"

// 255 first until built: building sets it to 0, which is how it is done
// once.
unsigned char SVGDrawfeNode::linearizedRGB[256] = {255};
unsigned char SVGDrawfeNode::unlinearizedRGB[256] = {0};

void SVGDrawfeNode::intializeLinearization()
{
    if (linearizedRGB[0] == 0)
        return;
    for (int i = 0; i < 256; ++i) {
        const long double c = i / 255.0L;
        const long double linear =
            c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4L);
        const long double srgb = c <= 0.0031308049535603713
                                     ? 12.92 * c
                                     : 1.055 * std::pow(c, 1 / 2.4L) - 0.055;
        unlinearizedRGB[i] = static_cast<unsigned char>(255 * srgb + 0.5);
        // The first entry last: it marks the tables as built.
        if (i > 0)
            linearizedRGB[i] = static_cast<unsigned char>(255 * linear + 0.5);
    }
    linearizedRGB[0] = 0;
}

void SVGDrawfeNode::linearize(SVGRGBAQuad& color)
{
    color.r = linearizedRGB[color.r];
    color.g = linearizedRGB[color.g];
    color.b = linearizedRGB[color.b];
}

namespace filterpixels {

#if defined(__SSE2__)
namespace {

// Two pixels as eight 16-bit lanes (A, R, G, B twice) premultiplied by the
// same rounding as one at a time below, for every alpha; their alpha
// lanes kept.
__m128i premultipliedLanes(__m128i lanes)
{
    const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0), 0);
    // A byte times a byte plus 128 stays below 65 536, and so does adding
    // its high byte: the lanes never overflow.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, alphas), _mm_set1_epi16(128));
    const __m128i product = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    const __m128i alphaLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    return _mm_or_si128(_mm_and_si128(alphaLanes, lanes), _mm_andnot_si128(alphaLanes, product));
}

} // namespace
#endif

void premultiply(unsigned char* pixels, unsigned count)
{
    if (!pixels)
        return;
    unsigned char* p = pixels;
#if defined(__SSE2__)
    // Four pixels at a time, whatever their alphas.
    const __m128i zero = _mm_setzero_si128();
    for (; count >= 4; count -= 4, p += 16) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = premultipliedLanes(_mm_unpacklo_epi8(four, zero));
        const __m128i high = premultipliedLanes(_mm_unpackhi_epi8(four, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
    }
#endif
    for (; count > 0; --count, p += 4) {
        const unsigned alpha = p[0];
        if (alpha == 255)
            continue;
        if (alpha == 0) {
            p[1] = p[2] = p[3] = 0;
            continue;
        }
        for (int i = 1; i < 4; ++i) {
            const unsigned t = p[i] * alpha + 128;
            p[i] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
        }
    }
}

namespace {

// Straight colour c of a pixel of alpha a, for every a and c: c * 255 / a
// held to 255 (0 at alpha 0). A table of 64 KiB in place of three
// divisions for each pixel that is neither clear nor opaque.
struct UnpremultipliedTable {
    UnpremultipliedTable()
    {
        for (unsigned a = 1; a < 256; ++a) {
            for (unsigned c = 0; c < 256; ++c) {
                const unsigned value = c * 255u / a;
                colour[a][c] = static_cast<unsigned char>(value > 255 ? 255 : value);
            }
        }
    }
    unsigned char colour[256][256] = {};
};

} // namespace

void unpremultiply(unsigned char* pixels, unsigned count)
{
    if (!pixels)
        return;
    static const UnpremultipliedTable table;
    for (unsigned char* p = pixels; count > 0; --count, p += 4) {
        const unsigned alpha = p[0];
        if (alpha == 255)
            continue;
        const unsigned char* straight = table.colour[alpha];
        p[1] = straight[p[1]];
        p[2] = straight[p[2]];
        p[3] = straight[p[3]];
    }
}

void mapColors(unsigned char* pixels, unsigned count, const unsigned char* table)
{
    if (!pixels)
        return;
    // A clear black pixel stays one when the table keeps 0, as both colour
    // tables do; most pixels of most buffers are such pixels.
    const bool keepsClear = table[0] == 0;
    // Drawn content comes in runs of one colour (floods, shapes, the
    // inside of a blur): a pixel like its predecessor takes its mapped
    // value whole instead of three look-ups.
    bool mappedOne = false;
    uint32_t lastIn = 0;
    uint32_t lastOut = 0;
    for (unsigned char* p = pixels; count > 0; --count, p += 4) {
        uint32_t whole;
        std::memcpy(&whole, p, 4);
        if (whole == 0 && keepsClear)
            continue;
        if (mappedOne && whole == lastIn) {
            std::memcpy(p, &lastOut, 4);
            continue;
        }
        p[1] = table[p[1]];
        p[2] = table[p[2]];
        p[3] = table[p[3]];
        lastIn = whole;
        std::memcpy(&lastOut, p, 4);
        mappedOne = true;
    }
}

} // namespace filterpixels
