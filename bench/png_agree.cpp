// png_agree A.png B.png
//
// Whether two renderings of one picture agree: a pixel is off when no
// pixel of the other image's 3 x 3 neighbourhood around it lies within 32
// on every channel (colours compared premultiplied, so that the colour of
// a transparent pixel does not count). Prints the larger share of off
// pixels of the two directions as a percentage; exit status 0 when it is
// at most 0.5 %, 1 when more, 2 when the images cannot be compared.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool load(const char* path, Image& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return false;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = (unsigned char)((out.rgba[i + c] * out.rgba[i + 3] + 127) / 255);
    }
    return true;
}

bool close(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > 32)
            return false;
    }
    return true;
}

// The share of pixels of `a` that no pixel near them in `b` matches.
double offShare(const Image& a, const Image& b)
{
    size_t off = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height)
                        matched = close(a.at(x, y), b.at(nx, ny));
                }
            }
            off += !matched;
        }
    }
    return double(off) / (double(a.width) * a.height);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_agree A.png B.png\n");
        return 2;
    }
    Image a;
    Image b;
    if (!load(argv[1], a) || !load(argv[2], b) || a.width != b.width || a.height != b.height
        || a.width == 0 || a.height == 0) {
        std::printf("not comparable\n");
        return 2;
    }
    const double share = std::max(offShare(a, b), offShare(b, a));
    std::printf("%.3f\n", share * 100);
    return share <= 0.005 ? 0 : 1;
}
