// Reading an image smaller than its file while its rows arrive, so that a
// large image drawn small never has all its pixels held at once: each block
// of factor x factor file pixels becomes one pixel of the result (the last
// blocks of a row or column may be partial). Colours are averaged, weighted
// by alpha when the pixels carry it; pixels whose exact values mean
// something (palette indices, keyed colours) take their block's first one.
#ifndef IMAGE_REDUCTION_H
#define IMAGE_REDUCTION_H

#include <cstddef>
#include <cstdint>

// How many file pixels each way one pixel of the result stands for: the
// largest whole number that keeps the result at least maxWidth x maxHeight,
// or 1 when that is below 2 or no size is given (either not above 0).
uint32_t ImageReductionFactor(uint32_t width, uint32_t height, int32_t maxWidth, int32_t maxHeight);

struct ImageReduction {
    uint32_t factor = 1;
    uint32_t width = 0;     // of the file
    uint32_t height = 0;    // of the file
    size_t channels = 1;    // bytes a pixel, 1 to 4
    bool alpha = false;     // the last channel is alpha
    bool nearest = false;   // take each block's first pixel
    // outWidth() x channels sums, zeroed, owned by the caller.
    uint64_t* sums = nullptr;

    uint32_t outWidth() const { return (width + factor - 1) / factor; }
    uint32_t outHeight() const { return (height + factor - 1) / factor; }
    size_t outRowBytes() const { return size_t(outWidth()) * channels; }
    // Takes file row `row` (rows come in order, each once) into the result,
    // whose rows lie outRowBytes() apart from `image`.
    void takeRow(const unsigned char* fileRow, uint32_t row, unsigned char* image) const;
};

#endif // IMAGE_REDUCTION_H
