// Path data parsing against the bare C-locale number reader on the same
// text, at two sizes: the parser should stay within twice the reader's
// time on line data, and doubling the text should about double the time.
// Run by hand (bench/path_data.sh).
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "BenchTiming.h"
#include "SVGPathDataParser.h"
#include "XPMemory.h"

namespace {

// Numbers of one to three decimals in a repeatable sequence.
std::string numberText(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    const unsigned value = (seed >> 8) % 100000;
    char text[32];
    switch ((seed >> 4) % 3) {
    case 0:
        std::snprintf(text, sizeof text, "%u.%u", value / 10, value % 10);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%u.%02u", value / 100, value % 100);
        break;
    default:
        std::snprintf(text, sizeof text, "-%u.%03u", value / 1000, value % 1000);
        break;
    }
    return text;
}

// "M0 0" and then segments of the given command and number count; with
// `exponent` every number carries one (the parser's slower form).
std::string pathData(size_t bytes, char command, int numbers, bool exponent)
{
    std::string text = "M0 0";
    text.reserve(bytes + 64);
    unsigned seed = 1;
    while (text.size() < bytes) {
        text += ' ';
        text += command;
        for (int i = 0; i < numbers; ++i) {
            if (i)
                text += ' ';
            text += numberText(seed);
            if (exponent)
                text += "e-1";
        }
    }
    return text;
}

// The baseline: every number of the text read with strtod_l, nothing else.
double readEveryNumber(const std::string& text, size_t* count)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const char* p = text.c_str();
    const char* end = p + text.size();
    double sum = 0;
    *count = 0;
    while (p < end) {
        const char ch = *p;
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.') {
            char* stop = nullptr;
            sum += strtod_l(p, &stop, c);
            ++*count;
            p = stop > p ? stop : p + 1;
        } else {
            ++p;
        }
    }
    return sum;
}

struct Result {
    double parser, reader;
};

Result measure(const std::string& text, int runs)
{
    const XPString path(text.c_str(), static_cast<XPString::size_type>(text.size()));
    size_t parsedFloats = 0, readNumbers = 0;
    volatile double sink = 0;
    Result result;
    result.parser = bench::bestSecondsOf(runs, [&] {
        SVGPathDataParser parser(path);
        unsigned long opCount = 0, floatCount = 0;
        PathOp* ops = nullptr;
        float* floats = nullptr;
        if (!parser.ParsePathData(&opCount, &ops, &floatCount, &floats))
            std::fprintf(stderr, "parse failed\n");
        parsedFloats = floatCount;
        sink = sink + (floatCount ? floats[floatCount - 1] : 0);
        svg_free(ops);
        svg_free(floats);
    });
    result.reader = bench::bestSecondsOf(runs, [&] { sink = sink + readEveryNumber(text, &readNumbers); });
    if (parsedFloats != readNumbers)
        std::fprintf(stderr, "counts differ: %zu floats parsed, %zu numbers read\n", parsedFloats,
                     readNumbers);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    struct Kind {
        const char* name;
        char command;
        int numbers;
        bool exponent;
    } const kinds[] = {{"line (L x y)", 'L', 2, false},
                       {"curve (C x1 y1 x2 y2 x y)", 'C', 6, false},
                       {"line, exponents (L 1.5e-1)", 'L', 2, true}};
    std::printf("%-28s %6s %12s %12s %7s\n", "data", "MB", "parser ms", "strtod_l ms", "ratio");
    for (const Kind& kind : kinds) {
        double previous = 0;
        for (size_t megabytes : {5, 10}) {
            const std::string text = pathData(megabytes << 20, kind.command, kind.numbers, kind.exponent);
            const Result r = measure(text, runs);
            std::printf("%-28s %6zu %12.1f %12.1f %7.2f", kind.name, megabytes, r.parser * 1e3,
                        r.reader * 1e3, r.parser / r.reader);
            if (previous > 0)
                std::printf("   (x%.2f for twice the data)", r.parser / previous);
            std::printf("\n");
            previous = r.parser;
        }
    }
    return 0;
}
