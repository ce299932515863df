// Prefix codes for the symbols of a block of compressed data, shortest for
// the most used, with no code longer than the format allows, and the codes
// themselves as the format sends them.
#ifndef TOOLS_LIMITED_PREFIX_CODE_H
#define TOOLS_LIMITED_PREFIX_CODE_H

#include <cstdint>

// The longest code any of the block's codes may have, and the most symbols
// any of them has.
constexpr int kLongestPrefixCode = 15;
constexpr int kMostPrefixSymbols = 288;

// The bit length of each symbol's code for symbols used counts[i] times,
// none longer than longest (at most kLongestPrefixCode): the lengths of an
// optimal code where that one fits, else near it. Unused symbols get 0.
// The code is always complete (every string of bits starts some code, which
// decoders may insist on), so where fewer than two symbols are used, the
// first unused ones make up two codes of one bit.
void limitedCodeLengths(const uint32_t* counts, int symbols, int longest, uint8_t* lengths);

// The canonical codes of those lengths (shorter codes first, and in symbol
// order among codes of one length), each with its bits reversed: deflate
// sends a code from its first bit on, and bits are packed from the low end
// of each byte.
void reversedCanonicalCodes(const uint8_t* lengths, int symbols, uint16_t* codes);

#endif // TOOLS_LIMITED_PREFIX_CODE_H
