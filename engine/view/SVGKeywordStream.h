// Copies a file's text with keywords ("%NAME%") replaced by their values,
// through a buffer of fixed size that is topped up before every step, so
// that a keyword shorter than the buffer is never split between reads.
#ifndef SVG_KEYWORD_STREAM_H
#define SVG_KEYWORD_STREAM_H

#include <cstddef>
#include <cstdio>
#include <functional>

struct SVGKeyword {
    const char* name;   // with its "%" marks
    const char* value;  // "" writes nothing
};

class SVGKeywordStream {
public:
    static constexpr size_t kBufferSize = 2048;
    using Writer = std::function<void(const char* bytes, size_t length)>;

    // Writes the whole file, in pieces; keywords are tried in the order
    // given. A "%" that starts no keyword stays as it is.
    static void copy(FILE* file, const SVGKeyword* keywords, size_t count, const Writer& write);
};

#endif // SVG_KEYWORD_STREAM_H
