// Large inputs cost work in proportion to their size: each case counts what
// its input and one four times larger ask of the allocator, and checks that
// this grows about as much as the input (see GrowthCheck.h). Quadratic work
// grows sixteenfold. Inputs whose cost lies in walking lists rather than
// copying are timed by hand in bench/size-bench.sh.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "GrowthCheck.h"
#include "HeapUse.h"
#include "XPDocumentType.h"
#include "XPParser.h"
#include "XPText.h"

namespace {

using domtest::TestDocument;

std::string repeated(int n, std::string (*piece)(int))
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece(i);
    return out;
}

std::unique_ptr<TestDocument> parse(const std::string& markup)
{
    auto document = std::make_unique<TestDocument>();
    document->setDoctype(
        new XPDocumentType(document.get(), XPString(), XPString(), XPString(), XPString()));
    XPParser parser(document.get(), XPString());
    EXPECT_TRUE(parser.parse(markup.data(), static_cast<int32_t>(markup.size()), true));
    return document;
}

// The growth of the work of parsing what markup(n) makes.
template <typename Markup>
double parseRatio(Markup markup, int n)
{
    return growthcheck::allocationGrowth(
        [&](int size) {
            const std::string text = markup(size);
            parse(text);
        },
        n).worst();
}

TEST(XPLargeInput, ParsingManyAttributesOrDeclarationsOnOneElementIsLinear)
{
    EXPECT_LT(parseRatio([](int n) { return "<r" + repeated(n, [](int i) { return " a" + std::to_string(i) + "='v'"; }) + "/>"; },
                         6000),
              growthcheck::kLinearLimit);
    EXPECT_LT(parseRatio([](int n) {
                  return "<r" + repeated(n, [](int i) { return " xmlns:p" + std::to_string(i) + "='urn:" + std::to_string(i) + "'"; })
                         + "/>";
              },
                         4000),
              growthcheck::kLinearLimit);
}

TEST(XPLargeInput, ParsingManyNestedPrefixesOrEntitiesIsLinear)
{
    EXPECT_LT(parseRatio([](int n) {
                  std::string open;
                  std::string close;
                  for (int i = 0; i < n; ++i) {
                      const std::string p = "p" + std::to_string(i);
                      open += "<" + p + ":e xmlns:" + p + "='urn:" + std::to_string(i) + "' a='1'><u/>";
                      close = "</" + p + ":e>" + close;
                  }
                  return open + close;
              },
                         3000),
              growthcheck::kLinearLimit);
    EXPECT_LT(parseRatio([](int n) {
                  return "<!DOCTYPE r [" + repeated(n, [](int i) { return "<!ENTITY e" + std::to_string(i) + " 'v'>"; })
                         + "]><r>&e0;</r>";
              },
                         6000),
              growthcheck::kLinearLimit);
}

// A token that spans many input blocks is not scanned again from its start
// for every block.
TEST(XPLargeInput, OneLongTokenFedInBlocksIsLinear)
{
    const auto blockRatio = [](const char* open, const char* close, int n) {
        return growthcheck::allocationGrowth(
            [&](int size) {
                const std::string text = std::string("<r>") + open + std::string(static_cast<size_t>(size), 'x')
                    + close + "</r>";
                TestDocument document;
                XPParser parser(&document, XPString());
                const size_t block = 64 * 1024;
                for (size_t at = 0; at < text.size(); at += block) {
                    const size_t count = std::min(block, text.size() - at);
                    ASSERT_TRUE(parser.parse(text.data() + at, static_cast<int32_t>(count),
                                             at + count == text.size()));
                }
            },
            n).worst();
    };
    EXPECT_LT(blockRatio("<p d='", "'/>", 2 << 20), growthcheck::kLinearLimit);
    EXPECT_LT(blockRatio("<!--", "-->", 2 << 20), growthcheck::kLinearLimit);
    EXPECT_LT(blockRatio("<?pi ", "?>", 2 << 20), growthcheck::kLinearLimit);
}

// A long comment or text fed in blocks costs the heap a few times its size
// while it is parsed (the tokenizer's buffer, its copy of a comment, the
// node) and once, in its node, after the end of the input.
TEST(XPLargeInput, ALongCommentOrTextIsKeptOnce)
{
    if (!heapuse::available())
        GTEST_SKIP() << "the heap is measured by the address sanitizer's allocator";
    const size_t size = 16 << 20;
    const std::pair<const char*, const char*> kinds[] = {{"<!--", "-->"}, {"<t>", "</t>"}};
    for (const auto& [open, close] : kinds) {
        const std::string text = std::string("<r>") + open + std::string(size, 'x') + close + "</r>";
        TestDocument document;
        auto parser = std::make_unique<XPParser>(&document, XPString());
        const heapuse::Use use = heapuse::measure([&] {
            const size_t block = 64 * 1024;
            for (size_t at = 0; at < text.size(); at += block) {
                const size_t count = std::min(block, text.size() - at);
                ASSERT_TRUE(parser->parse(text.data() + at, static_cast<int32_t>(count),
                                          at + count == text.size()));
            }
        });
        EXPECT_LT(use.kept, size + size / 2) << open;
        // The tokenizer has gone, but where the input ended still answers
        // and nothing more is taken.
        EXPECT_EQ(parser->getErrorCode(), 0);
        EXPECT_EQ(parser->getErrorLineNumber(), 1);
        EXPECT_FALSE(parser->parse("<x/>", 4, true));
        EXPECT_EQ(parser->getBuffer(8), nullptr);
        // The tokenizer's buffer and its copy of a comment each grow by
        // doubling, so each may ask for twice the comment's size.
        EXPECT_LT(use.peak, 6 * size) << open;
    }
}

// A token that never ends is refused as too large once holding it (the
// tokenizer's buffer, which doubles, and the bytes the feed keeps back)
// would pass the byte limit, not once its bytes have: it never holds
// more than the limit.
TEST(XPLargeInput, ATokenThatNeverEndsIsRefusedHoldingNoMoreThanTheLimit)
{
    if (!heapuse::available())
        GTEST_SKIP() << "the heap is measured by the address sanitizer's allocator";
    const size_t limit = 8 << 20;
    const std::pair<const char*, const char*> kinds[] = {{"<!--", "x"}, {"<p d='", "x"}, {"<?pi ", "x"}};
    for (const auto& [open, filler] : kinds) {
        TestDocument document;
        auto parser = std::make_unique<XPParser>(&document, XPString());
        parser->setLimits(limit, 0);
        const std::string block = std::string(64 * 1024, *filler);
        bool refused = false;
        const heapuse::Use use = heapuse::measure([&] {
            const std::string start = std::string("<r>") + open;
            ASSERT_TRUE(parser->parse(start.data(), static_cast<int32_t>(start.size()), false));
            for (size_t fed = 0; fed < 4 * limit && !refused; fed += block.size())
                refused = !parser->parse(block.data(), static_cast<int32_t>(block.size()), false);
        });
        EXPECT_TRUE(refused) << open;
        EXPECT_EQ(parser->getErrorCode(), kParserErrorDocumentTooLarge) << open;
        EXPECT_LT(use.peak, limit + (1 << 20)) << open;
    }
}

TEST(XPLargeInput, PrintingManySiblingsOrEscapesIsLinear)
{
    const auto printRatio = [](std::string (*piece)(int), int n) {
        return growthcheck::allocationGrowth(
            [&](int size) {
                auto document = parse("<r>" + repeated(size, piece) + "</r>");
                XPString out;
                document->printNode(out);
            },
            n).worst();
    };
    EXPECT_LT(printRatio([](int) { return std::string("<e/>"); }, 20000), growthcheck::kLinearLimit);
    EXPECT_LT(printRatio([](int) { return std::string("&amp;&lt;"); }, 50000), growthcheck::kLinearLimit);
}

} // namespace
