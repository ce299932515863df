// Resources collected as text: the decoding chain (inflation, byte-order
// marks, UTF-16 in any block sizes), the end of the transfer, headers, and
// the size cap.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "URLContentReceiver.h"
#include "URLTestSupport.h"
#include "ZLibTestSupport.h"

using svgtest::RecordingRecipient;
using svgtest::ScriptedConnection;

namespace {

// Hands the body over in blocks of the given sizes (repeated), all with
// the running status; then one empty call with the final status, or,
// with finalWithLastBlock, the final status rides on the last block.
RecordingRecipient transfer(const std::string& body, const std::vector<size_t>& sizes,
                            bool finalWithLastBlock = false,
                            int finalStatus = URLConnection::kComplete)
{
    // The receiver keeps this address, so finalStatus must be one that ends the transfer: the
    // receiver has then deleted itself before the recipient is returned.
    RecordingRecipient recipient;
    auto* receiver = new URLContentReceiver(&recipient);
    ScriptedConnection connection;
    size_t offset = 0;
    for (size_t i = 0; offset < body.size(); ++i) {
        // The sizes are used in a cycle and the last block is cut to fit: 12 bytes in kOddBlocks
        // go out as 1, 3, 5 and 3.
        const size_t size = std::min(sizes[i % sizes.size()], body.size() - offset);
        const bool last = finalWithLastBlock && offset + size == body.size();
        const std::string block = body.substr(offset, size);
        // Holds after a decoding failure too: the receiver still has to take the whole block.
        EXPECT_EQ(static_cast<int>(size),
                  connection.deliver(receiver, block,
                                     last ? finalStatus : URLConnection::kRunning));
        offset += size;
        if (last)
            return recipient;
    }
    // An empty body gets here even with finalWithLastBlock, because the loop makes no pass.
    connection.deliver(receiver, "", finalStatus);
    return recipient;
}

// Puts the byte-order mark first, then two bytes per unit: 0x00E9 becomes E9 00 in little-endian
// order and 00 E9 in big-endian order.
std::string utf16(const std::u16string& text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// A gzip member of the given number of bytes 'a', made in slices so that
// the test never holds the whole text.
std::string gzipOfRepeatedBytes(size_t count)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    EXPECT_EQ(Z_OK, deflateInit2(&stream, 1, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY));
    const std::string slice(1 << 20, 'a');
    std::string out;
    char buffer[1 << 16];
    // Runs until all input has been handed over and consumed. The same slice is offered again each
    // time, since deflate reads its input without changing it.
    for (size_t done = 0; done < count || stream.avail_in > 0;) {
        if (stream.avail_in == 0 && done < count) {
            const size_t size = std::min(slice.size(), count - done);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));
            stream.avail_in = static_cast<uInt>(size);
            done += size;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    int result;
    // Z_OK means the output buffer filled up before the stream was closed, so deflate is called
    // again until it answers Z_STREAM_END.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = deflate(&stream, Z_FINISH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (result == Z_OK);
    EXPECT_EQ(Z_STREAM_END, result);
    deflateEnd(&stream);
    return out;
}

// Larger than any body in these tests, so the cut in transfer makes a single block of it.
const std::vector<size_t> kOneBlock = {1u << 30};
// Odd sizes split UTF-16 units between blocks; 511 and 513 lie on either side of the 512 bytes
// that one step of 256 units takes.
const std::vector<size_t> kOddBlocks = {1, 3, 5, 7, 9, 511, 513, 1023};

} // namespace

TEST(URLContentReceiver, UTF16InOddBlocksDecodesAsInOneBlock)
{
    // A surrogate pair lands across block boundaries and across the
    // converter's steps in the long text.
    std::u16string text = u"caf\u00E9 \U0001F600 end";
    std::u16string longText;
    // Three units per round make 900 in all. In one block the second step ends with unit 511
    // (counted from 0), a high surrogate, since 511 is 3 * 170 + 1; its partner opens the third
    // step.
    for (int i = 0; i < 300; ++i)
        longText += u"x\U0001F600";
    const std::string expected = "caf\xC3\xA9 \xF0\x9F\x98\x80 end";
    std::string longExpected;
    for (int i = 0; i < 300; ++i)
        longExpected += "x\xF0\x9F\x98\x80";

    for (const bool littleEndian : {true, false}) {
        // Blocks of one byte split every unit, and the mark as well.
        for (const auto& sizes : {kOneBlock, kOddBlocks, std::vector<size_t>{1}}) {
            const auto short16 = transfer(utf16(text, littleEndian), sizes).transfers;
            ASSERT_EQ(1u, short16.size());
            EXPECT_EQ(expected, short16[0].text);
            EXPECT_TRUE(short16[0].ok);
            // Here the final status comes with the last block, while the short text ends with an
            // empty call, so both ways of ending are covered.
            const auto long16 = transfer(utf16(longText, littleEndian), sizes, true).transfers;
            ASSERT_EQ(1u, long16.size());
            EXPECT_EQ(longExpected, long16[0].text);
        }
    }
}

TEST(URLContentReceiver, CompressedBodiesAreInflatedBeforeTheMarkTest)
{
    // The mark is visible only after inflation, so the right text shows that the mark test sees
    // the inflated bytes. The one-byte first block also splits the two bytes the chain is chosen
    // by.
    const std::string body = utf16(u"<svg/> \u00E9", true);
    for (const std::string& compressed : {ziptest::gzipOf(body), ziptest::zlibOf(body)}) {
        for (const auto& sizes : {kOneBlock, kOddBlocks}) {
            const auto transfers = transfer(compressed, sizes).transfers;
            ASSERT_EQ(1u, transfers.size());
            EXPECT_EQ("<svg/> \xC3\xA9", transfers[0].text);
            EXPECT_TRUE(transfers[0].ok);
        }
    }
}

TEST(URLContentReceiver, ShortBodiesAndTheUTF8Mark)
{
    // Incomplete marks and a lone 1F 8B, the start of a gzip header, must come out as plain text.
    // The blocks of "ab" and "xyz" make the receiver hold one byte before it can choose a chain.
    const struct {
        std::string body;
        std::vector<size_t> sizes;
        bool finalWithLastBlock;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFvar x;", kOddBlocks, false, "var x;"},
        {"\xEF\xBB\xBF", kOneBlock, false, ""},
        {"\xEF\xBB", kOneBlock, true, "\xEF\xBB"},
        {"a", kOneBlock, true, "a"},
        {"ab", kOneBlock, true, "ab"},
        {"ab", {1}, true, "ab"},
        {"\x1F\x8B", kOneBlock, true, "\x1F\x8B"},
        {"xyz", {1, 2}, false, "xyz"},
        {"", kOneBlock, false, ""},
        {"plain text", kOddBlocks, true, "plain text"},
    };
    for (const auto& c : cases) {
        const auto transfers = transfer(c.body, c.sizes, c.finalWithLastBlock).transfers;
        ASSERT_EQ(1u, transfers.size()) << c.text;
        EXPECT_EQ(c.text, transfers[0].text);
        EXPECT_TRUE(transfers[0].ok);
    }
}

TEST(URLContentReceiver, HeadersAndTheEndOfTheTransferReachTheRecipientOnce)
{
    RecordingRecipient recipient;
    auto* receiver = new URLContentReceiver(&recipient);
    // The mixed case checks that names are compared without regard to case; the Server field
    // matches neither name and is dropped.
    receiver->reportHeaderField(XPString("CONTENT-type"), XPString("text/css"));
    receiver->reportHeaderField(XPString("Url"), XPString("http://h/a.css"));
    receiver->reportHeaderField(XPString("Server"), XPString("x"));
    ScriptedConnection connection;
    connection.deliver(receiver, "rect {}", URLConnection::kRunning);
    // The text has arrived, but the recipient hears nothing while the status is still running.
    EXPECT_TRUE(recipient.transfers.empty());
    connection.deliver(receiver, "", URLConnection::kComplete);
    ASSERT_EQ(1u, recipient.transfers.size());
    EXPECT_EQ("rect {}", recipient.transfers[0].text);
    EXPECT_EQ("text/css", recipient.transfers[0].contentType);
    EXPECT_EQ("http://h/a.css", recipient.transfers[0].url);
    // The receiver leaves the connection for its user to release.
    EXPECT_EQ(0, connection.releases);
}

TEST(URLContentReceiver, FailedTransfersAndBadDataEndWithOkFalse)
{
    // The blocks all arrive with the running status before the failure, so their text is kept and
    // handed over with ok false.
    for (const int status : {URLConnection::kAborted, URLConnection::kFailedToOpen}) {
        const auto transfers = transfer("half a sheet", kOddBlocks, false, status).transfers;
        ASSERT_EQ(1u, transfers.size());
        EXPECT_EQ("half a sheet", transfers[0].text);
        EXPECT_FALSE(transfers[0].ok);
    }
    // Compressed data cut short, or damaged, fails too.
    const std::string compressed = ziptest::gzipOf(std::string(5000, 'q'));
    // A gzip trailer has 8 bytes, so cutting 6 leaves the compressed data whole and just the
    // trailer short. The other body starts as real gzip and then turns into 40 bytes of 0x55.
    for (const std::string& bad : {compressed.substr(0, compressed.size() - 6),
                                   compressed.substr(0, 12) + std::string(40, '\x55')}) {
        const auto transfers = transfer(bad, kOddBlocks).transfers;
        ASSERT_EQ(1u, transfers.size());
        EXPECT_FALSE(transfers[0].ok);
    }
    // No recipient: nothing to tell, nothing left behind.
    auto* receiver = new URLContentReceiver(nullptr);
    ScriptedConnection connection;
    // One call carries the whole body and its end, so the receiver has deleted itself on return
    // and the pointer is dead.
    connection.deliver(receiver, "abc", URLConnection::kComplete);
}

TEST(URLContentReceiver, ABodyInflatingPastTheCapFailsOnce)
{
    // One byte past the cap is the smallest text that must fail. The blocks after the failure are
    // passed over, so the recipient still hears once, at the end.
    const std::string bomb = gzipOfRepeatedBytes(URLReceiver::kMaxResourceSize + 1);
    const auto transfers = transfer(bomb, {1 << 16}).transfers;
    ASSERT_EQ(1u, transfers.size());
    EXPECT_FALSE(transfers[0].ok);
    // A piece that would cross the cap is refused whole, so the text handed over can be shorter
    // than the cap but not longer.
    EXPECT_LE(transfers[0].text.size(), URLReceiver::kMaxResourceSize);

    // Exactly at the cap is still a resource.
    const auto atCap = transfer(gzipOfRepeatedBytes(URLReceiver::kMaxResourceSize), {1 << 16});
    ASSERT_EQ(1u, atCap.transfers.size());
    EXPECT_TRUE(atCap.transfers[0].ok);
    EXPECT_EQ(URLReceiver::kMaxResourceSize, atCap.transfers[0].text.size());
}
