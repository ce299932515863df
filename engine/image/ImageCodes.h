// Result codes of the image codecs: 32-bit four-character codes whose first
// character is the most significant byte, and 0 for success.
#ifndef IMAGE_CODES_H
#define IMAGE_CODES_H

#include <cstdint>

constexpr int32_t ImageFourCharCode(char a, char b, char c, char d)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24)
                                | (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16)
                                | (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8)
                                | static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32_t kImageNoError = 0;
// A bad call or a bad structure in the data.
constexpr int32_t kImageErrorParameter = ImageFourCharCode('P', 'A', 'R', 'M');
// Memory could not be allocated.
constexpr int32_t kImageErrorNoMemory = ImageFourCharCode('!', 'M', 'E', 'M');
// The data is not in a form the codec accepts (or it ended early).
constexpr int32_t kImageErrorFormat = ImageFourCharCode('F', 'M', 'T', '?');
// A file-layer open mode other than reading or writing.
constexpr int32_t kImageErrorOpenMode = ImageFourCharCode('J', 'P', 'o', 'm');
// An item number that a file-layer query does not know.
constexpr int32_t kImageErrorItem = ImageFourCharCode('J', 'P', 'u', 't');

#endif // IMAGE_CODES_H
