// Inputs that once took quadratic time, at the sizes that exposed them and
// at half those sizes: linear work takes about twice as long for twice the
// input, quadratic work four times as long. Run by hand (bench/size-bench.sh).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SVGAtom.h"
#include "CSSCascade.h"
#include "CSSCascadeRecords.h"
#include "CSSParser.h"
#include "CSSStyleDeclaration.h"
#include "Changeable.h"
#include "SVGIdManager.h"
#include "StyleSheet.h"
#include "XPNodeList.h"
#include "XPParser.h"
#include "XPText.h"

namespace {

using bench::BenchDocument;

std::unique_ptr<BenchDocument> parse(const std::string& markup)
{
    auto document = std::make_unique<BenchDocument>();
    XPParser parser(document.get(), XPString());
    if (!parser.parse(markup.data(), static_cast<int32_t>(markup.size()), true))
        std::fprintf(stderr, "parse failed: error %d\n", parser.getErrorCode());
    return document;
}

std::string repeated(int n, const std::function<std::string(int)>& piece)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece(i);
    return out;
}

std::string number(int i)
{
    return std::to_string(i);
}

// Each case: what is measured, and the work for an input of size n.
struct Case {
    const char* name;
    int size;
    std::function<double(int)> run;
};

double printOf(const std::string& markup)
{
    auto document = parse(markup);
    return bench::bestSecondsOf(3, [&] {
        XPString out;
        document->printNode(out);
    });
}

double parseOf(const std::string& markup)
{
    return bench::bestSecondsOf(3, [&] { parse(markup); });
}

// The markup fed in 64 KB blocks, as a browser stream brings it.
double blockParseOf(const std::string& markup)
{
    return bench::bestSecondsOf(3, [&] {
        BenchDocument document;
        XPParser parser(&document, XPString());
        const size_t block = 64 * 1024;
        for (size_t at = 0; at < markup.size(); at += block) {
            const size_t n = std::min(block, markup.size() - at);
            if (!parser.parse(markup.data() + at, static_cast<int32_t>(n), at + n == markup.size()))
                std::fprintf(stderr, "parse failed: error %d\n", parser.getErrorCode());
        }
    });
}

// The document element of a parsed document.
XPNode* rootOf(BenchDocument& document)
{
    XPNode* root = document.getXPFirstChild();
    while (root && root->getXPNodeType() != ELEMENT_NODE)
        root = root->getXPNextSibling();
    return root;
}

// n empty children taken out from the last, or n texts put before the last.
double editAtTheEndOf(int n, bool insert)
{
    const std::string markup = "<r>" + repeated(n, [](int) { return "<e/>"; }) + "</r>";
    return bench::bestSecondsOf(3, [&] {
        auto document = parse(markup);
        XPNode* root = rootOf(*document);
        if (insert) {
            XPNode* last = root->getXPLastChild();
            for (int i = 0; i < n; ++i)
                root->insertBefore(document->createTextNode(XPString("t")), last);
        } else {
            while (XPNode* last = root->getXPLastChild())
                delete root->removeChild(last);
        }
    });
}

// A script's walk: every child by index, asking the length on each step.
double walkByIndexOf(int n)
{
    auto document = parse("<r>" + repeated(n, [](int) { return "<e/>"; }) + "</r>");
    XPNodeList* children = rootOf(*document)->getChildNodes();
    return bench::bestSecondsOf(3, [&] {
        uint32_t found = 0;
        for (uint32_t i = 0; i < children->getLength(); ++i)
            found += children->item(i) != nullptr;
        if (found != static_cast<uint32_t>(n))
            std::fprintf(stderr, "walk found %u of %d children\n", found, n);
    });
}

double sheetOf(const std::string& text)
{
    return bench::bestSecondsOf(3, [&] {
        XPZString message;
        delete CSSParser::parseString(text.data(), long(text.size()), message, nullptr, nullptr,
                                      XPString(""), XPString(""), nullptr);
    });
}

// Something that refers to an id and is told when its target changes.
class Referrer : public Changeable {
public:
    void childElementChanged(const SVGInt16Rect&) override {}
    void setElementChanged(bool, bool) override { ++told; }
    bool elementChanged() const override { return false; }
    int told = 0;
};

// n referrers of one id registered, told once and unregistered first to
// last, as a document of n uses of one element loads and goes.
double referrersOf(int n)
{
    return bench::bestSecondsOf(3, [n] {
        SVGIdManager registry;
        const XPString id("t");
        std::vector<Referrer> referrers(static_cast<size_t>(n));
        for (Referrer& referrer : referrers)
            registry.addReferencingElement(&referrer, id, kSVGIdTypeUseHref);
        registry.changedNamedElement(id);
        for (Referrer& referrer : referrers)
            registry.removeReferencingElement(&referrer, id, kSVGIdTypeUseHref);
        if (referrers.back().told != 1)
            std::fprintf(stderr, "the last of %d referrers was told %d times\n", n, referrers.back().told);
    });
}

const Case kCases[] = {
    {"print a tree n deep", 200000,
     [](int n) { return printOf(repeated(n, [](int) { return "<e>"; }) + repeated(n, [](int) { return "</e>"; })); }},
    {"print n siblings", 400000,
     [](int n) { return printOf("<r>" + repeated(n, [](int) { return "<e/>"; }) + "</r>"); }},
    {"print n &amp; in text", 500000,
     [](int n) { return printOf("<r>" + repeated(n, [](int) { return "&amp;"; }) + "</r>"); }},
    {"text of a rule of n selectors", 40000,
     [](int n) { return sheetOf(repeated(n, [](int i) { return (i ? ",s" : "s") + number(i); }) + "{fill:red}"); }},
    {"parse n attributes on one element", 100000,
     [](int n) { return parseOf("<r" + repeated(n, [](int i) { return " a" + number(i) + "='v'"; }) + "/>"); }},
    {"parse n xmlns: on one element", 20000,
     [](int n) { return parseOf("<r" + repeated(n, [](int i) { return " xmlns:p" + number(i) + "='urn:" + number(i) + "'"; }) + "/>"); }},
    {"parse n nested elements with prefixes", 100000,
     [](int n) {
         return parseOf(repeated(n, [](int i) { return "<p" + number(i) + ":e xmlns:p" + number(i) + "='urn:" + number(i) + "'>"; })
                        + repeated(n, [n](int i) { return "</p" + number(n - 1 - i) + ":e>"; }));
     }},
    {"parse n entity declarations", 40000,
     [](int n) { return parseOf("<!DOCTYPE r [" + repeated(n, [](int i) { return "<!ENTITY e" + number(i) + " 'v'>"; }) + "]><r/>"); }},
    {"cascade a block of n declarations", 40000,
     [](int n) {
         const std::string text = repeated(n, [](int i) { return "p" + number(i) + ":1;"; });
         XPZString message;
         std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(XPString(text.c_str()), message));
         return bench::bestSecondsOf(3, [&] {
             CSSStyleDeclarationContainer container(block.get(), 0, CSSStyleDeclarationContainer::kDocumentOrigin);
             CSSExtendedPropertyDeclarationList result;
             for (unsigned long i = 0; i < block->getLength(); ++i)
                 CSSCascade::cascadeDeclaration(result, container, block->getPropertyDeclaration(i));
         });
     }},
    {"parse a value of n bytes in 64 KB blocks", 32 << 20,
     [](int n) { return blockParseOf("<r><p d='" + std::string(size_t(n), '1') + "'/></r>"); }},
    {"parse a comment of n bytes in 64 KB blocks", 32 << 20,
     [](int n) { return blockParseOf("<r><!--" + std::string(size_t(n), 'c') + "--></r>"); }},
    {"remove the last of n children, n times", 100000, [](int n) { return editAtTheEndOf(n, false); }},
    {"insert before the last of n children", 100000, [](int n) { return editAtTheEndOf(n, true); }},
    {"walk n children by index", 100000, walkByIndexOf},
    {"parse a media list of n media", 40000,
     [](int n) { return sheetOf("@media " + repeated(n, [](int i) { return (i ? ",m" : "m") + number(i); }) + "{a{fill:red}}"); }},
    {"register n referrers of one id", 200000, referrersOf},
};

} // namespace

// Above this ratio a case looks quadratic rather than linear: linear work
// doubles, with room for cache effects and a busy machine; quadratic work
// quadruples.
constexpr double kQuadraticRatio = 3.5;

// With an argument, only the cases whose name contains it. Exits with 1 when
// a case looks quadratic, so that a run by hand shows it plainly.
int main(int argc, char** argv)
{
    // The atom table, as the engine library fills it when it loads.
    const SVGAtom atoms;
    int quadratic = 0;
    std::printf("%-40s %9s %10s %10s %7s\n", "case", "n", "t(n/2) s", "t(n) s", "ratio");
    for (const Case& c : kCases) {
        if (argc > 1 && !std::strstr(c.name, argv[1]))
            continue;
        const double half = c.run(c.size / 2);
        const double full = c.run(c.size);
        const double ratio = full / half;
        const bool looksQuadratic = ratio > kQuadraticRatio;
        quadratic += looksQuadratic;
        std::printf("%-40s %9d %10.4f %10.4f %7.2f%s\n", c.name, c.size, half, full, ratio,
                    looksQuadratic ? "  QUADRATIC?" : "");
        std::fflush(stdout);
    }
    if (quadratic)
        std::printf("%d case(s) grew faster than linearly; run them again on a quiet machine to confirm\n", quadratic);
    return quadratic ? 1 : 0;
}
