// Helpers for the JPEG tests and the benchmark: running the libjpeg-turbo
// programs (cjpeg, djpeg, jpegtran) on files in a scratch folder, PNM
// files, photo-like test images, a small encoder of constant-colour
// baseline files built byte by byte, segment editing, and decoding through
// our codec with the error number it raised.
#ifndef JPEG_TEST_SUPPORT_H
#define JPEG_TEST_SUPPORT_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ASException.h"
#include "DCTDecoder.h"
#include "HTChunk8.h"
#include "HTChunk8Stream.h"
#include "ImageCodes.h"
#include "JPEGFile.h"

extern char** environ;

namespace jpegtest {

using Bytes = std::vector<uint8_t>;

// ---- files and programs --------------------------------------------------

// A folder of its own under the temporary directory, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jpegtest-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline ScratchFolder& scratch()
{
    static ScratchFolder folder;
    return folder;
}

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a program found on the PATH with the arguments given (no shell);
// true when it exits with 0.
inline bool runProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An image as interleaved 8-bit samples.
struct Image {
    int width = 0;
    int height = 0;
    int components = 0;
    Bytes samples;
};

inline Bytes pnmBytes(const Image& image)
{
    const std::string header = std::string(image.components == 1 ? "P5" : "P6") + "\n"
        + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), image.samples.begin(), image.samples.end());
    return bytes;
}

// A binary PGM or PPM with maxval 255, as djpeg writes them.
inline Image parsePNM(const Bytes& bytes)
{
    Image image;
    size_t at = 0;
    auto number = [&]() {
        while (at < bytes.size() && std::isspace(bytes[at]))
            ++at;
        int value = 0;
        while (at < bytes.size() && std::isdigit(bytes[at]))
            value = value * 10 + (bytes[at++] - '0');
        return value;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return image;
    image.components = bytes[1] == '5' ? 1 : 3;
    at = 2;
    image.width = number();
    image.height = number();
    number();  // maxval
    ++at;      // the one whitespace byte before the samples
    const size_t count = static_cast<size_t>(image.width) * image.height * image.components;
    if (at + count <= bytes.size())
        image.samples.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
    return image;
}

// A smooth field of waves with a little noise, per component: compresses
// like a photo rather than like flat art or pure noise.
inline Image photoImage(int width, int height, int components, unsigned seed = 1)
{
    Image image{width, height, components, Bytes(static_cast<size_t>(width) * height * components)};
    std::minstd_rand random(seed);
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                const double wave = 70 * std::sin(x * 0.11 + c) + 40 * std::cos(y * 0.07 + 2 * c)
                    + 20 * std::sin((x + y) * 0.5 + c);
                const int value = 128 + static_cast<int>(wave) + static_cast<int>(random() % 9) - 4;
                image.samples[i++] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    return image;
}

// cjpeg over the image with the options given; empty when it fails.
inline Bytes cjpeg(const Image& image, const std::vector<std::string>& options)
{
    static int serial = 0;
    const std::string input = scratch().file("in" + std::to_string(++serial) + ".pnm");
    const std::string output = scratch().file("out" + std::to_string(serial) + ".jpg");
    writeFile(input, pnmBytes(image));
    std::vector<std::string> arguments{"cjpeg"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-outfile", output, input});
    return runProgram(arguments) ? readFile(output) : Bytes();
}

// jpegtran over a JPEG (for instance "-progressive"); empty when it fails.
inline Bytes jpegtran(const Bytes& jpeg, const std::vector<std::string>& options)
{
    static int serial = 0;
    const std::string input = scratch().file("tran" + std::to_string(++serial) + ".jpg");
    const std::string output = scratch().file("tran" + std::to_string(serial) + "-out.jpg");
    writeFile(input, jpeg);
    std::vector<std::string> arguments{"jpegtran"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-outfile", output, input});
    return runProgram(arguments) ? readFile(output) : Bytes();
}

// djpeg's float-DCT decode with sample repetition instead of smoothing,
// the reference our decoder is compared with.
inline Image djpegReference(const Bytes& jpeg)
{
    static int serial = 0;
    const std::string input = scratch().file("ref" + std::to_string(++serial) + ".jpg");
    const std::string output = scratch().file("ref" + std::to_string(serial) + ".pnm");
    writeFile(input, jpeg);
    if (!runProgram({"djpeg", "-dct", "float", "-nosmooth", "-outfile", output, input}))
        return Image();
    return parsePNM(readFile(output));
}

// ---- decoding with our codec ---------------------------------------------

struct Decoded {
    int32_t code = -1;         // what ReadJPEGStream answered
    int32_t errorNumber = -1;  // the error the decoder raised, -1 for none
    Image image;
};

// The error the decoder's steps raise over the whole file, or -1.
inline int32_t decoderErrorNumber(const Bytes& file)
{
    HTChunk8* buffer = HTChunk8_new(4096, 4096);
    HTChunk8_putb(buffer, file.data(), file.size());
    const JPEGCallbacks callbacks = HTChunk8StreamCallbacks();
    DCTDecoder* decoder = DCTDCreate(&callbacks, buffer);
    int32_t number = -1;
    try {
        if (DCTDReadHeader(decoder)) {
            while (DCTDNextScan(decoder)) {
            }
            Bytes line(static_cast<size_t>(decoder->width) * decoder->componentCount);
            while (DCTDNextLine(decoder, line.data())) {
            }
        }
    } catch (const ASException& failure) {
        number = failure.errorNumber;
    }
    DCTDDestroy(decoder);
    HTChunk8_delete(buffer);
    return number;
}

inline Decoded decode(const Bytes& file, const JPEGCallbacks& callbacks = HTChunk8StreamCallbacks())
{
    Decoded result;
    HTChunk8* buffer = HTChunk8_new(4096, 4096);
    HTChunk8_putb(buffer, file.data(), file.size());
    JPEGInformation* information = nullptr;
    int32_t width = 0, height = 0, components = 0;
    unsigned char* pixels = nullptr;
    result.code = ReadJPEGStream(&callbacks, buffer, &information, &width, &height, &components, &pixels);
    if (pixels != nullptr)
        result.image = Image{width, height, components,
                             Bytes(pixels, pixels + static_cast<size_t>(width) * height * components)};
    callbacks.free(pixels);
    callbacks.free(information);
    HTChunk8_delete(buffer);
    if (result.code != kImageNoError)
        result.errorNumber = decoderErrorNumber(file);
    return result;
}

// ---- building and editing files ------------------------------------------

inline void putWord(Bytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

// A marker segment: 0xFF, the code, the length and the payload.
inline Bytes segment(uint8_t marker, const Bytes& payload)
{
    Bytes bytes{0xFF, marker};
    putWord(bytes, static_cast<unsigned>(payload.size() + 2));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A Kelvo APP14 segment: identifier, version, flags, transform, then the
// entries given.
inline Bytes kelvoSegment(uint8_t transform, const Bytes& entries = {})
{
    Bytes payload{'K', 'e', 'l', 'v', 'o', 0, 1, 0, 0, 0, 0, transform};
    payload.insert(payload.end(), entries.begin(), entries.end());
    return segment(0xEE, payload);
}

// Offset of the 0xFF of the first segment or marker with this code in the
// headers (before the first scan's data), or SIZE_MAX.
inline size_t findMarker(const Bytes& jpeg, uint8_t marker, size_t from = 0)
{
    size_t at = from;
    if (at == 0)
        at = 2;  // after SOI
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == marker)
            return at;
        if (jpeg[at + 1] == 0xDA)
            return SIZE_MAX;
        at += 2 + (static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return SIZE_MAX;
}

// The whole segment whose 0xFF is at `at`.
inline Bytes segmentAt(const Bytes& jpeg, size_t at)
{
    const size_t length = 2 + (static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    return Bytes(jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + length));
}

inline Bytes insertAt(const Bytes& jpeg, size_t at, const Bytes& more)
{
    Bytes out(jpeg);
    out.insert(out.begin() + static_cast<long>(at), more.begin(), more.end());
    return out;
}

// The file without the first segment with this code.
inline Bytes withoutSegment(const Bytes& jpeg, uint8_t marker)
{
    const size_t at = findMarker(jpeg, marker);
    if (at == SIZE_MAX)
        return jpeg;
    const size_t length = 2 + (static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    Bytes out(jpeg);
    out.erase(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + length));
    return out;
}

// One component of a constant-colour file.
struct ConstantComponent {
    uint8_t id;
    uint8_t h;
    uint8_t v;
    uint8_t value;
};

// A constant-colour image coded with DC coefficients only: quantisers of 1,
// the usual luminance DC table, an AC table of nothing but end-of-block.
// One mid-gray component. Built by a function: g++ 12 at -O3 wrongly warns
// that a braced member initialiser of the vector may be used uninitialised.
inline std::vector<ConstantComponent> midGrayComponent()
{
    std::vector<ConstantComponent> components(1);
    components[0] = ConstantComponent{1, 1, 1, 128};
    return components;
}

struct ConstantJPEG {
    unsigned width = 8;
    unsigned height = 8;
    std::vector<ConstantComponent> components = midGrayComponent();
    uint8_t frameMarker = 0xC0;
    Bytes extraSegments;  // inserted right after SOI
    unsigned restartInterval = 0;
};

class BitWriter {
public:
    void put(uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = static_cast<uint8_t>(m_byte << 1 | ((bits >> i) & 1));
            if (++m_count == 8)
                flushByte();
        }
    }
    // Pads the last byte with 1 bits.
    void finish()
    {
        while (m_count != 0)
            put(1, 1);
    }
    Bytes& bytes() { return m_bytes; }

private:
    void flushByte()
    {
        m_bytes.push_back(m_byte);
        if (m_byte == 0xFF)
            m_bytes.push_back(0);
        m_byte = 0;
        m_count = 0;
    }
    Bytes m_bytes;
    uint8_t m_byte = 0;
    int m_count = 0;
};

inline Bytes encodeConstant(const ConstantJPEG& spec)
{
    static const uint8_t kDCCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    // Canonical codes of the DC sizes 0 to 11.
    uint32_t dcCode[12];
    int dcLength[12];
    {
        uint32_t code = 0;
        int symbol = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < kDCCounts[length - 1]; ++i) {
                dcCode[symbol] = code++;
                dcLength[symbol++] = length;
            }
            code <<= 1;
        }
    }

    Bytes out{0xFF, 0xD8};
    out.insert(out.end(), spec.extraSegments.begin(), spec.extraSegments.end());
    Bytes quant{0};
    quant.insert(quant.end(), 64, 1);
    const Bytes dqt = segment(0xDB, quant);
    out.insert(out.end(), dqt.begin(), dqt.end());

    Bytes frame{8};
    putWord(frame, spec.height);
    putWord(frame, spec.width);
    frame.push_back(static_cast<uint8_t>(spec.components.size()));
    int hMax = 1, vMax = 1;
    for (const ConstantComponent& component : spec.components) {
        frame.insert(frame.end(), {component.id, static_cast<uint8_t>(component.h << 4 | component.v), 0});
        hMax = std::max<int>(hMax, component.h);
        vMax = std::max<int>(vMax, component.v);
    }
    const Bytes sof = segment(spec.frameMarker, frame);
    out.insert(out.end(), sof.begin(), sof.end());

    Bytes tables{0x00};
    tables.insert(tables.end(), kDCCounts, kDCCounts + 16);
    for (uint8_t s = 0; s < 12; ++s)
        tables.push_back(s);
    tables.push_back(0x10);
    tables.push_back(1);
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0x00);  // end of block, coded "0"
    const Bytes dht = segment(0xC4, tables);
    out.insert(out.end(), dht.begin(), dht.end());
    if (spec.restartInterval != 0) {
        Bytes interval;
        putWord(interval, spec.restartInterval);
        const Bytes dri = segment(0xDD, interval);
        out.insert(out.end(), dri.begin(), dri.end());
    }

    Bytes scan{static_cast<uint8_t>(spec.components.size())};
    for (const ConstantComponent& component : spec.components)
        scan.insert(scan.end(), {component.id, 0x00});
    scan.insert(scan.end(), {0, 63, 0});
    const Bytes sos = segment(0xDA, scan);
    out.insert(out.end(), sos.begin(), sos.end());

    const bool single = spec.components.size() == 1;
    const unsigned unitsWide = single ? (spec.width + 7) / 8 : (spec.width + 8 * hMax - 1) / (8 * hMax);
    const unsigned unitsHigh = single ? (spec.height + 7) / 8 : (spec.height + 8 * vMax - 1) / (8 * vMax);
    BitWriter bits;
    std::vector<int> predictor(spec.components.size(), 0);
    auto putBlock = [&](size_t i) {
        const int dc = 8 * (spec.components[i].value - 128);
        int difference = dc - predictor[i];
        predictor[i] = dc;
        int size = 0;
        while ((std::abs(difference) >> size) != 0)
            ++size;
        bits.put(dcCode[size], dcLength[size]);
        if (size > 0)
            bits.put(static_cast<uint32_t>(difference < 0 ? difference + (1 << size) - 1 : difference), size);
        bits.put(0, 1);  // end of block
    };
    unsigned unit = 0, restartNumber = 0;
    for (unsigned row = 0; row < unitsHigh; ++row) {
        for (unsigned column = 0; column < unitsWide; ++column, ++unit) {
            if (spec.restartInterval != 0 && unit != 0 && unit % spec.restartInterval == 0) {
                bits.finish();
                bits.bytes().insert(bits.bytes().end(), {0xFF, static_cast<uint8_t>(0xD0 + restartNumber++ % 8)});
                std::fill(predictor.begin(), predictor.end(), 0);
            }
            for (size_t i = 0; i < spec.components.size(); ++i) {
                const unsigned blocks = single ? 1 : spec.components[i].h * spec.components[i].v;
                for (unsigned b = 0; b < blocks; ++b)
                    putBlock(i);
            }
        }
    }
    bits.finish();
    out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

} // namespace jpegtest

#endif // JPEG_TEST_SUPPORT_H
