/*
 * Sends intact and damaged gzip, zlib and plain streams through the stage that
 * Decoder::findDecoder picks and compares what comes out at the far end. Chain puts a Collector
 * behind that stage, feed cuts the stream into blocks and marks the last one, and the Collector
 * gathers the output while checking how it is delivered. Several tests repeat one stream with
 * different block sizes, because a cut inside a header, a trailer or the compressed data must not
 * change the result.
 */
#include "Decoder.h"
#include "GZipDecoder.h"
#include "ZLibDecoder.h"
#include "ZLibTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The caller's end of a chain: keeps every byte and checks the contract
// the inflating stages promise (bounded slices, one final block, nothing
// after it).
class Collector : public Decoder {
public:
    bool decode(const char* data, int length, bool last) override
    {
        EXPECT_FALSE(m_sawLast) << "a block arrived after the final one";
        EXPECT_LE(length, 0x8000);
        bytes.append(data, static_cast<std::size_t>(length));
        m_sawLast = m_sawLast || last;
        finalBlocks += last ? 1 : 0;
        return !reject;
    }
    std::string bytes;
    int finalBlocks = 0;
    bool reject = false;

private:
    bool m_sawLast = false;
};

using ziptest::deflateWith;
using ziptest::gzipOf;
using ziptest::zlibOf;

std::string littleEndian32(unsigned long v)
{
    // Least significant byte first: 0x12345678 gives 78 56 34 12. Higher bits are cut off, as the
    // gzip length field holds the size modulo 2^32.
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A gzip member with a hand-made header, for the header fields that
// zlib's own writer never emits.
std::string gzipMember(const std::string& headerFields, unsigned char flags, const std::string& payload)
{
    std::string member("\x1F\x8B\x08", 3);
    member += static_cast<char>(flags);
    // Four bytes of time stamp, one of extra flags and one for the operating system complete the
    // fixed 10-byte header.
    member += std::string(6, '\0');
    member += headerFields;
    // Negative window bits ask zlib for raw deflate data without the zlib header and check,
    // because a gzip member brings its own.
    member += deflateWith(payload, -MAX_WBITS);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()),
                            static_cast<uInt>(payload.size()));
    member += littleEndian32(crc) + littleEndian32(payload.size());
    return member;
}

// An SVG document of the given size with enough variety that deflate
// back-references cross many output slices.
std::string makeSvg(std::size_t size)
{
    std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    // The 7 bytes kept free are the closing tag and its newline. For 5000 the text is cut at 4993
    // bytes, perhaps inside a rect, and the tag brings it to exactly 5000. A size below 7 would
    // wrap in the unsigned subtraction.
    for (unsigned i = 0; svg.size() < size - 7; ++i)
        svg += "<rect x=\"" + std::to_string(i * 7 % 1009) + "\" y=\"" + std::to_string(i * 13 % 787)
            + "\" width=\"" + std::to_string(i % 97) + "\" fill=\"#" + std::to_string(100000 + i * 7919 % 899999)
            + "\"/>\n";
    svg.resize(size - 7);
    return svg + "</svg>\n";
}

struct Chain {
    // `sink` is declared before `head` and so exists when findDecoder is given it. Deleting `head`
    // also deletes the sink, which is either the head itself or owned by it.
    explicit Chain(const std::string& stream)
        : sink(new Collector)
        , head(Decoder::findDecoder(stream[0], stream[1], sink))
    {
    }
    Collector* sink;
    std::unique_ptr<Decoder> head;
};

// Feeds the stream in blocks of blockSize; answers false at the first
// rejected block.
bool feed(Decoder& head, const std::string& stream, std::size_t blockSize)
{
    for (std::size_t at = 0; at < stream.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, stream.size() - at);
        // Only the block that reaches the end is marked last: 7 bytes in blocks of 3 go as 3, 3
        // and 1. An empty stream makes no call and counts as accepted.
        if (!head.decode(stream.data() + at, static_cast<int>(n), at + n == stream.size()))
            return false;
    }
    return true;
}

TEST(Decoder, FindDecoderChoosesByTheFirstTwoBytes)
{
    // 78 01 is a valid zlib header that findDecoder still takes for plain data, and 1F 8C differs
    // from gzip in the second byte alone.
    struct Case {
        unsigned char first, second;
        const char* expected;
    } cases[] = {
        {0x1F, 0x8B, "gzip"}, {0x78, 0x9C, "zlib"}, {0x78, 0xDA, "zlib"},
        {0x78, 0x01, "plain"}, {0x1F, 0x8C, "plain"}, {'<', '?', "plain"},
    };
    for (const Case& c : cases) {
        Collector* sink = new Collector;
        std::unique_ptr<Decoder> head(Decoder::findDecoder(static_cast<char>(c.first), static_cast<char>(c.second), sink));
        const char* kind = dynamic_cast<GZipDecoder*>(head.get()) ? "gzip"
            : dynamic_cast<ZLibDecoder*>(head.get())               ? "zlib"
            : head.get() == sink                                    ? "plain"
                                                                    : "other";
        EXPECT_STREQ(kind, c.expected) << std::hex << int(c.first) << " " << int(c.second);
    }
}

TEST(Decoder, PlainTextPassesThroughUnchanged)
{
    const std::string text = "<svg/>\n";
    Chain chain(text);
    EXPECT_TRUE(feed(*chain.head, text, 3));
    EXPECT_EQ(chain.sink->bytes, text);
}

TEST(Decoder, LargeDocumentDecodesIdenticallyWhateverTheBlockSize)
{
    const std::string svg = makeSvg(200 * 1024);
    for (const std::string& stream : {gzipOf(svg), zlibOf(svg)}) {
        for (std::size_t blockSize : {1u, 7u, 4096u}) {
            Chain chain(stream);
            ASSERT_TRUE(feed(*chain.head, stream, blockSize)) << "block size " << blockSize;
            EXPECT_TRUE(chain.sink->bytes == svg) << "block size " << blockSize;
            EXPECT_EQ(chain.sink->finalBlocks, 1) << "block size " << blockSize;
        }
    }
}

TEST(Decoder, HighlyCompressedSingleBlockIsDrainedCompletely)
{
    // zlib uses up the input while still holding output when the end of the
    // data falls just past an output slice (the 1 MB run plus a little).
    for (std::size_t extra : {0u, 1u, 100u}) {
        // 1 MB is exactly 32 slices of 32768 bytes, so the runs end on a slice boundary, one byte
        // past it and 100 bytes past it.
        const std::string run(1024 * 1024 + extra, 'a');
        for (const std::string& stream : {gzipOf(run), zlibOf(run)}) {
            Chain chain(stream);
            ASSERT_TRUE(chain.head->decode(stream.data(), static_cast<int>(stream.size()), true)) << run.size();
            EXPECT_EQ(chain.sink->bytes.size(), run.size());
            EXPECT_TRUE(chain.sink->bytes == run);
            EXPECT_EQ(chain.sink->finalBlocks, 1);
        }
    }
}

TEST(Decoder, OutputIsDeliveredAsSoonAsItsInputHasArrived)
{
    // The run ends just past an output slice, so zlib has used up this
    // block while it still holds the last bytes: they must come out now,
    // not wait for (or be lost without) a further block.
    const std::string run(1024 * 1024 + 100, 'a');
    const std::string stream = zlibOf(run);
    const std::size_t body = stream.size() - 4; // all but the Adler-32 check
    Chain chain(stream);
    ASSERT_TRUE(chain.head->decode(stream.data(), static_cast<int>(body), false));
    EXPECT_EQ(chain.sink->bytes.size(), run.size());
    ASSERT_TRUE(chain.head->decode(stream.data() + body, 4, true));
    EXPECT_TRUE(chain.sink->bytes == run);
    EXPECT_EQ(chain.sink->finalBlocks, 1);
}

TEST(Decoder, GzipTrailerInItsOwnBlockIsAccepted)
{
    const std::string svg = makeSvg(5000);
    const std::string stream = gzipOf(svg);
    const std::size_t body = stream.size() - 8;
    Chain chain(stream);
    ASSERT_TRUE(chain.head->decode(stream.data(), static_cast<int>(body), false));
    EXPECT_EQ(chain.sink->finalBlocks, 0) << "completion announced before the trailer was checked";
    ASSERT_TRUE(chain.head->decode(stream.data() + body, 8, true));
    EXPECT_EQ(chain.sink->bytes, svg);
    EXPECT_EQ(chain.sink->finalBlocks, 1);
}

TEST(Decoder, GzipTrailerMismatchIsAnError)
{
    const std::string svg = makeSvg(5000);
    const std::string good = gzipOf(svg);
    for (std::size_t corruptAt : {good.size() - 8, good.size() - 1}) { // CRC-32, then length
        std::string stream = good;
        // One flipped bit is enough. In the last byte, the top one of the length, it turns 5000
        // into 16782216.
        stream[corruptAt] = static_cast<char>(stream[corruptAt] ^ 0x01);
        for (std::size_t blockSize : {1u, 4096u}) {
            Chain chain(stream);
            EXPECT_FALSE(feed(*chain.head, stream, blockSize));
            EXPECT_EQ(chain.sink->finalBlocks, 0);
            EXPECT_FALSE(chain.head->decode("x", 1, false)) << "a failed decoder must stay failed";
        }
    }
}

TEST(Decoder, TruncatedOrCorruptStreamsFail)
{
    const std::string svg = makeSvg(5000);
    const std::string gz = gzipOf(svg);
    const std::string z = zlibOf(svg);

    for (const std::string& stream : {gz, z}) {
        Chain chain(stream);
        // Without 3 bytes the compressed data is still complete and only the check is cut short: 1
        // of 4 Adler-32 bytes remains, or 5 of the 8 trailer bytes.
        EXPECT_FALSE(chain.head->decode(stream.data(), static_cast<int>(stream.size() - 3), true))
            << "final block before the end of the stream";
    }
    Chain headerOnly(gz);
    EXPECT_FALSE(headerOnly.head->decode(gz.data(), 10, true)) << "a stream that is only a header";

    std::string badMagic = gz;
    // The third byte is the compression method, 8 for deflate. The first two stay intact, so the
    // gzip stage is still chosen and has to refuse the header itself.
    badMagic[2] = 7;
    Chain magic(badMagic);
    EXPECT_FALSE(feed(*magic.head, badMagic, 4096));

    std::string badData = z;
    // Damage in the middle shows up either as invalid deflate data or as a wrong Adler-32 at the
    // end; the test accepts both.
    badData[z.size() / 2] = static_cast<char>(badData[z.size() / 2] ^ 0x55);
    Chain data(badData);
    EXPECT_FALSE(feed(*data.head, badData, 4096));

    Chain rejecting(z);
    // The stream is good here; the refusal of the next stage has to travel back through the
    // inflating one.
    rejecting.sink->reject = true;
    EXPECT_FALSE(feed(*rejecting.head, z, 4096));
}

TEST(Decoder, ShortTrailingGarbageIsToleratedLongIsNot)
{
    const std::string z = zlibOf("<svg/>");
    const std::string gz = gzipOf("<svg/>");
    for (const std::string& stream : {z, gz}) {
        Chain chain(stream);
        ASSERT_TRUE(feed(*chain.head, stream, 4096));
        // Trailing bytes must be swallowed: the Collector would report any block passed on after
        // the final one.
        EXPECT_TRUE(chain.head->decode("\n\n\n\n", 4, false));
        EXPECT_FALSE(chain.head->decode("12345678", 8, false));

    }
}

// The call that reaches the end of the stream succeeds and hands the next
// stage its one final block, whatever follows the end in that call and
// however the stream is cut into blocks.
TEST(Decoder, TheCallThatReachesTheEndSucceedsWhateverFollowsIt)
{
    const std::string tail(100, '!');
    for (const std::string& stream : {zlibOf("<svg/>"), gzipOf("<svg/>")}) {
        const std::string withTail = stream + tail;
        for (std::size_t blockSize : {std::size_t(1), std::size_t(7), withTail.size()}) {
            SCOPED_TRACE(blockSize);
            Chain chain(withTail);
            // At sizes 1 and 7 much of the tail comes in calls of its own, and each must succeed
            // though 100 bytes add up. Together with the test above this makes the limit one per
            // call, with 7 bytes accepted and 8 refused.
            EXPECT_TRUE(feed(*chain.head, withTail, blockSize));
            EXPECT_EQ("<svg/>", chain.sink->bytes);
            EXPECT_EQ(1, chain.sink->finalBlocks);
        }
        // The end in the middle of a block of any size.
        for (std::size_t cut = 1; cut < stream.size(); cut += 3) {
            Chain chain(withTail);
            ASSERT_TRUE(chain.head->decode(withTail.data(), static_cast<int>(cut), false)) << cut;
            EXPECT_TRUE(chain.head->decode(withTail.data() + cut, static_cast<int>(withTail.size() - cut), true)) << cut;
            EXPECT_EQ(1, chain.sink->finalBlocks);
        }
        // The gzip trailer is still checked in that call.
        if (stream[0] == '\x1F') {
            std::string badTrailer = withTail;
            badTrailer[stream.size() - 1] ^= 1;
            Chain chain(badTrailer);
            EXPECT_FALSE(feed(*chain.head, badTrailer, badTrailer.size()));
            EXPECT_EQ(0, chain.sink->finalBlocks);
        }
    }
}

TEST(Decoder, GzipHeaderFieldsAreSkipped)
{
    const std::string payload = "<svg>named</svg>";
    const std::string name = std::string("drawing.svg") + '\0';
    const std::string comment = std::string("made by hand") + '\0';
    const std::string extra = std::string("\x04\x00", 2) + "abcd";
    // The fields stand in this fixed order whatever the order of their flag bits: 04 extra, 08
    // name, 10 comment, 02 header check. AA BB is not computed from the header, so the decoder is
    // expected to skip it unchecked.
    const std::string member = gzipMember(extra + name + comment + "\xAA\xBB", 0x04 | 0x08 | 0x10 | 0x02, payload);
    for (std::size_t blockSize : {1u, 5u, 4096u}) {
        Chain chain(member);
        ASSERT_TRUE(feed(*chain.head, member, blockSize)) << blockSize;
        EXPECT_EQ(chain.sink->bytes, payload);
    }
}

TEST(Decoder, GzipNameEndingAtTheBlockEndWaitsForMoreData)
{
    const std::string payload = "<svg/>";
    const std::string member = gzipMember(std::string("a.svg") + '\0', 0x08, payload);
    // The fixed header plus "a.svg" and its zero byte make 16, so the first block ends exactly
    // where the compressed data would begin, and the decoder must report success with nothing to
    // inflate.
    const std::size_t headerSize = 10 + 6;
    Chain chain(member);
    ASSERT_TRUE(chain.head->decode(member.data(), static_cast<int>(headerSize), false));
    ASSERT_TRUE(chain.head->decode(member.data() + headerSize, static_cast<int>(member.size() - headerSize), true));
    EXPECT_EQ(chain.sink->bytes, payload);
}

TEST(Decoder, GzipHeaderThatDoesNotFitTheBufferFails)
{
    // 20 4E is 20000 with the low byte first, so the header takes 10 + 2 + 20000 = 20012 bytes;
    // the test needs kHeaderBufferSize to be smaller.
    std::string extra = std::string("\x20\x4E", 2) + std::string(20000, 'e'); // 20000-byte extra field
    const std::string member = gzipMember(extra, 0x04, "<svg/>");
    Chain chain(member);
    const int limit = ZLibBasedDecoder::kHeaderBufferSize;
    EXPECT_TRUE(chain.head->decode(member.data(), limit - 1, false));
    EXPECT_FALSE(chain.head->decode(member.data() + limit - 1, 1, false));
}

TEST(Decoder, NegativeLengthIsRejected)
{
    const std::string z = zlibOf("<svg/>");
    Chain chain(z);
    // Taken as zlib's unsigned input count, -1 would become a huge length, so it has to be refused
    // before that.
    EXPECT_FALSE(chain.head->decode(z.data(), -1, false));
}

} // namespace
