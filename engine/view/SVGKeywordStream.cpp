/*
 * Keeps a window of the file at the front of the buffer. Each round tops it up, consumes either
 * one keyword or a run of plain text, and moves the rest down, so a possible keyword starts at the
 * first byte.
 */
#include "SVGKeywordStream.h"

#include <cstring>

void SVGKeywordStream::copy(FILE* file, const SVGKeyword* keywords, size_t count, const Writer& write)
{
    char buffer[kBufferSize];
    size_t held = 0;
    bool more = true;
    for (;;) {
        if (more && held < kBufferSize) {
            const size_t read = std::fread(buffer + held, 1, kBufferSize - held, file);
            held += read;
            // Only a read of nothing ends the reading; a short read is followed by another.
            more = read > 0;
        }
        if (held == 0)
            return;
        size_t used = 0;
        if (buffer[0] == '%') {
            // The first match wins, so a name that begins another one must come after it.
            for (size_t i = 0; i < count && used == 0; ++i) {
                const size_t length = std::strlen(keywords[i].name);
                if (length <= held && std::memcmp(buffer, keywords[i].name, length) == 0) {
                    used = length;
                    if (*keywords[i].value)
                        write(keywords[i].value, std::strlen(keywords[i].value));
                }
            }
        }
        if (used == 0) {
            // Plain text up to the next "%" after the first byte.
            const void* mark = held > 1 ? std::memchr(buffer + 1, '%', held - 1) : nullptr;
            used = mark ? size_t(static_cast<const char*>(mark) - buffer) : held;
            write(buffer, used);
        }
        // At least one byte was used, even for a lone "%", so the loop always advances.
        std::memmove(buffer, buffer + used, held - used);
        held -= used;
    }
}
