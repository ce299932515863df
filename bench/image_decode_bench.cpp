// Decodes the same photo-like 4096 x 4096 GIF and PNG bytes with our
// loaders and with the libraries alone (giflib to palette indices, libpng
// with the transformations our reader asks for), and prints the median
// times and their ratio. The files are made with our GIF writer and with
// the image tests' PNG writer. JPEG files made by cjpeg are decoded by our
// command (tamber_jpeg_decode, beside this program) and by djpeg, each a
// process of its own, timed the same way. Run by hand:
// bash bench/image_decode.sh
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GIFCodec.h"
#include "HTChunk8.h"
#include "HTChunk8Stream.h"
#include "ImageCodes.h"
#include "ImageLoaders.h"
#include "ImageTestSupport.h"
#include "JPEGTestSupport.h"

namespace {

using imagetest::Bytes;

// Builds synthetic pictures, encodes them in memory, and times pairs of decoders on the same
// bytes. For GIF and PNG, main passes compare two callables, and each returns a check number made
// from one decoded byte and the width; compare insists that the numbers agree before it times
// anything. For JPEG, compareJPEG writes files and times whole processes instead. Both record
// their verdict in g_allWithinTarget, which main turns into the closing message and the exit
// status.
constexpr uint32_t kSide = 4096;

// A smooth field of waves with a little noise: compresses like a photo
// rather than like flat art or pure noise.
class PhotoField {
public:
    // The seed fixes the noise, so a run measures the same pictures as the run before. The waves
    // are computed once per column and per row, which leaves two lookups and a sum for each sample
    // instead of four sines.
    explicit PhotoField(unsigned seed) : m_random(seed)
    {
        for (int channel = 0; channel < 4; ++channel) {
            m_columns[channel].resize(kSide);
            m_rows[channel].resize(kSide);
            for (uint32_t i = 0; i < kSide; ++i) {
                m_columns[channel][i] = static_cast<float>(60 * std::sin(i * 0.0043 + channel)
                                                           + 25 * std::sin(i * 0.031 + 2 * channel));
                m_rows[channel][i] = static_cast<float>(50 * std::cos(i * 0.0037 + channel)
                                                        + 20 * std::sin(i * 0.023 + channel));
            }
        }
    }
    // Each call advances the random generator, so a sample depends on the order of calls as well
    // as on its position; changing the loops that call it changes the picture.
    uint8_t sample(uint32_t x, uint32_t y, int channel)
    {
        // The remainder is 0 to 6, so the noise runs from -3 to 3.
        const int noise = static_cast<int>(m_random() % 7) - 3;
        const int value = 128 + static_cast<int>(m_columns[channel][x] + m_rows[channel][y]) + noise;
        // The clamp is needed: the column waves reach about 85 and the row waves about 70, so with
        // noise the sum can run from about -30 to 286.
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    }

private:
    std::minstd_rand m_random;
    std::vector<float> m_columns[4];
    std::vector<float> m_rows[4];
};

// ---- inputs --------------------------------------------------------------

Bytes photoIndices()
{
    // The three samples of a pixel are drawn in separate declarations, which fixes their order and
    // with it the noise each one gets.
    PhotoField field(1);
    Bytes indices(static_cast<size_t>(kSide) * kSide);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint8_t r = field.sample(x, y, 0), g = field.sample(x, y, 1), b = field.sample(x, y, 2);
            // Packs a colour into one byte: three bits of red, three of green, two of blue. Red
            // 200, green 100, blue 50 give 192 | 12 | 0 = 204.
            indices[static_cast<size_t>(y) * kSide + x] = static_cast<uint8_t>((r & 0xE0) | (g >> 5) << 2 | b >> 6);
        }
    }
    return indices;
}

Bytes encodeGIF(const Bytes& indices, bool interlaced)
{
    // Undoes the packing of photoIndices, so the two must change together. An entry takes four
    // bytes with red, green and blue in the last three; the first stays 0. Index 204 becomes red
    // 192, green 96, blue 0, the original colour with its low bits cut off.
    Bytes colorMap(256 * 4);
    for (int i = 0; i < 256; ++i) {
        colorMap[4 * i + 1] = static_cast<uint8_t>(i & 0xE0);
        colorMap[4 * i + 2] = static_cast<uint8_t>((i << 3) & 0xE0);
        colorMap[4 * i + 3] = static_cast<uint8_t>((i << 6) & 0xC0);
    }
    const GIFCallbacks callbacks = HTChunk8GIFCallbacks(kImageErrorFormat, kImageErrorNoMemory);
    HTChunk8* buffer = HTChunk8_new(1 << 20, 1 << 20);
    if (WriteGIFFile(&callbacks, buffer, interlaced, false, kSide, kSide, indices.data(), 256, colorMap.data(), 0) != 0) {
        std::fprintf(stderr, "could not write the GIF\n");
        std::exit(1);
    }
    // The bytes are copied out before the buffer that owns them is deleted.
    Bytes file(buffer->data, buffer->data + buffer->size);
    HTChunk8_delete(buffer);
    return file;
}

struct PNGInput {
    int bitDepth;
    int colorType;
    bool interlaced;
};

// Handles the three layouts that main asks for: palette at 4 bits, RGBA at 16 bits and RGB at 8
// bits. Another combination would fall into one of these branches and fill the rows wrongly, so it
// needs a branch of its own.
Bytes encodePNG(const PNGInput& input)
{
    PhotoField field(2);
    imagetest::PNGSpec spec = imagetest::pngSpec(kSide, kSide, input.colorType, input.bitDepth, 0);
    spec.interlaced = input.interlaced;
    // Sixteen entries, one for each value a 4-bit index can take; for other colour types the
    // condition ends the loop at once.
    for (int i = 0; i < 16 && input.colorType == PNG_COLOR_TYPE_PALETTE; ++i)
        spec.palette.push_back(png_color{static_cast<png_byte>(i * 17), static_cast<png_byte>(255 - i * 17),
                                         static_cast<png_byte>(i * 9)});
    const size_t rowBytes = imagetest::pngRowBytes(spec);
    for (uint32_t y = 0; y < kSide; ++y) {
        uint8_t* row = spec.rows.data() + y * rowBytes;
        for (uint32_t x = 0; x < kSide; ++x) {
            if (input.colorType == PNG_COLOR_TYPE_PALETTE) {
                // Two pixels share a byte, the even column in the high half. The OR relies on the
                // rows starting out as zeros. Samples 200 and 100 become indices 12 and 6, and the
                // byte 0xC6.
                row[x / 2] |= static_cast<uint8_t>((field.sample(x, y, 0) >> 4) << (x % 2 ? 0 : 4));
            } else if (input.bitDepth == 16) {
                for (int c = 0; c < 4; ++c) {
                    // Multiplying by 257 stretches 0..255 to 0..65535, and the term from x keeps
                    // the low byte from merely repeating the high one. The minimum stops an
                    // overflow past 16 bits. Sample 200 at x = 100 gives 51400 + 3 = 51403.
                    const int value = std::min(field.sample(x, y, c) * 257 + static_cast<int>(x % 97), 65535);
                    // PNG stores 16-bit samples with the high byte first: 51403 is written as
                    // 0xC8, 0xCB.
                    row[8 * x + 2 * c] = static_cast<uint8_t>(value >> 8);
                    row[8 * x + 2 * c + 1] = static_cast<uint8_t>(value);
                }
            } else {
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = field.sample(x, y, c);
            }
        }
    }
    Bytes file = imagetest::encodePNG(spec);
    if (file.empty()) {
        std::fprintf(stderr, "could not write the PNG\n");
        std::exit(1);
    }
    return file;
}

// ---- decoders ------------------------------------------------------------

HTChunk8* bufferOf(const Bytes& file)
{
    // main makes one buffer per file and decodes it again on every run, so a loader must leave the
    // contents as it found them.
    HTChunk8* buffer = HTChunk8_new(file.size(), 4096);
    HTChunk8_putb(buffer, file.data(), file.size());
    return buffer;
}

// Ours: the whole loader, from the transfer buffer to pixels and map.
size_t loadGIF(HTChunk8* buffer)
{
    int32_t numColors, transparentColor, bgColor, width, height, byteWidth, bitDepth, hasBG, hasTransparent;
    unsigned char* colorMap = nullptr;
    unsigned char* pixels = LoadGifImage(buffer, numColors, colorMap, transparentColor, bgColor, width, height,
                                         byteWidth, bitDepth, hasBG, hasTransparent);
    // Takes the first pixel of the middle row, plus the width; giflibDecode uses the same formula,
    // and the two must stay alike for compare to accept them. A failed load gives 0.
    const size_t check = pixels ? pixels[static_cast<size_t>(width) * height / 2] + static_cast<size_t>(width) : 0;
    ImageFree(pixels);
    ImageFree(colorMap);
    return check;
}

size_t loadPNG(HTChunk8* buffer)
{
    int32_t numColors, width, height, byteWidth, bitDepth, colorSpace, hasBG, bgColor, transparentColor,
        hasTransparent;
    unsigned char* colorMap = nullptr;
    unsigned char* pixels = LoadPNGImage(buffer, numColors, colorMap, width, height, byteWidth, bitDepth, colorSpace,
                                         hasBG, bgColor, transparentColor, hasTransparent);
    // Counts in bytes, not pixels, because a pixel may take three or four bytes, or half of one.
    // libpngDecode uses its own row size in the same formula, so the numbers match only if both
    // decoders lay out rows with the same stride.
    const size_t check = pixels ? pixels[static_cast<size_t>(byteWidth) * height / 2] + static_cast<size_t>(width) : 0;
    ImageFree(pixels);
    ImageFree(colorMap);
    return check;
}

// A read position over bytes owned elsewhere. Each decode makes a new one at position 0, so
// repeated runs start from the beginning of the file.
struct MemorySource {
    const Bytes* bytes;
    size_t position;
};

int giflibRead(GifFileType* gif, GifByteType* destination, int count)
{
    MemorySource* source = static_cast<MemorySource*>(gif->UserData);
    // Near the end of the file this hands over only what is left, and then 0; giflib takes a count
    // smaller than requested as a read error.
    const size_t n = std::min(static_cast<size_t>(count), source->bytes->size() - source->position);
    std::memcpy(destination, source->bytes->data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

// giflib: the first image's lines, de-interlaced, into one index buffer.
size_t giflibDecode(const Bytes& file)
{
    MemorySource source{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, giflibRead, &error);
    size_t check = 0;
    GifRecordType record;
    while (gif != nullptr && DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
        if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* extension;
            if (DGifGetExtension(gif, &code, &extension) != GIF_OK)
                break;
            // An extension comes as a chain of sub-blocks, and the chain has to be read to its end
            // before giflib can find the next record.
            while (extension != nullptr && DGifGetExtensionNext(gif, &extension) == GIF_OK) {
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
            break;
        const int width = gif->Image.Width, height = gif->Image.Height;
        GifPixelType* pixels = static_cast<GifPixelType*>(std::malloc(static_cast<size_t>(width) * height));
        // giflib delivers the lines of an interlaced image in file order, so each must be put in
        // its place here. In an image of 8 rows the four passes fill row 0, then 4, then 2 and 6,
        // then 1, 3, 5 and 7.
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const int passes = gif->Image.Interlace ? 4 : 1;
        bool ok = true;
        for (int pass = 0; pass < passes && ok; ++pass) {
            const int start = gif->Image.Interlace ? kStart[pass] : 0, step = gif->Image.Interlace ? kStep[pass] : 1;
            for (int row = start; row < height && ok; row += step)
                ok = DGifGetLine(gif, pixels + static_cast<size_t>(row) * width, width) == GIF_OK;
        }
        // A line that could not be read leaves the check at 0, the same value as for a failed
        // load.
        check = ok ? pixels[static_cast<size_t>(width) * height / 2] + static_cast<size_t>(width) : 0;
        std::free(pixels);
        break;
    }
    if (gif != nullptr)
        DGifCloseFile(gif, &error);
    return check;
}

void libpngRead(png_structp png, png_bytep data, size_t length)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // libpng expects the full length or an error. png_error does not return: it jumps back to the
    // setjmp in libpngDecode, so the copy below never runs past the end.
    if (length > source->bytes->size() - source->position)
        png_error(png, "short");
    std::memcpy(data, source->bytes->data() + source->position, length);
    source->position += length;
}

// Bare libpng with the transformations our reader asks for. No object with
// a destructor in this frame.
size_t libpngDecode(const Bytes* file)
{
    MemorySource source{file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Both pointers are volatile because they are set after setjmp and read in its error branch;
    // without that, their values after the jump would be indeterminate. Starting at null lets the
    // branch free them even if the error comes before they are allocated.
    unsigned char* volatile image = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        std::free(image);
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &source, libpngRead);
    png_read_info(png, info);
    png_uint_32 width, height;
    int bitDepth, colorType, interlace;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // The transformations from here on must be requested before png_read_update_info, which
    // applies them to the row size.
    if (bitDepth > 8)
        png_set_strip_16(png);
    int intent;
    double gamma;
    // An sRGB chunk takes precedence over a gAMA chunk. With neither, the file gamma is taken as
    // 0.45455, about 1 / 2.2, which cancels out the screen gamma of 2.2.
    if (png_get_sRGB(png, info, &intent))
        png_set_sRGB(png, info, intent);
    else if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.2, gamma);
    else
        png_set_gamma(png, 2.2, 0.45455);
    if (interlace == PNG_INTERLACE_ADAM7)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // This is the size after the transformations: a row of 4096 RGBA pixels at 16 bits takes 16384
    // bytes once stripped to 8 bits, not 32768. Asking before the update would size the image
    // wrongly.
    const size_t rowBytes = png_get_rowbytes(png, info);
    image = static_cast<unsigned char*>(std::calloc(rowBytes, height));
    rows = static_cast<png_bytep*>(std::malloc(height * sizeof(png_bytep)));
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = image + row * rowBytes;
    // Reads the whole image, including all seven passes of an Adam7 file, so no loop over passes
    // is needed.
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    const size_t check = image[rowBytes * height / 2] + static_cast<size_t>(width);
    std::free(rows);
    std::free(image);
    png_destroy_read_struct(&png, &info, nullptr);
    return check;
}

// ---- timing --------------------------------------------------------------

using bench::secondsOf;

// Works on a copy, so the caller's list keeps its order. The list must not be empty. With an even
// count it gives the upper of the two middle values: of 4 timings, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Only ever goes from true to false, so one miss decides the result of the whole run.
bool g_allWithinTarget = true;

template <typename Ours, typename Theirs>
void compare(const char* name, const char* peer, size_t bytes, int runs, Ours ours, Theirs theirs)
{
    // Besides comparing results, this runs each decoder once untimed, so first-use costs stay out
    // of the timings.
    if (ours() != theirs()) {
        std::printf("%-22s results differ\n", name);
        g_allWithinTarget = false;
        return;
    }
    std::vector<double> ourTimes, theirTimes;
    for (int i = 0; i < runs; ++i) {
        // The two take turns, so that a slow spell of the machine falls on both rather than on one
        // side.
        ourTimes.push_back(secondsOf(ours));
        theirTimes.push_back(secondsOf(theirs));
    }
    const double our = median(ourTimes), their = median(theirTimes);
    const double ratio = our / their;
    // With medians of 90 ms and 80 ms the ratio is 1.125 and passes; 100 ms against 80 ms gives
    // 1.25 and is marked as over.
    g_allWithinTarget = g_allWithinTarget && ratio <= 1.2;
    std::printf("%-22s %9.1f KB   ours %8.1f ms   %-7s %8.1f ms   ratio %.2f%s\n", name, bytes / 1024.0, our * 1e3,
                peer, their * 1e3, ratio, ratio <= 1.2 ? "" : "   (over 1.2)");
}

// ---- JPEG: our command against djpeg --------------------------------------

constexpr double kJPEGTarget = 2.0;

struct JPEGInput {
    const char* name;
    int components;
    std::vector<std::string> options;
};

// The samples are interleaved, all components of a pixel together, and i runs on across rows, so
// the loops must keep the order y, x, component. The gray picture draws one noise value per pixel
// and so is not simply the first channel of the colour one.
jpegtest::Image photoImage(int components)
{
    PhotoField field(3);
    jpegtest::Image image{static_cast<int>(kSide), static_cast<int>(kSide), components,
                          Bytes(static_cast<size_t>(kSide) * kSide * components)};
    size_t i = 0;
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            for (int c = 0; c < components; ++c)
                image.samples[i++] = field.sample(x, y, c);
        }
    }
    return image;
}

// The path of a program built beside this one.
std::string besideThisProgram(const char* name)
{
    char path[4096];
    // readlink does not end the text with a zero, so the string is built from the returned length.
    // If the call fails, self is empty, rfind gives npos, npos + 1 wraps to 0, and the bare name
    // is returned.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

// Both sides are timed as complete processes, so starting the program and reading the file count
// for each.
void compareJPEG(const std::vector<JPEGInput>& inputs, int runs)
{
    const std::string ours = besideThisProgram("tamber_jpeg_decode");
    const jpegtest::Image color = photoImage(3), gray = photoImage(1);
    double ourTotal = 0, theirTotal = 0;
    for (const JPEGInput& input : inputs) {
        const Bytes file = jpegtest::cjpeg(input.components == 1 ? gray : color, input.options);
        // The file is numbered by the input's position in the list, found by subtracting
        // addresses; the loop must therefore go by reference, since a copy would have an unrelated
        // address.
        const std::string path = jpegtest::scratch().file(std::string("bench-") + std::to_string(&input - &inputs[0]) + ".jpg");
        jpegtest::writeFile(path, file);
        const std::vector<std::string> ourCommand{ours, path};
        // The output goes to /dev/null, so djpeg's time contains no writing to disk.
        const std::vector<std::string> djpeg{"djpeg", "-dct", "float", "-nosmooth", "-outfile", "/dev/null", path};
        // This untimed run of both commands proves that they work; the timed runs below ignore the
        // result. An input that fails here is left out of the totals but still marks the whole run
        // as failed.
        if (file.empty() || !jpegtest::runProgram(ourCommand) || !jpegtest::runProgram(djpeg)) {
            std::printf("%-22s could not be made or decoded\n", input.name);
            g_allWithinTarget = false;
            continue;
        }
        std::vector<double> ourTimes, theirTimes;
        for (int i = 0; i < runs; ++i) {
            ourTimes.push_back(secondsOf([&] { jpegtest::runProgram(ourCommand); }));
            theirTimes.push_back(secondsOf([&] { jpegtest::runProgram(djpeg); }));
        }
        const double our = median(ourTimes), their = median(theirTimes);
        // The target applies to the sum of the medians, so a single input may exceed 2.0 while the
        // total passes. Inputs of 30 ms against 10 ms and 50 ms against 40 ms give 80 / 50 = 1.6.
        ourTotal += our;
        theirTotal += their;
        std::printf("%-22s %9.1f KB   ours %8.1f ms   %-7s %8.1f ms   ratio %.2f\n", input.name, file.size() / 1024.0,
                    our * 1e3, "djpeg", their * 1e3, our / their);
    }
    const double ratio = ourTotal / theirTotal;
    g_allWithinTarget = g_allWithinTarget && ratio <= kJPEGTarget;
    std::printf("%-22s %12s   ours %8.1f ms   %-7s %8.1f ms   ratio %.2f%s\n", "JPEG total", "", ourTotal * 1e3,
                "djpeg", theirTotal * 1e3, ratio, ratio <= kJPEGTarget ? "" : "   (over 2.0)");
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so median always has at least one
    // timing.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A second argument names the one format to measure (gif, png or jpeg).
    const std::string only = argc > 2 ? argv[2] : "";
    std::printf("Decoding %u x %u photo-like images, median of %d runs\n", kSide, kSide, runs);

    // Computed once and used for both the plain and the interlaced file; skipped when another
    // format was chosen, as it takes over 16 million pixels.
    const Bytes indices = only.empty() || only == "gif" ? photoIndices() : Bytes();
    for (bool interlaced : {false, true}) {
        if (!only.empty() && only != "gif")
            break;
        const Bytes file = encodeGIF(indices, interlaced);
        HTChunk8* buffer = bufferOf(file);
        // The callables hold references to buffer and file, so both must live until compare
        // returns; the buffer is deleted only after that.
        compare(interlaced ? "GIF interlaced" : "GIF", "giflib", file.size(), runs,
                [&] { return loadGIF(buffer); }, [&] { return giflibDecode(file); });
        HTChunk8_delete(buffer);
    }

    const struct {
        const char* name;
        PNGInput input;
    } pngs[] = {
        {"PNG RGB", {8, PNG_COLOR_TYPE_RGB, false}},
        {"PNG RGBA 16-bit", {16, PNG_COLOR_TYPE_RGB_ALPHA, false}},
        {"PNG palette 4-bit", {4, PNG_COLOR_TYPE_PALETTE, false}},
        {"PNG RGB Adam7", {8, PNG_COLOR_TYPE_RGB, true}},
    };
    for (const auto& png : pngs) {
        if (!only.empty() && only != "png")
            break;
        const Bytes file = encodePNG(png.input);
        HTChunk8* buffer = bufferOf(file);
        compare(png.name, "libpng", file.size(), runs, [&] { return loadPNG(buffer); },
                [&] { return libpngDecode(&file); });
        HTChunk8_delete(buffer);
    }

    if (only.empty() || only == "jpeg")
        compareJPEG({{"JPEG 4:2:0 q85", 3, {"-quality", "85", "-sample", "2x2"}},
                 {"JPEG 4:4:4 q85", 3, {"-quality", "85", "-sample", "1x1"}},
                 {"JPEG gray q85", 1, {"-quality", "85", "-grayscale"}},
                 {"JPEG progressive q85", 3, {"-quality", "85", "-sample", "2x2", "-progressive"}},
                 {"JPEG restarts q85", 3, {"-quality", "85", "-sample", "2x2", "-restart", "1"}}},
                runs);
    std::printf(g_allWithinTarget ? "All within target (GIF and PNG 1.2 x the library's time, JPEG 2 x djpeg's total).\n"
                                  : "Some are over target (GIF and PNG 1.2 x the library's time, JPEG 2 x djpeg's total).\n");
    // The exit status lets a calling script see a missed target or a failed comparison without
    // reading the output.
    return g_allWithinTarget ? 0 : 1;
}
