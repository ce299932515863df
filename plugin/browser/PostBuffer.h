// What a post hands the browser: a header block the browser sends as
// the request's header lines, then the body. Browsers of kind Opera take
// the body alone.
#ifndef POST_BUFFER_H
#define POST_BUFFER_H

#include <cstdint>
#include <vector>

// Whether the text holds a carriage return or a line feed, which would
// end a header line and let the text write header lines of its own.
bool holdsLineBreak(const char* text);

// Fills `buffer` with the header ("Content-Length", "Content-Type" with
// text/plain for a null type, "Content-Encoding" unless the encoding is
// null or empty, then an empty line; nothing when `bare`), the body and
// one zero byte that is not part of what is sent. False, with the buffer
// empty, when the whole would not fit the browser's 32-bit length or a
// body of some length has no bytes.
bool makePostBuffer(bool bare, const void* body, uint32_t length, const char* contentType,
                    const char* contentEncoding, std::vector<char>& buffer);

#endif // POST_BUFFER_H
