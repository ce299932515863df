// The one-character UTF-8 coder behind XPUString. It decodes within the
// bytes it is given, whatever they hold, and takes characters beyond the
// Basic Multilingual Plane through surrogate pairs both ways.
#include "XPUString.h"

#include "UTF8Sequence.h"

namespace {

const unsigned short kReplacementCharacter = 0xFFFD;

} // namespace

// Decodes the one character at the start of text and returns the bytes it took, so a caller can
// advance by the result. The result is zero only for a null text or no bytes. units[1] is written
// only when *unitCount becomes 2.
uint32_t XPUString::UTF8ToUnicode(const char* text, uint32_t available, unsigned short units[2],
                                  uint32_t* unitCount)
{
    if (!text || available == 0) {
        *unitCount = 0;
        return 0;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    const uint32_t claimed = utf8SequenceLength(lead);
    // Clipping to what is left keeps a caller's step inside the text: E2 82 with two bytes
    // available claims three, consumes two and yields one U+FFFD.
    const uint32_t consumed = claimed < available ? claimed : available;
    *unitCount = 1;
    units[0] = kReplacementCharacter;
    if (lead < 0x80) {
        units[0] = lead;
        return 1;
    }
    // A malformed sequence is swallowed at its claimed length, not resumed at the bad byte: C3 41
    // consumes both bytes and gives a single U+FFFD, without the 'A'.
    if (claimed == 1 || claimed > 4 || consumed < claimed)
        return consumed;
    for (uint32_t i = 1; i < claimed; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return consumed;
    }
    uint32_t codePoint;
    if (claimed == 2) {
        codePoint = ((lead & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
        // Overlong forms keep the replacement set above: C0 80 computes to 0, which is below 0x80.
        // The longer forms have the same kind of lower bound.
        if (codePoint >= 0x80)
            units[0] = static_cast<unsigned short>(codePoint);
    } else if (claimed == 3) {
        // Surrogates written one by one (three bytes each) decode back to
        // themselves, so unpaired units survive a round trip.
        codePoint = ((lead & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
        if (codePoint >= 0x800)
            units[0] = static_cast<unsigned short>(codePoint);
    } else {
        codePoint = ((lead & 0x07u) << 18) | ((bytes[1] & 0x3Fu) << 12) |
                    ((bytes[2] & 0x3Fu) << 6) | (bytes[3] & 0x3Fu);
        if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
            // F0 9F 98 80 gives 0x1F600; less 0x10000 that is 0xF600, whose upper bits 0x3D and
            // lower ten bits 0x200 make D83D DE00.
            codePoint -= 0x10000;
            units[0] = static_cast<unsigned short>(0xD800 + (codePoint >> 10));
            units[1] = static_cast<unsigned short>(0xDC00 + (codePoint & 0x3FF));
            *unitCount = 2;
        }
    }
    return consumed;
}

// Writes one to four bytes without a terminator and returns their count, so out needs room for
// four. Surrogate values are not replaced: 0xD83D becomes ED A0 BD, which UTF8ToUnicode reads back
// as the same unit.
uint32_t XPUString::UnicodeToUTF8(uint32_t codePoint, char* out)
{
    if (codePoint > 0x10FFFF)
        codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}
