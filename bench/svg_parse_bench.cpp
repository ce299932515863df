// Parsing generated SVG documents into typed SVG elements, against bare
// expat (tokenizing with empty handlers) and against the plain DOM (the
// XML parser front end building a DOM document) on the same bytes, fed in
// the same 64 KB blocks. Three shapes at two sizes each: flat (many
// sibling elements), deep (one chain of nested groups) and long path data.
// Each run happens in a child process of its own; its peak is the memory
// the parse added. Run by hand (bench/svg_parse.sh).
#include <expat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"
#include "XPParser.h"

namespace {

constexpr size_t kBlock = 64 * 1024;

const char kHeader[] = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";

std::string flatDocument(size_t elements)
{
    std::string text = kHeader;
    text.reserve(elements * 48 + 64);
    char line[96];
    for (size_t i = 0; i < elements; ++i) {
        std::snprintf(line, sizeof line, "<rect x=\"%zu\" y=\"%zu\" width=\"10\" height=\"20\"/>\n",
                      i % 1000, i % 777);
        text += line;
    }
    return text + "</svg>\n";
}

// Flat, each element styled by presentation attributes and a style
// attribute, after a style element whose rule every element is matched
// against once style elements take part.
std::string styledDocument(size_t elements)
{
    std::string text = kHeader;
    text += "<style type=\"text/css\">rect.a { stroke-width: 2 }</style>\n";
    text.reserve(elements * 96 + 128);
    char line[160];
    for (size_t i = 0; i < elements; ++i) {
        std::snprintf(line, sizeof line,
                      "<rect x=\"%zu\" width=\"10\" height=\"20\" fill=\"#%06zx\" "
                      "stroke=\"blue\" opacity=\"0.5\" style=\"fill-opacity:0.8\"/>\n",
                      i % 1000, i % 0xffffff);
        text += line;
    }
    return text + "</svg>\n";
}

std::string deepDocument(size_t depth)
{
    std::string text = kHeader;
    text.reserve(depth * 8 + 64);
    for (size_t i = 0; i < depth; ++i)
        text += "<g>";
    for (size_t i = 0; i < depth; ++i)
        text += "</g>";
    return text + "\n</svg>\n";
}

std::string pathDocument(size_t bytes)
{
    std::string text = kHeader;
    text.reserve(bytes + 128);
    text += "<path d=\"M0 0";
    unsigned seed = 1;
    char segment[64];
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        std::snprintf(segment, sizeof segment, " L%u.%u %u.%u", (seed >> 8) % 1000,
                      (seed >> 4) % 10, (seed >> 12) % 1000, (seed >> 16) % 10);
        text += segment;
    }
    return text + "\"/>\n</svg>\n";
}

// Feeds the bytes in blocks as a browser stream does, then the end; false
// when they did not parse.
template <typename Feed>
bool feedInBlocks(const std::string& bytes, Feed feed)
{
    for (size_t at = 0; at < bytes.size(); at += kBlock) {
        const size_t count = std::min(kBlock, bytes.size() - at);
        if (!feed(bytes.data() + at, static_cast<int>(count), false))
            return false;
    }
    return feed(bytes.data(), 0, true);
}

bool parseWithBareExpat(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
    XML_SetElementHandler(parser, [](void*, const XML_Char*, const XML_Char**) {},
                          [](void*, const XML_Char*) {});
    const bool ok = feedInBlocks(bytes, [parser](const char* data, int length, bool last) {
        return XML_Parse(parser, data, length, last) == XML_STATUS_OK;
    });
    XML_ParserFree(parser);
    return ok;
}

bool parseIntoPlainDOM(const std::string& bytes)
{
    bench::BenchDocument document;
    XPParser parser(&document, XPString());
    return feedInBlocks(bytes, [&parser](const char* data, int length, bool last) {
        return parser.parse(data, length, last);
    });
}

bool parseIntoSVGDocument(const std::string& bytes)
{
    svgtest::RecordingSVGContext context;
    SVGDrawDocument document(&context);
    document.createParser();
    return feedInBlocks(bytes, [&document](const char* data, int length, bool last) {
        return document.parse(data, length, last);
    });
}

struct Measure {
    double seconds;
    long peakKiB;
    bool ok;
};

// Runs the parse `runs` times in a fresh child process each and keeps the
// best time and the largest peak the parse added.
template <typename Parse>
Measure measure(const std::string& bytes, Parse parse, int runs)
{
    Measure best{1e300, 0, true};
    for (int run = 0; run < runs; ++run) {
        int channel[2];
        if (pipe(channel) != 0)
            std::exit(2);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const long before = bench::statusKB("VmRSS");
            bench::resetPeakMemory();
            bool ok = false;
            const double seconds = bench::secondsOf([&] { ok = parse(bytes); });
            const long added = bench::statusKB("VmHWM") - before;
            const char answer = static_cast<char>(ok);
            ssize_t written = write(channel[1], &answer, 1);
            written += write(channel[1], &seconds, sizeof seconds);
            written += write(channel[1], &added, sizeof added);
            _exit(written == static_cast<ssize_t>(1 + sizeof seconds + sizeof added) ? 0 : 1);
        }
        close(channel[1]);
        char ok = 0;
        double seconds = 0;
        long added = 0;
        const bool complete = read(channel[0], &ok, 1) == 1
            && read(channel[0], &seconds, sizeof seconds) == sizeof seconds
            && read(channel[0], &added, sizeof added) == sizeof added;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return Measure{0, 0, false};
        best.ok = best.ok && ok;
        best.seconds = std::min(best.seconds, seconds);
        best.peakKiB = std::max(best.peakKiB, added);
    }
    return best;
}

void report(const char* name, const std::string& bytes, int runs)
{
    const Measure expat = measure(bytes, parseWithBareExpat, runs);
    const Measure dom = measure(bytes, parseIntoPlainDOM, runs);
    const Measure svg = measure(bytes, parseIntoSVGDocument, runs);
    std::printf("%-22s %8.1f MB | expat %7.3f s %7ld KiB | DOM %7.3f s %7ld KiB | SVG %7.3f s "
                "%7ld KiB | SVG/expat %5.2fx SVG/DOM %5.2fx%s\n",
                name, bytes.size() / 1e6, expat.seconds, expat.peakKiB, dom.seconds, dom.peakKiB,
                svg.seconds, svg.peakKiB, svg.seconds / expat.seconds, svg.seconds / dom.seconds,
                expat.ok && dom.ok && svg.ok ? "" : "  (a parse FAILED)");
    std::fflush(stdout);
}

} // namespace

// One parse in this process, for a profiler: once <flat|styled|deep|path>
// <size> <expat|dom|svg>.
int runOnce(char** argv)
{
    const std::string shape = argv[2];
    const size_t size = static_cast<size_t>(std::atol(argv[3]));
    const std::string kind = argv[4];
    const std::string bytes = shape == "flat" ? flatDocument(size)
        : shape == "styled"                   ? styledDocument(size)
        : shape == "deep"                     ? deepDocument(size)
                                              : pathDocument(size);
    bool ok = false;
    if (kind == "expat")
        ok = parseWithBareExpat(bytes);
    else if (kind == "dom")
        ok = parseIntoPlainDOM(bytes);
    else
        ok = parseIntoSVGDocument(bytes);
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc > 4 && std::string(argv[1]) == "once") {
        svgtest::LibraryTables tables;
        return runOnce(argv);
    }
    // [runs] [shape]: best of `runs` (3), only the shape named ("flat",
    // "styled", "deep" or "path") when one is.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string only = argc > 2 ? argv[2] : "";
    const auto wanted = [&only](const char* shape) { return only.empty() || only == shape; };
    svgtest::LibraryTables tables;
    std::printf("best of %d runs; memory: the peak the parse added\n", runs);
    if (wanted("flat")) {
        report("flat 500k elements", flatDocument(500000), runs);
        report("flat 1M elements", flatDocument(1000000), runs);
    }
    if (wanted("styled")) {
        report("styled 250k elements", styledDocument(250000), runs);
        report("styled 500k elements", styledDocument(500000), runs);
    }
    if (wanted("deep")) {
        report("deep 150k levels", deepDocument(150000), runs);
        report("deep 300k levels", deepDocument(300000), runs);
    }
    if (wanted("path")) {
        report("path data 5 MB", pathDocument(5000000), runs);
        report("path data 10 MB", pathDocument(10000000), runs);
    }
    return 0;
}
