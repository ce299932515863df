// Mutated documents, plain and compressed, fed in blocks of any size, must
// parse, print, clone, normalise and go away without memory errors, leaks,
// undefined behaviour or hangs (the sanitizer build turns any of them into
// a failure).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "XPParserFuzzSupport.h"

namespace {

using xpfuzz::exercise;
using xpfuzz::FeedPlan;
using xpfuzz::FuzzOutcome;

const char* const kRich
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" \"svg10.dtd\" [\n"
      "  <!ENTITY ns \"http://www.w3.org/2000/svg\">\n"
      "  <!ENTITY amp2 \"a&#38;#38;b &lt;&#x263A;\">\n"
      "  <!ENTITY nested \"[&amp2;|&amp2;]\">\n"
      "  <!ENTITY % param \"ignored\">\n"
      "  <!ELEMENT svg ANY>\n"
      "  <!ATTLIST svg width CDATA #IMPLIED>\n"
      "  <!NOTATION gif SYSTEM \"image/gif\">\n"
      "]>\n"
      "<?xml-stylesheet href=\"a.css\" type=\"text/css\"?>\n"
      "<!-- leading comment -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
      "     xmlns:p=\"urn:p\" width=\"10&amp;0\" title=\"&nested;\" xml:space=\"preserve\">\n"
      "  <defs><linearGradient id=\"g\"><stop offset=\"0\" p:x=\"1\"/></linearGradient></defs>\n"
      "  <use xlink:href=\"#g\" x=\"&#49;\"/>\n"
      "  <p:thing xmlns=\"urn:other\" p:a=\"&amp2;\"><inner/>text&nested;more</p:thing>\n"
      "  <text>x&amp;y<![CDATA[<raw> & ]]]>tail<!-- c --><?pi data?></text>\n"
      "  <style type=\"text/css\"><![CDATA[ rect { fill: red } ]]></style>\n"
      "  <xlink:free/><q:unbound q:attr=\"1\"/>\n"
      "</svg>\n"
      "<!-- trailing -->\n";

std::string deepSeed()
{
    std::string text = "<svg xmlns:a=\"urn:a\">";
    for (int i = 0; i < 300; ++i)
        text += i % 3 ? "<g a:k=\"v\">t" : "<a:g xmlns:b=\"urn:b\" b:z=\"&#x41;\">";
    for (int i = 299; i >= 0; --i)
        text += i % 3 ? "</g>" : "</a:g>";
    return text + "</svg>";
}

std::string utf16WithBOM(const std::string& ascii, bool bigEndian)
{
    std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

std::string compress(const std::string& data, bool gzipWrapper)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWrapper ? 31 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A gzip member whose header carries every optional field.
std::string gzipWithHeaderFields(const std::string& data)
{
    std::string raw = compress(data, false);
    // Strip the zlib wrapper (2 header bytes, 4 trailer bytes) to get the
    // raw deflate stream.
    const std::string deflated = raw.substr(2, raw.size() - 6);
    std::string out("\x1F\x8B\x08\x1E\0\0\0\0\0\x03", 10);
    out += std::string("\x04\0abcd", 6);   // extra field of 4 bytes
    out += std::string("name.svg\0", 9);  // file name
    out += std::string("comment\0", 8);   // comment
    out += std::string("\0\0", 2);         // header check (not verified)
    out += deflated;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()),
                            static_cast<uInt>(data.size()));
    for (uLong word : {crc, static_cast<uLong>(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((word >> shift) & 0xFF);
    return out;
}

std::vector<std::string> seeds()
{
    const std::string rich = kRich;
    const std::string deep = deepSeed();
    const std::string small = "<svg><g id='a'>x&lt;y</g><![CDATA[z]]></svg>";
    return {
        rich,
        deep,
        small,
        "<?xml version='1.0' encoding='ISO-8859-1'?><svg t='\xE9\xFF'>\xE0\xE9\xEF</svg>",
        "<?xml version='1.0' encoding='x-unknown'?><svg/>",
        utf16WithBOM("<?xml version='1.0' encoding='UTF-16'?><svg a='&amp;'>\xe9x<!--c--></svg>", false),
        utf16WithBOM(small, true),
        "\xEF\xBB\xBF<svg>\xE2\x98\xBA\xF0\x9F\x98\x80</svg>",
        compress(rich, true),
        compress(deep, false),
        gzipWithHeaderFields(small),
    };
}

// Random cuts, duplications, byte flips, splices from another seed and
// insertions of markup characters; a few edits per case.
std::string mutate(const std::string& seed, const std::vector<std::string>& all, std::mt19937& random)
{
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        const std::size_t span = 1 + random() % 32;
        switch (random() % 5) {
        case 0:
            text.erase(at, span);
            break;
        case 1:
            text.insert(random() % (text.size() + 1), text.substr(at, span));
            break;
        case 2:
            text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
            break;
        case 3: {
            const std::string& other = all[random() % all.size()];
            const std::size_t from = other.empty() ? 0 : random() % other.size();
            text.replace(at, span, other.substr(from, 1 + random() % 64));
            break;
        }
        default: {
            static const char kMarkup[] = "<>&;/?!=\"'[]:-#x\0\n";
            text.insert(at, 1, kMarkup[random() % (sizeof kMarkup - 1)]);
            break;
        }
        }
    }
    return text;
}

FeedPlan randomPlan(std::mt19937& random)
{
    FeedPlan plan;
    plan.blockSeed = static_cast<uint32_t>(random());
    static const uint32_t kMaxBlocks[] = {1, 3, 17, 256, 0x10000};
    plan.maxBlock = kMaxBlocks[random() % 5];
    const uint32_t flags = static_cast<uint32_t>(random());
    plan.expectSVGDocType = flags & 1;
    plan.withDocTypeNode = flags & 2;
    plan.acceptAny = flags & 4;
    plan.intoFragment = (flags & 0x18) == 0x18;
    plan.useParserBuffer = (flags & 0x60) == 0x60;
    return plan;
}

} // namespace

TEST(XPParserFuzz, UnmutatedSeedsParse)
{
    const std::vector<std::string> all = seeds();
    // Every seed but the unknown encoding builds a tree, whatever the block
    // size; the one unbound prefix of the rich seed is its only fault.
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (uint32_t maxBlock : {1u, 7u, 0x10000u}) {
            FeedPlan plan;
            plan.maxBlock = maxBlock;
            plan.withDocTypeNode = true;
            const FuzzOutcome outcome = exercise(all[i], plan);
            SCOPED_TRACE(testing::Message() << "seed " << i << ", blocks up to " << maxBlock);
            if (i == 4) {
                EXPECT_EQ(18, outcome.errorCode) << "unknown encoding";
                continue;
            }
            EXPECT_GT(outcome.nodes, 2u);
            EXPECT_GT(outcome.printed, 10u);
            if (i == 0 || i == 8)
                EXPECT_EQ(2, outcome.errorCode);
            else
                EXPECT_TRUE(outcome.parsed) << outcome.errorCode;
        }
    }
}

TEST(XPParserFuzz, ThousandsOfMutatedDocuments)
{
    const std::vector<std::string> all = seeds();
    std::mt19937 random(20261214);
    int built = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string& seed = all[i % all.size()];
        std::string input;
        if (i % 7 == 6) {
            // Mutate the text, then compress it: the damage reaches the
            // parser through an inflating stage.
            input = compress(mutate(all[random() % 3], all, random), random() & 1);
        } else {
            input = mutate(seed, all, random);
        }
        const FuzzOutcome outcome = exercise(input, randomPlan(random));
        if (outcome.nodes > 1)
            ++built;
    }
    // The edits are small: most documents still build part of a tree.
    EXPECT_GT(built, 2000);
}

// Each entity may refer to the largest one before it: a couple of kilobytes
// of declarations once kept a megabyte of text per declaration.
TEST(XPParserFuzz, EntityTextKeptForOneDocumentIsBounded)
{
    std::string text = "<!DOCTYPE svg [<!ENTITY a0 '0123456789'>";
    for (int i = 1; i <= 5; ++i) {
        text += "<!ENTITY a" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            text += "&a" + std::to_string(i - 1) + ";";
        text += "'>";
    }
    for (int i = 0; i < 60; ++i)
        text += "<!ENTITY b" + std::to_string(i) + " '&a5;'>";
    text += "]><svg>&a1;</svg>";

    xpfuzz::FuzzDocument document;
    document.setDoctype(new XPDocumentType(&document, XPString(), XPString(), XPString(), XPString()));
    XPParser parser(&document, XPString());
    EXPECT_TRUE(parser.parse(text.data(), static_cast<int32_t>(text.size()), true));

    XPNamedNodeMap* entities = document.getXPDoctype()->getEntities();
    uint64_t kept = 0;
    for (uint32_t i = 0; i < entities->getLength(); ++i)
        kept += entities->item(i)->getXPFirstChild()->getNodeValue().length();
    EXPECT_LE(kept, 16u << 20);
    EXPECT_NE(nullptr, entities->getXPNamedItem(XPString("a5"), false));
    EXPECT_EQ(nullptr, entities->getXPNamedItem(XPString("b59"), false));
    // The content is the tokenizer's to expand: it is whole either way.
    EXPECT_EQ(100u, document.getDocumentElement()->getXPFirstChild()->getNodeValue().length());
}
