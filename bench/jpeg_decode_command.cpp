// Our JPEG decoding as a command, for the benchmark to time beside djpeg:
// reads the file named on the command line and decodes it with the JPEG
// loader, writing nothing. Exits with 0 when the image decoded.
//   tamber_jpeg_decode FILE [--sum]   (--sum prints a checksum of the pixels)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HTChunk8.h"
#include "HTChunk8Stream.h"
#include "ImageLoaders.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--sum]\n", argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[1 << 16];
    for (size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + count);
    std::fclose(file);

    HTChunk8* buffer = HTChunk8_new(bytes.size(), 4096);
    if (buffer == nullptr || !HTChunk8_putb(buffer, bytes.data(), bytes.size()))
        return 3;
    int32_t width = 0, height = 0, byteWidth = 0, bitDepth = 0;
    unsigned char* pixels = LoadJFIFImage(buffer, width, height, byteWidth, bitDepth);
    HTChunk8_delete(buffer);
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: not decoded\n", argv[1]);
        return 1;
    }
    if (argc > 2 && std::strcmp(argv[2], "--sum") == 0) {
        uint64_t sum = 0;
        for (size_t i = 0; i < size_t(byteWidth) * height; ++i)
            sum += pixels[i];
        std::printf("%d x %d, %d bits: sum %llu\n", width, height, bitDepth, static_cast<unsigned long long>(sum));
    }
    ImageFree(pixels);
    return 0;
}
