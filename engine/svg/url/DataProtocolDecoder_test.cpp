// data: URLs: which URLs count, the header forms that decode and those
// that fail, base64 and percent-decoded data, delivery in blocks, and the
// receiver's hold on the connection.
#include <gtest/gtest.h>

#include <string>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "URLTestSupport.h"

using svgtest::RecordingReceiver;

namespace {

// Encodes without the decoder's table, so that a wrong entry there cannot cancel itself out in a
// round trip. Missing bytes count as zero and their characters become "=": "Hi" is 72 and 105,
// which gives the indexes 18, 6 and 36 and so "SGk=".
std::string base64Of(const std::string& bytes)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        out += alphabet[a >> 2];
        out += alphabet[(a & 3) << 4 | b >> 4];
        out += i + 1 < bytes.size() ? alphabet[(b & 15) << 2 | c >> 6] : '=';
        out += i + 2 < bytes.size() ? alphabet[c & 63] : '=';
    }
    return out;
}

// Decodes the URL as a host's getData would; the receiver keeps what it
// saw.
int decode(const std::string& url, RecordingReceiver& receiver)
{
    // The string is built from pointer and size so that a NUL inside the URL gets through. The
    // status is read before the abort, which might change it, and nothing touches the connection
    // after its release.
    URLConnection* connection =
        DataProtocolDecoder::openDataURL(XPString(url.data(), url.size()), &receiver);
    const int status = connection->getStatus();
    connection->abort();
    connection->release();
    return status;
}

} // namespace

TEST(DataProtocolDecoder, RecognisesDataURLsByTheirScheme)
{
    // The refused rows each miss in their own way: a digit too many, a letter too few, no colon,
    // another scheme before a later "data:", nothing at all, and a colon with no name before it.
    const struct {
        const char* url;
        bool data;
    } cases[] = {
        {"data:,x", true},       {" \t\r\nDaTa :x", true}, {"DATA:", true},
        {"data1:,x", false},     {"dat:,x", false},        {"data", false},
        {"http://h/data:", false}, {"", false},           {":data:", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.data, DataProtocolDecoder::URLIsDataProtocol(XPString(c.url))) << c.url;
}

TEST(DataProtocolDecoder, DecodesEveryHeaderFormInOneCall)
{
    // Each row gives the URL, the bytes expected over the whole transfer and the status at the
    // end. The row with blanks and mixed case also breaks its base64 with a line end and leaves
    // out the padding, so it covers several rules at once.
    const struct {
        std::string url;
        std::string bytes;
        int status;
    } cases[] = {
        {"data:;base64,SGVsbG8=", "Hello", URLConnection::kComplete},
        {"data:image/svg+xml;charset=utf-8;base64,PHN2Zy8+", "<svg/>", URLConnection::kComplete},
        {"data:,a%20b", "a b", URLConnection::kComplete},
        {"data:", "", URLConnection::kComplete},
        {" Data : Text/Plain ; CHARSET = \"utf-8\" ; BaSe64 , SGVs\r\nbG8", "Hello",
         URLConnection::kComplete},
        {"data:text/plain,100%", "100%", URLConnection::kComplete},
        {"data:,", "", URLConnection::kComplete},
        // Percent escapes first, then base64; bytes outside the alphabet,
        // those of other scripts too, are skipped.
        {"data:;base64,SG%56sbG8%3D", "Hello", URLConnection::kComplete},
        {"data:;base64,S\xC3\xA9GVs bG8=", "Hello", URLConnection::kComplete},
        // Without padding the last quantum still counts; a lone character
        // makes no byte.
        {"data:;base64,SGVsbA", "Hell", URLConnection::kComplete},
        {"data:;base64,SGVsbGQ", "Helld", URLConnection::kComplete},
        {"data:;base64,SGVsS", "Hel", URLConnection::kComplete},
        // Padding ends the data.
        {"data:;base64,SGk=SGVsbG8=", "Hi", URLConnection::kComplete},
        // A parameter named base64 is just a parameter.
        {"data:text/plain;base64=yes,SGk=", "SGk=", URLConnection::kComplete},
        // The URL's length, not a NUL, ends the data.
        {std::string("data:,a\0b", 9), std::string("a\0b", 3), URLConnection::kComplete},
        {"data:,a%00b", std::string("a\0b", 3), URLConnection::kComplete},
        // An "=" that begins a quantum fails, after the bytes before it.
        {"data:;base64,SGVs=", "Hel", URLConnection::kFailedToOpen},
        {"data:;base64,=AAA", "", URLConnection::kFailedToOpen},
        {"data:;base64,S=AA", "", URLConnection::kFailedToOpen},
        // Bad headers: no bytes at all.
        {"data:text/plain", "", URLConnection::kFailedToOpen},
        {"data:;base64", "", URLConnection::kFailedToOpen},
        {"data:text,x", "", URLConnection::kFailedToOpen},
        {"data:text/,x", "", URLConnection::kFailedToOpen},
        {"data:;charset,x", "", URLConnection::kFailedToOpen},
        {"data:;charset=,x", "", URLConnection::kFailedToOpen},
        {"data:;charset=\"utf-8,x", "", URLConnection::kFailedToOpen},
        {"data:text/pl@in,x", "", URLConnection::kFailedToOpen},
        {"data:;base64;charset=x,SGk=", "", URLConnection::kFailedToOpen},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        EXPECT_EQ(c.status, decode(c.url, receiver)) << c.url;
        // One call is expected for the failing rows too: a bad header is still reported once, with
        // no bytes, and bad padding arrives together with the bytes decoded before it.
        ASSERT_EQ(1u, receiver.blocks.size()) << c.url;
        EXPECT_EQ(c.bytes, receiver.bytes()) << c.url;
        EXPECT_EQ(c.status, receiver.finalStatus()) << c.url;
    }
}

TEST(DataProtocolDecoder, LongDataArrivesInBlocksTheLastOneFinal)
{
    // 5000 bytes are more than one buffer and fewer than two: base64 splits them into 4095 and
    // 905, percent escapes into 4096 and 904. As 7 is odd, the first 256 bytes take every value
    // once, so NUL, "%" and the high bytes are covered.
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    for (const bool base64 : {true, false}) {
        std::string url = base64 ? "data:application/octet-stream;base64," + base64Of(bytes)
                                 : "data:,";
        if (!base64) {
            for (char c : bytes) {
                // Room for "%", two hex digits and the closing NUL.
                char escaped[4];
                snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                url += escaped;
            }
        }
        RecordingReceiver receiver;
        EXPECT_EQ(URLConnection::kComplete, decode(url, receiver));
        ASSERT_EQ(2u, receiver.blocks.size());
        EXPECT_EQ(URLConnection::kRunning, receiver.blocks[0].status);
        EXPECT_EQ(URLConnection::kComplete, receiver.blocks[1].status);
        // An upper bound rather than an exact size, because the first block is one byte shorter
        // for base64 than for percent escapes.
        EXPECT_LE(receiver.blocks[0].bytes.size(),
                  static_cast<size_t>(DataProtocolDecoder::kOutputBufferSize));
        EXPECT_EQ(bytes, receiver.bytes());
    }
}

TEST(DataProtocolDecoder, AReceiverThatAbortsHearsNoMore)
{
    // Left alone, the 10000 bytes would come in three blocks of 4095, 4095 and 1810. The abort
    // during the first is noticed when the decoding loop checks the status again, and that status
    // is the one the URL's opener sees.
    RecordingReceiver receiver;
    receiver.abortOnFirstBlock = true;
    EXPECT_EQ(URLConnection::kAborted,
              decode("data:;base64," + base64Of(std::string(10000, 'x')), receiver));
    EXPECT_EQ(1u, receiver.blocks.size());
}

// Whoever ends the connection in the call that carries the final status
// leaves the decoder nothing to touch.
TEST(DataProtocolDecoder, TheFinalCallIsTheLastUseOfTheConnection)
{
    // One URL for each way to a final call: data that completes, a stray "=" that fails after
    // three decoded bytes, and a header that fails before any data.
    for (const char* url : {"data:,abc", "data:;base64,SGVs=", "data:nonsense"}) {
        RecordingReceiver receiver;
        receiver.releaseAtEnd = true;
        const XPString text(url);
        // Made here rather than by openDataURL, and left alone once the decoding is over, since
        // the receiver is told to release it at the end.
        auto* connection = new DataProtocolConnection(text, URLConnection::kRunning);
        DataProtocolDecoder(text, connection, &receiver).decodeAndForwardData();
        EXPECT_EQ(1u, receiver.blocks.size()) << url;
    }
}

TEST(DataProtocolDecoder, WithoutAReceiverNothingIsDecoded)
{
    // The URL itself is good, so the failure comes from the missing receiver alone. The caller
    // still gets a connection that knows its URL, and has to release it.
    URLConnection* connection = DataProtocolDecoder::openDataURL(XPString("data:,x"), nullptr);
    EXPECT_EQ(URLConnection::kFailedToOpen, connection->getStatus());
    EXPECT_TRUE(connection->receiverWillReleaseConnection());
    EXPECT_EQ(std::string("data:,x"), connection->getURL().c_str());
    connection->release();
}
