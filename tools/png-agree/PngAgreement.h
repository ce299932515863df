// Whether two renderings of one picture agree: a pixel is off when no
// pixel of the other image's 3 x 3 neighbourhood around it lies within 32
// on every channel. The renderings agree when at most 0.5 % of the pixels
// are off in either direction. Used by the render benchmarks and by the
// window tests, which compare a window's picture with svgrender's.
#ifndef PNG_AGREEMENT_H
#define PNG_AGREEMENT_H

#include <string>
#include <vector>

namespace PngAgreement {

// How transparency enters the comparison.
enum class Backdrop {
    // Colours premultiplied, alpha kept: the colour of a transparent pixel
    // does not count, its transparency does.
    kNone,
    // Composited over opaque white, as a window shows a picture.
    kWhite,
};

// Pixels as 4 bytes R, G, B, A, rows top to bottom without gaps.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Reads a PNG of any layout; false when it cannot be read.
bool load(const std::string& path, Backdrop backdrop, Picture& out);

// The share (0 to 1) of the pixels of `a` that nothing near them in `b`
// matches.
double offShare(const Picture& a, const Picture& b);

// The larger share of the two directions; negative when the pictures
// differ in size or are empty.
double disagreement(const Picture& a, const Picture& b);

const double kMostOffShare = 0.005;

inline bool agree(double disagreementShare)
{
    return disagreementShare >= 0 && disagreementShare <= kMostOffShare;
}

} // namespace PngAgreement

#endif // PNG_AGREEMENT_H
