#include "SVGDrawfeTileElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"

namespace {

const unsigned long kColorInterpolationFiltersGroup = 16;

// The pixels of one pass buffer; reads outside it give a clear pixel, so
// that seams and repetitions at the buffer's edges or of tiles narrower
// than two pixels read nothing beyond it.
class TilePixels {
public:
    TilePixels(unsigned char* pixels, int width, int height)
        : m_pixels(pixels), m_width(width), m_height(height)
    {
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }
    unsigned char* at(int64_t x, int64_t y) const
    {
        return m_pixels + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    }
    // A copy of the pixel, clear outside the buffer.
    void read(int64_t x, int64_t y, double out[4]) const
    {
        if (!contains(x, y)) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        const unsigned char* p = at(x, y);
        for (int i = 0; i < 4; ++i)
            out[i] = p[i];
    }
    void write(int64_t x, int64_t y, const double value[4]) const
    {
        if (!contains(x, y))
            return;
        unsigned char* p = at(x, y);
        // NaN, from seams of tiles of no width, gives 0 as well.
        for (int i = 0; i < 4; ++i)
            p[i] = value[i] >= 254.5 ? 255
                   : value[i] > 0    ? static_cast<unsigned char>(value[i] + 0.5)
                                     : 0;
    }

private:
    unsigned char* m_pixels;
    int m_width;
    int m_height;
};

// How much of the tile's outermost pixels lies inside it, from each side.
struct Coverage {
    double first, last;
};

// Merges the tile's first and last line (a column or a row) where the
// tile's edges cut through them: alphas add, colours mix by the share of
// each edge. `pixelOf` (line, position along it) maps to buffer pixels.
template <class PixelOf>
void mergeSeam(const TilePixels& pixels, int64_t first, int64_t last, Coverage cover,
               int64_t from, int64_t to, PixelOf pixelOf)
{
    const double wFirst = std::min(1 - cover.first, cover.last);
    const double eFirst = std::max(0.0, (1 - cover.first) - cover.last);
    const double wLast = std::min(1 - cover.last, cover.first);
    const double eLast = std::max(0.0, (1 - cover.last) - cover.first);
    for (int64_t i = from; i <= to; ++i) {
        int64_t x, y;
        double f[4], l[4], f2[4], l2[4];
        pixelOf(first, i, x, y);
        pixels.read(x, y, f);
        pixelOf(first + 1, i, x, y);
        pixels.read(x, y, f2);
        pixelOf(last, i, x, y);
        pixels.read(x, y, l);
        pixelOf(last - 1, i, x, y);
        pixels.read(x, y, l2);
        double newFirst[4], newLast[4];
        newFirst[0] = f[0] + l[0] * wFirst / cover.last + eFirst * l2[0];
        newLast[0] = l[0] + f[0] * wLast / cover.first + eLast * f2[0];
        for (int c = 1; c < 4; ++c) {
            newFirst[c] = cover.first * f[c] + wFirst * l[c] + eFirst * l2[c];
            newLast[c] = cover.last * l[c] + wLast * f[c] + eLast * f2[c];
        }
        pixelOf(first, i, x, y);
        pixels.write(x, y, newFirst);
        pixelOf(last, i, x, y);
        pixels.write(x, y, newLast);
    }
}

// Writes the line at `line` from the lines a fractional distance away
// (toward +1 or -1 along `direction`), over positions from to `to`.
template <class PixelOf>
void sampleLine(const TilePixels& pixels, int64_t line, double distance, int direction,
                int64_t from, int64_t to, PixelOf pixelOf)
{
    const double whole = std::floor(distance);
    const double fraction = distance - whole;
    const int64_t k = int64_t(whole);
    if (fraction == 0) {
        // A whole number of pixels away the mix is the nearer pixel itself:
        // copied as it is (clear from outside the buffer), which is what
        // the weighted sum below rounds back to.
        for (int64_t i = from; i <= to; ++i) {
            int64_t x, y, sourceX, sourceY;
            pixelOf(line, i, x, y);
            if (!pixels.contains(x, y))
                continue;
            pixelOf(line + direction * k, i, sourceX, sourceY);
            if (pixels.contains(sourceX, sourceY))
                std::memmove(pixels.at(x, y), pixels.at(sourceX, sourceY), 4);
            else
                std::memset(pixels.at(x, y), 0, 4);
        }
        return;
    }
    for (int64_t i = from; i <= to; ++i) {
        int64_t x, y;
        double nearer[4], farther[4], value[4];
        pixelOf(line + direction * k, i, x, y);
        pixels.read(x, y, nearer);
        pixelOf(line + direction * (k + 1), i, x, y);
        pixels.read(x, y, farther);
        for (int c = 0; c < 4; ++c)
            value[c] = (1 - fraction) * nearer[c] + fraction * farther[c];
        pixelOf(line, i, x, y);
        pixels.write(x, y, value);
    }
}

// Repeats the tile [start, start + size) along one axis, from `lineFrom`
// down to `low` and from `lineTo` up to `high`.
template <class PixelOf>
void repeat(const TilePixels& pixels, double start, double size, double low, double high,
            int64_t afterEnd, int64_t from, int64_t to, PixelOf pixelOf)
{
    double distance = size;
    for (int64_t line = int64_t(std::floor(start - 1)); line >= low; --line) {
        sampleLine(pixels, line, distance, 1, from, to, pixelOf);
        if (line + distance < start)
            distance += size;
    }
    distance = size;
    for (int64_t line = afterEnd; line < high; ++line) {
        sampleLine(pixels, line, distance, -1, from, to, pixelOf);
        if (line - distance > start + size)
            distance += size;
    }
}

} // namespace

SVGDrawfeTileElement::SVGDrawfeTileElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kColorInterpolationFiltersGroup, false, 0)
{
}

void SVGDrawfeTileElement::calculateSubRegion(SVGPort* port)
{
    if (subRegionComputed())
        return;
    if (SVGDrawfeNode* input = getInput())
        input->calculateSubRegion(port);
    SVGDrawfeNodeElement::calculateSubRegion(port);
}

unsigned char* SVGDrawfeTileElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* buffer = input->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
    if (!buffer || planning())
        return buffer;
    const TilePixels pixels(buffer, passWidth(), passHeight());

    float targetX, targetY, targetW, targetH;
    getSubRegionInDeviceUnits(targetX, targetY, targetW, targetH, true);
    const double tl = targetX, tt = targetY, tr = tl + targetW, tb = tt + targetH;
    float fx, fy, fw, fh;
    input->getSubRegionInDeviceUnits(fx, fy, fw, fh, true);
    if (!(fw > 0 && fh > 0))
        return buffer;
    const double tx = fx, ty = fy, tw = fw, th = fh;
    double right = tx + tw;
    double bottom = ty + th;

    const Coverage across = {1 - (tx - std::floor(tx)), 1 - (std::ceil(tx + tw) - (tx + tw))};
    const Coverage down = {1 - (ty - std::floor(ty)), 1 - (std::ceil(ty + th) - (ty + th))};
    const auto column = [](int64_t line, int64_t i, int64_t& x, int64_t& y) {
        x = line;
        y = i;
    };
    const auto row = [](int64_t line, int64_t i, int64_t& x, int64_t& y) {
        x = i;
        y = line;
    };

    if (across.first < 1 || across.last < 1) {
        mergeSeam(pixels, int64_t(tx), int64_t(std::ceil(tx + tw)) - 1, across, int64_t(ty),
                  std::min<int64_t>(int64_t(ty + th), pixels.height() - 1), column);
        right = std::floor(tx + tw + 1);
    }
    if (down.first < 1 || down.last < 1) {
        mergeSeam(pixels, int64_t(ty), int64_t(std::ceil(ty + th)) - 1, down, int64_t(tx),
                  std::min<int64_t>(int64_t(right), pixels.width() - 1) - 1, row);
        bottom = std::floor(ty + th + 1);
    }
    repeat(pixels, tx, tw, tl, tr, int64_t(right), std::max<int64_t>(0, int64_t(std::floor(ty - 1))),
           std::min<int64_t>(int64_t(bottom), pixels.height() - 1), column);
    repeat(pixels, ty, th, tt, tb, int64_t(bottom), int64_t(std::floor(tl)),
           int64_t(std::ceil(tr)) - 1, row);
    clearExteriorRegion(buffer, int(tl), int(tt), int(tr), int(tb));
    return buffer;
}

void SVGDrawfeTileElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                const SVGInt32Rect&)
{
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return;
    const SVGRectangle& region = filter->getRegion();
    const double sx = filter->getScaleX();
    const double sy = filter->getScaleY();
    SVGInt32Rect whole;
    whole.x1 = saturatedInt32(double(region.x) * sx);
    whole.y1 = saturatedInt32(double(region.y) * sy);
    whole.x2 = saturatedInt32((double(region.x) + region.width) * sx);
    whole.y2 = saturatedInt32((double(region.y) + region.height) * sy);
    needed.unionWith(whole);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(whole);
}
