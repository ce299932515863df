// Compressing test data the way gzip and zlib streams arrive. Header only:
// no part of the library.
#ifndef ZLIB_TEST_SUPPORT_H
#define ZLIB_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace ziptest {

// The input deflated at the best compression; windowBits as zlib takes
// them (MAX_WBITS + 16: a gzip member, MAX_WBITS: a zlib stream,
// -MAX_WBITS: raw deflate data).
inline std::string deflateWith(const std::string& input, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(Z_OK, deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8,
                                 Z_DEFAULT_STRATEGY));
    std::string out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string gzipOf(const std::string& input)
{
    return deflateWith(input, MAX_WBITS + 16);
}

inline std::string zlibOf(const std::string& input)
{
    return deflateWith(input, MAX_WBITS);
}

} // namespace ziptest

#endif // ZLIB_TEST_SUPPORT_H
