// The body of a script's post, compressed as its content encoding asks:
// "gzip" (RFC 1952: header, raw deflate, CRC-32 and length) or "deflate"
// (a zlib stream, RFC 1950), both at level 9. The names are matched
// exactly, as the host passes the encoding on unchanged: any other name,
// or a compression that fails, sends the bytes as they are with no
// encoding at all.
#ifndef POST_BODY_COMPRESSION_H
#define POST_BODY_COMPRESSION_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class PostBodyCompression {
public:
    // Compresses the data when the encoding asks for it; otherwise, or on
    // failure, the body is the data and the encoding is emptied.
    PostBodyCompression(const void* data, uint32_t length, XPString& encoding);
    PostBodyCompression(const PostBodyCompression&) = delete;
    PostBodyCompression& operator=(const PostBodyCompression&) = delete;
    ~PostBodyCompression();

    // The bytes to post: the compressed buffer, or the data unchanged.
    const void* data() const { return m_data; }
    uint32_t length() const { return m_length; }

private:
    bool compress(const void* data, uint32_t length, bool gzip);

    const void* m_data;
    uint32_t m_length;
    uint8_t* m_buffer = nullptr;
};

#endif // POST_BODY_COMPRESSION_H
