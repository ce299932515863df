// Mutated style sheets must parse without memory errors, leaks or crashes
// (the sanitizer build turns any of them into a failure).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "CSSParser.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "StyleSheet.h"

namespace {

// TenThousandMutatedSheets picks a seed with i % 3, so a seed added here is left out until that
// modulus grows with the array.
const char* const kSeedSheets[] = {
    "@charset \"utf-8\";\n@import url(base.css) screen, print;\n<!-- \n"
    "svg > g.layer rect[id|=\"r\"]:first-child, text:lang(en) { fill: #f00; stroke: rgb(0, 128, 255);"
    " stroke-width: -1.5e1px !important; font-family: 'Times New\\\n Roman', serif }\n-->",
    "@media screen { a:hover { fill: url(#grad) red } {stroke: currentColor} }\n"
    "@page :first { margin: 1in 2cm }\n@font-face { font-family: x; src: url( \"f.svg#x\" ) format(svg) }\n"
    "@color-profile { name: cmyk; src: url(p.icc); rendering-intent: perceptual }",
    "circle { fill: #fff icc-color(cmyk, 0.1, 0.2, 0.3, 0.4); clip: rect(1px, auto, 3px, 4px);"
    " content: counter(item) counters(sec, '.', roman) attr(title); unicode-range: U+0025-00FF, u+4??;"
    " marker: url(#m); opacity: 50%; stroke-dasharray: 5, 3 / 2; filter: blur(2) }\n"
    "/* comment */ #id.cls[x~=y] + * > line { }\n@unknown foo(bar) { baz { q: r } }",
};

std::string mutate(const std::string& seed, std::mt19937& random)
{
    std::string text = seed;
    // The remainder is 0 to 3, so a text gets one to four edits. The loop checks for an empty text
    // before each of them, because a cut can remove everything and random() % text.size() would
    // then divide by zero.
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        // A span may reach past the end of the text: erase and substr both stop at the end, so no
        // clamping is needed.
        const std::size_t span = 1 + random() % 24;
        switch (random() % 4) {
        case 0:  // cut
            text.erase(at, span);
            break;
        case 1:  // duplicate a piece somewhere else
            // The modulus is size + 1 because inserting at the very end is valid too.
            text.insert(random() % (text.size() + 1), text.substr(at, span));
            break;
        case 2:  // flip a byte
            // The new byte can be NUL, which is why the test passes the length along with the
            // text.
            text[at] = char(random() & 0xFF);
            break;
        default:  // insert a character the grammar cares about
            static const char kSyntax[] = "{}();:,!@'\"\\/*-+#.[]=~|>\n";
            // The - 1 keeps the array's terminating NUL out of the choice.
            text.insert(at, 1, kSyntax[random() % (sizeof kSyntax - 1)]);
            break;
        }
    }
    return text;
}

// Touches every text the results carry.
std::size_t readBack(const CSSStyleSheet* sheet)
{
    std::size_t total = 0;
    const CSSRuleList* rules = sheet->getCSSRules();
    for (unsigned long i = 0; i < rules->getLength(); ++i) {
        total += rules->item(i)->getCSSText().length();
        if (rules->item(i)->getType() == CSSRule::STYLE_RULE) {
            const CSSStyleRule* rule = static_cast<const CSSStyleRule*>(rules->item(i));
            total += rule->getSelectorText().length() + rule->getStyle()->getCSSText().length();
        }
    }
    return total;
}

} // namespace

TEST(CSSParserFuzz, TenThousandMutatedSheets)
{
    // The fixed seed makes every run produce the same texts, so a failing one can be reproduced.
    std::mt19937 random(20261214);
    int sheets = 0;
    std::size_t characters = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string text = mutate(kSeedSheets[i % 3], random);
        XPZString message;
        std::unique_ptr<CSSStyleSheet> sheet(CSSParser::parseString(
            text.data(), long(text.size()), message, nullptr, nullptr, XPString(""), XPString(""), nullptr));
        if (sheet) {
            ++sheets;
            characters += readBack(sheet.get());
        } else {
            // A failed parse always explains itself.
            EXPECT_NE(message.zstring().Length(), 0u) << text;
        }
        // Every tenth text also goes, cut to its first third, through the two entry points that
        // take a C string. The cut often falls inside a token or an open block, and a NUL in the
        // slice ends it early.
        if (i % 10 == 0) {
            const std::string slice = text.substr(0, text.size() / 3);
            std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(slice.c_str(), message));
            std::unique_ptr<CSSValue> value(CSSParser::parseCSSValue(slice.c_str()));
            if (value)
                characters += value->getCSSText().length();
        }
    }
    // The mutations are small: most sheets still come back.
    EXPECT_GT(sheets, 5000);
    // Together with the sheet count this keeps the test from passing on a parser that refuses its
    // input or returns empty objects.
    EXPECT_GT(characters, 0u);
}
