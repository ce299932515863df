// What the GIF flavour of LZW compression shares between its expander and
// its compressor: variable-length codes of at most 12 bits, so at most 4096
// strings, packed least significant bit first into data sub-blocks of at
// most 255 bytes.
#ifndef LZW_CODES_H
#define LZW_CODES_H

constexpr unsigned kLZWMaxWidth = 12;
constexpr unsigned kLZWMaxCodes = 1u << kLZWMaxWidth;
// A larger minimum code size would put the clear code past the last code.
constexpr unsigned kLZWMaxMinimumCodeSize = kLZWMaxWidth - 1;
constexpr unsigned kGIFSubBlockMax = 255;

#endif // LZW_CODES_H
