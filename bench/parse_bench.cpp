// Parsing speed and memory of the engine's XML front end and DOM against
// bare expat (empty callbacks) and libxml2's tree builder, on the same
// bytes fed in the same blocks. libxml2 without its tree (no callbacks)
// shows what building its tree costs on top of its own tokenizing. Run by
// hand through bench/parse-bench.sh:
//   parse_bench generate <megabytes> <file>   SVG-like XML of about that size
//   parse_bench gzip <file> <file.gz>         the same bytes, gzip-compressed
//   parse_bench run <ours|expat|libxml2|libxml2-sax> <file> <runs>
// "run" prints the best time in seconds and the peak memory the parse added
// in kilobytes (one implementation per process, so peaks stay apart).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include "BenchSupport.h"
#include "SVGAtom.h"
#include "CSSParser.h"
#include "Decoder.h"
#include "StyleSheet.h"
#include "XPParser.h"
#include "XPParserSink.h"

namespace {

// Input block size for every parser, and also the size of the inflation buffer, so a block handed
// on after inflating is never larger than a plain one.
constexpr std::size_t kBlock = 64 * 1024;

// --- Input --------------------------------------------------------------------

class Random {
public:
    // A linear congruential step that relies on unsigned wrap-around. The low 8 bits are dropped
    // because they repeat after short periods (the lowest just alternates), leaving 24 bits. From
    // the fixed seed 12345 the first state is 87628868 and the first result 342300, so repeated
    // runs of one build write the same file.
    uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // n must be positive, since it is the divisor; the result lies in 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    // Ranges from 0 to 999.9 and is always six characters long: 123.4 prints as 123.400000 and is
    // cut to 123.40, while 7.5 becomes 7.5000.
    std::string coordinate() { return std::to_string(below(10000) / 10.0).substr(0, 6); }
    std::string color()
    {
        // Exactly enough for the hash sign, six hex digits and the terminator; the mask below
        // keeps the number to six digits.
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", next() & 0xFFFFFF);
        return text;
    }

private:
    uint32_t m_state = 12345;
};

std::string pathData(Random& random, int segments)
{
    std::string d = "M" + random.coordinate() + "," + random.coordinate();
    for (int i = 0; i < segments; ++i) {
        switch (random.below(3)) {
        case 0:
            d += " L" + random.coordinate() + "," + random.coordinate();
            break;
        case 1:
            d += " C" + random.coordinate() + "," + random.coordinate() + " " + random.coordinate() + ","
                 + random.coordinate() + " " + random.coordinate() + "," + random.coordinate();
            break;
        default:
            d += " Q" + random.coordinate() + "," + random.coordinate() + " " + random.coordinate() + ","
                 + random.coordinate();
            break;
        }
    }
    return d + " Z";
}

// Long path data, transformed and styled groups, gradients, text, uses and
// now and then a deep chain of groups.
std::string generate(std::size_t bytes)
{
    Random random;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 1000\">\n<defs>\n";
    // The ids run from grad0 to grad19, and the rectangles below pick theirs with below(20), so
    // the two counts must change together.
    for (int i = 0; i < 20; ++i) {
        out += "<linearGradient id=\"grad" + std::to_string(i) + "\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"0%\">"
               "<stop offset=\"0%\" style=\"stop-color:" + random.color() + ";stop-opacity:1\"/>"
               "<stop offset=\"100%\" style=\"stop-color:" + random.color() + ";stop-opacity:0.5\"/>"
               "</linearGradient>\n";
    }
    out += "<path id=\"shape\" d=\"" + pathData(random, 20) + "\"/>\n</defs>\n";
    int group = 0;
    // The size is checked only between groups, so the text runs past the target by the rest of the
    // last group and the closing tag.
    while (out.size() < bytes) {
        out += "<g id=\"g" + std::to_string(group++) + "\" transform=\"translate(" + random.coordinate() + " "
               + random.coordinate() + ") rotate(" + std::to_string(random.below(360)) + ") scale(1.5)\" "
               "style=\"fill:" + random.color() + ";stroke:" + random.color()
               + ";stroke-width:1.5;opacity:0.8\">\n";
        out += "<path d=\"" + pathData(random, 40 + random.below(160)) + "\" fill=\"none\" stroke=\""
               + random.color() + "\" stroke-linejoin=\"round\"/>\n";
        out += "<rect x=\"" + random.coordinate() + "\" y=\"" + random.coordinate() + "\" width=\"40\" height=\"30\" "
               "rx=\"4\" fill=\"url(#grad" + std::to_string(random.below(20)) + ")\"/>\n";
        out += "<circle cx=\"" + random.coordinate() + "\" cy=\"" + random.coordinate() + "\" r=\"12\" class=\"dot\"/>\n";
        // group was already advanced when the id was written, so the group with id g0 carries
        // Label 1.
        out += "<text x=\"" + random.coordinate() + "\" y=\"" + random.coordinate() + "\" font-family=\"Verdana\" "
               "font-size=\"12\">Label " + std::to_string(group) + " &amp; more text here</text>\n";
        out += "<use xlink:href=\"#shape\" x=\"" + random.coordinate() + "\" y=\"" + random.coordinate() + "\"/>\n";
        // First true in the group with id g49, when group has become 50. The 40 opened groups nest
        // inside that one and need as many closing tags to keep the file well formed.
        if (group % 50 == 0) {
            for (int depth = 0; depth < 40; ++depth)
                out += "<g transform=\"translate(1 1)\">";
            out += "<rect width=\"1\" height=\"1\"/>";
            for (int depth = 0; depth < 40; ++depth)
                out += "</g>";
            out += "\n";
        }
        out += "</g>\n";
    }
    return out + "</svg>\n";
}

// Read straight into one string of the file's size: a transient second
// copy would count as the parse's peak memory.
std::string readFile(const char* name)
{
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file size. For a file that did not open it is -1, which
    // is raised to 0 and gives an empty string.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

bool isCompressed(const std::string& bytes)
{
    // These are the two bytes a gzip file starts with. Without the casts a signed char would hold
    // 0x8B as -117 and never match.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F
           && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// Feeds the plain bytes to `sink` in blocks, inflating them first when
// they are compressed. False when the sink or the inflation fails.
template <typename Sink>
bool feedPlain(const std::string& bytes, Sink&& sink)
{
    if (!isCompressed(bytes)) {
        // The last flag goes with the final block: 150000 bytes arrive as 65536, 65536 and 18928,
        // the third one flagged. Empty input never reaches the sink.
        for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
            const std::size_t n = std::min(kBlock, bytes.size() - at);
            if (!sink(bytes.data() + at, n, at + n == bytes.size()))
                return false;
        }
        return true;
    }
    z_stream stream{};
    // 15 is the largest window zlib knows; adding 16 makes it expect a gzip header and trailer
    // instead of zlib's own.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return false;
    // Reused for every round, so the sink has to be done with the bytes before it returns.
    static char out[kBlock];
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, bytes.size() - at);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
        stream.avail_in = static_cast<uInt>(n);
        const bool lastIn = at + n == bytes.size();
        // A full output buffer may mean that more is waiting for the same input, so inflate is
        // called again until it leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = kBlock;
            const int status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is no failure here: it is what inflate answers when the round before
            // filled the buffer exactly and nothing is left to give.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            const std::size_t produced = kBlock - stream.avail_out;
            const bool last = lastIn && status == Z_STREAM_END;
            // The end of the stream can turn up in a round that produces nothing, and the sink
            // must still hear of it, so a last call may carry zero bytes.
            if ((produced || last) && !sink(out, produced, last))
                ok = false;
        } while (ok && stream.avail_out == 0);
    }
    inflateEnd(&stream);
    return ok;
}

// --- The three parsers ------------------------------------------------------------

bool parseOurs(const std::string& bytes)
{
    auto document = std::make_unique<bench::BenchDocument>();
    bool ok;
    {
        // The inner scope ends the parser before the document it was given a pointer to.
        XPParser parser(document.get(), XPString());
        // Picks the chain from the first two bytes, so the input needs at least two; main checks
        // that. Unlike the other parsers this one is fed the file's bytes as they are, compressed
        // or not, without feedPlain.
        Decoder* chain = Decoder::findDecoder(bytes[0], bytes[1], new XPParserSink(&parser));
        ok = true;
        for (std::size_t at = 0; ok && at < bytes.size(); at += kBlock) {
            const std::size_t n = std::min(kBlock, bytes.size() - at);
            ok = chain->decode(bytes.data() + at, static_cast<int>(n), at + n == bytes.size());
        }
        // Goes before the parser leaves scope, because the chain's sink was made with a pointer to
        // it.
        delete chain;
    }
    // A parse without a root element counts as failed. The document is freed on return, so its
    // teardown is part of the measured time, as xmlFreeDoc is for libxml2.
    return ok && document->getDocumentElement() != nullptr;
}

// Empty, but installed so that expat still has to prepare names, attributes and text and make the
// calls.
void XMLCALL ignoreStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL ignoreEnd(void*, const XML_Char*) {}
void XMLCALL ignoreText(void*, const XML_Char*, int) {}

bool parseExpat(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, ignoreStart, ignoreEnd);
    XML_SetCharacterDataHandler(parser, ignoreText);
    const bool ok = feedPlain(bytes, [&](const char* data, std::size_t n, bool last) {
        return XML_Parse(parser, data, static_cast<int>(n), last) == XML_STATUS_OK;
    });
    XML_ParserFree(parser);
    return ok;
}

// libxml2's push parser; with a handler of no callbacks it builds nothing.
bool parseWithLibxml2(const std::string& bytes, xmlSAXHandler* handler)
{
    // A null handler selects libxml2's default one, which builds the tree. No first chunk is
    // passed, so all input comes through xmlParseChunk.
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(handler, nullptr, nullptr, 0, nullptr);
    xmlCtxtUseOptions(context, XML_PARSE_NONET);
    const bool ok = feedPlain(bytes, [&](const char* data, std::size_t n, bool last) {
        return xmlParseChunk(context, data, static_cast<int>(n), last) == 0;
    });
    const bool wellFormed = ok && context->wellFormed;
    // Freeing the context does not free its document, so that goes first, while the context can
    // still be asked for it. Without a tree the pointer is null, which xmlFreeDoc accepts.
    xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
    return wellFormed;
}

bool parseLibxml2(const std::string& bytes)
{
    return parseWithLibxml2(bytes, nullptr);
}

bool parseLibxml2WithoutTree(const std::string& bytes)
{
    xmlSAXHandler nothing{};
    // Marks the structure as a SAX2 handler; otherwise libxml2 takes it for the shorter SAX1 form.
    nothing.initialized = XML_SAX2_MAGIC;
    return parseWithLibxml2(bytes, &nothing);
}

// A style sheet of `rules` rules with the usual selector and value forms.
std::string generateSheet(int rules)
{
    std::string sheet;
    for (int i = 0; i < rules; ++i) {
        const std::string n = std::to_string(i);
        // The number goes into the class, the id and the marker reference, so no two rules are the
        // same text.
        sheet += "g.c" + n + " > rect#r" + n + ":first-child, text[lang|=en] { fill: #a0b0c0; "
                 "stroke: rgb(10, 20, 30); stroke-width: 1.5px; font-family: \"Times New Roman\", serif; "
                 "opacity: 0.75; marker-start: url(#m" + n + ") }\n";
    }
    return sheet;
}

double parseSheet(const std::string& sheet, int runs)
{
    // The resulting sheet is deleted inside the timed call, so freeing it counts too.
    return bench::bestSecondsOf(runs, [&] {
        XPZString message;
        delete CSSParser::parseString(sheet.data(), long(sheet.size()), message, nullptr, nullptr,
                                      XPString(""), XPString(""), nullptr);
    });
}

int usage()
{
    std::fprintf(stderr, "usage: parse_bench generate <MB> <file> | gzip <in> <out> | "
                         "run <ours|expat|libxml2|libxml2-sax> <file> <runs> | css <rules> <runs>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The atom table, as the engine library fills it when it loads.
    const SVGAtom atoms;
    if (argc < 4)
        return usage();
    const std::string command = argv[1];
    if (command == "generate") {
        // Takes fractions as well: 0.5 asks for 524288 bytes.
        const std::string text = generate(static_cast<std::size_t>(std::atof(argv[2]) * 1024 * 1024));
        std::ofstream(argv[3], std::ios::binary) << text;
        return 0;
    }
    if (command == "css") {
        const std::string sheet = generateSheet(std::atoi(argv[2]));
        std::printf("%.4f %zu\n", parseSheet(sheet, std::atoi(argv[3])), sheet.size());
        return 0;
    }
    if (command == "gzip") {
        const std::string text = readFile(argv[2]);
        gzFile out = gzopen(argv[3], "wb6");
        if (!out || gzwrite(out, text.data(), static_cast<unsigned>(text.size())) != int(text.size()))
            return 1;
        gzclose(out);
        return 0;
    }
    if (command != "run" || argc < 5)
        return usage();
    const std::string which = argv[2];
    const std::string bytes = readFile(argv[3]);
    const int runs = std::atoi(argv[4]);
    bool (*parse)(const std::string&) = which == "ours" ? parseOurs
                                        : which == "expat" ? parseExpat
                                        : which == "libxml2" ? parseLibxml2
                                        : which == "libxml2-sax" ? parseLibxml2WithoutTree
                                                             : nullptr;
    // Catches an unknown parser name and a file that is missing or too short for the two bytes
    // parseOurs looks at.
    if (!parse || bytes.size() < 2)
        return usage();
    // Comes after the file is read and before the first parse: the file's own bytes are then in
    // the baseline and drop out of the difference. A baseline of 60000 and a later peak of 95000
    // print 35000.
    bench::resetPeakMemory();
    const long baseline = bench::statusKB("VmRSS");
    bool ok = true;
    // parse stands first so that it runs even after a failure; the other way round, later runs
    // would be skipped and timed as almost nothing. One failed run keeps ok false.
    const double best = bench::bestSecondsOf(runs, [&] { ok = parse(bytes) && ok; });
    if (!ok) {
        std::fprintf(stderr, "%s failed on %s\n", which.c_str(), argv[3]);
        return 1;
    }
    std::printf("%.4f %ld\n", best, bench::statusKB("VmHWM") - baseline);
    return 0;
}
