// The bidirectional classes, levels and mirrors of the text layout.
#include "SVGBidi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Class arrays written one character per entry:
//   L R A(AL) N(AN) 9(EN) ,(CS) /(ES) %(ET) _(ON) b(BN) m(NSM) s(WS)
//   <(RLE) >(LRE) [(RLO) ](LRO) ^(PDF)
int classOfMnemonic(char c)
{
    switch (c) {
    case 'L': return bidi_type_L;
    case 'R': return bidi_type_R;
    case 'A': return bidi_type_AL;
    case 'N': return bidi_type_AN;
    case '9': return bidi_type_EN;
    case ',': return bidi_type_CS;
    case '/': return bidi_type_ES;
    case '%': return bidi_type_ET;
    case '_': return bidi_type_ON;
    case 'b': return bidi_type_BN;
    case 'm': return bidi_type_NSM;
    case 's': return bidi_type_WS;
    case '<': return bidi_code_RLE;
    case '>': return bidi_code_LRE;
    case '[': return bidi_code_RLO;
    case ']': return bidi_code_LRO;
    case '^': return bidi_code_PDF;
    // The failure is recorded but the run goes on with ON, so a mistyped letter in a table fails
    // its test and the other rows are still checked.
    default: ADD_FAILURE() << "no class for '" << c << "'"; return bidi_type_ON;
    }
}

// Resolved classes as L R N 9 b, anything else as '?'.
char mnemonicOfResolved(int bidiClass)
{
    switch (bidiClass) {
    case bidi_type_L: return 'L';
    case bidi_type_R: return 'R';
    case bidi_type_AN: return 'N';
    case bidi_type_EN: return '9';
    case bidi_type_BN: return 'b';
    // No expected string holds '?', so an ON, a separator or an explicit code left in the array
    // fails the comparison.
    default: return '?';
    }
}

// Character i of both strings describes entry i of the array, markers included, so the strings are
// as long as the input.
struct Resolution {
    std::string classes;
    std::string levels;  // one digit per entry
};

// Takes its own copy, because bidiApply rewrites the class array in place.
Resolution resolve(std::vector<int> classes)
{
    // -1 is no level, so an entry that bidiApply failed to write shows up as '?'.
    std::vector<int> levels(classes.size(), -1);
    bidiApply(classes.data(), levels.data(), static_cast<int>(classes.size()));
    Resolution result;
    for (size_t i = 0; i < classes.size(); ++i) {
        result.classes += mnemonicOfResolved(classes[i]);
        // A level of 10 or more also becomes '?', which is why the deep nestings below compare
        // numbers instead.
        result.levels += levels[i] >= 0 && levels[i] <= 9 ? static_cast<char>('0' + levels[i]) : '?';
    }
    return result;
}

Resolution resolveMnemonics(const std::string& mnemonics)
{
    std::vector<int> classes;
    for (char c : mnemonics)
        classes.push_back(classOfMnemonic(c));
    return resolve(classes);
}

// Classifies one UTF-16 unit at a time, so explicit codes cannot arise here: the classifier
// answers none of them, even for the embedding characters.
Resolution resolveText(const std::u16string& text)
{
    std::vector<int> classes;
    for (char16_t unit : text)
        classes.push_back(bidiTranslateUnicodeToBidiType(unit));
    return resolve(classes);
}

// The input uses the letters of classOfMnemonic, the expected classes those of mnemonicOfResolved;
// `what` names the row when it fails.
struct ResolutionCase {
    const char* what;
    const char* input;
    const char* classes;
    const char* levels;
};

// Takes small paragraphs through all the steps at once. In "<LL^" the first strong entry is L, so
// the paragraph is at 0; the RLE opens level 1, the implicit step lifts both L to 2, and the
// markers stay at 1: "1221".
TEST(BidiApply, ResolvesClassesAndLevels)
{
    // Some rows turn on one detail. In "R9,,9" the second comma ends the wait of the first, so
    // both become neutrals between numbers, which count as R: "12112". In "R9%,9" the comma looks
    // back at the original ET, not at the EN it became, and so joins nothing. In "L<9^" the RLE
    // marker acts as a strong R, so the 9 stays a number and rises from 1 to 2. In "L<^L" nothing
    // stands between the markers, so they fall back to the level 0 around them.
    const ResolutionCase cases[] = {
        // Paragraph level and implicit levels.
        {"Latin and digits alone", "LL_99", "LLLLL", "00000"},
        {"Hebrew alone", "RRR", "RRR", "111"},
        {"Hebrew then digits", "RR_999", "RRR999", "111222"},
        {"no strong entry", "_9,%", "LLLL", "0000"},
        {"Arabic then digits", "A99", "RNN", "122"},
        // Neutrals.
        {"space between Hebrew and Latin", "R_L", "RRL", "112"},
        {"space between Hebrew words", "R_R", "RRR", "111"},
        {"space between Latin words at level 1", "R_L_L", "RRLLL", "11222"},
        {"space between Latin and Hebrew at level 0", "L_R", "LLR", "001"},
        {"space before an Arabic number at level 0", "L_A_N", "LLRRN", "00112"},
        {"neutral at the start takes the paragraph's side", "_R", "RR", "11"},
        {"NSM and WS count as neutrals", "RmsL", "RRRL", "1112"},
        // Weak types.
        {"CS between European numbers", "R9,9", "R999", "1222"},
        {"two CS are neutrals", "R9,,9", "R9RR9", "12112"},
        {"ES between European numbers", "R9/9", "R999", "1222"},
        {"CS between Arabic numbers", "A9,9", "RNNN", "1222"},
        {"ES between Arabic numbers", "RN/N", "RNRN", "1212"},
        {"terminators before a number", "R%%9", "R999", "1222"},
        {"terminators after a number", "R9%", "R99", "122"},
        {"terminators apart from numbers", "R%_9", "RRR9", "1112"},
        {"a number after Latin is Latin", "L9%", "LLL", "000"},
        {"separators join numbers before terminators do", "R9%,9", "R99R9", "12212"},
        {"rules look through BN", "R9b,b9", "R9b9b9", "121212"},
        // Explicit embeddings and overrides.
        {"RLE marker before Latin", "<LL^", "bLLb", "1221"},
        {"PDF ends the embedding", "<LL^L", "bLLbL", "12210"},
        {"lone PDF", "^", "b", "0"},
        {"PDF with nothing open", "L^L", "LbL", "000"},
        {"empty embedding", "L<^L", "LbbL", "0000"},
        {"nested embeddings", "L<L>L^L^L", "LbLbLbLbL", "012222210"},
        {"digits in an embedding see its start, not the Latin before",
         "L<9^", "Lb9b", "0121"},
        {"neutrals beside an embedding", "L<_R^_L", "LbRRbLL", "0111100"},
        {"RLO overrides to R", "[LL^", "bRRb", "1111"},
        {"LRO overrides to L", "R]RR^", "RbLLb", "12222"},
        {"override keeps BN", "[LbL^", "bRbRb", "11111"},
    };
    for (const ResolutionCase& c : cases) {
        const Resolution resolved = resolveMnemonics(c.input);
        // The left side is a std::string, so this compares text, not pointers. EXPECT lets the
        // remaining rows run after a failure.
        EXPECT_EQ(resolved.classes, c.classes) << c.what;
        EXPECT_EQ(resolved.levels, c.levels) << c.what;
    }
}

// Joins the classifier to the resolver and checks levels alone.
TEST(BidiApply, ResolvesClassifiedText)
{
    // In the first row the space stands between Hebrew and a number, which counts as R, so it
    // stays at 1 with the four letters and the digits go to 2. In the last row U+202E is
    // classified as L, so it overrides nothing and the whole text stays at 0.
    const struct {
        const char* what;
        std::u16string text;
        const char* levels;
    } cases[] = {
        {"Hebrew then 123", u"\u05E9\u05DC\u05D5\u05DD 123", "11111222"},
        {"Arabic then European digits", u"\u0645\u0631 45", "11122"},
        {"Arabic-Indic digits", u"\u0645 \u0661\u0662", "1122"},
        {"space between Hebrew and Latin", u"\u05D0 ab", "1122"},
        {"space between Latin words after Hebrew", u"\u05D0 ab cd", "1122222"},
        {"Latin with an RLO character in it", u"ab\u202Ecd", "00000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveText(c.text).levels, c.levels) << c.what;
}

TEST(BidiApply, EmptyOrMissingArraysChangeNothing)
{
    // Both values would change if any step ran: an RLE becomes BN, and -7 is never a level.
    int classes[] = {bidi_code_RLE};
    int levels[] = {-7};
    bidiApply(classes, levels, 0);
    bidiApply(classes, levels, -3);
    // The count is 1 here, so that the null checks alone must stop the call.
    bidiApply(nullptr, levels, 1);
    bidiApply(classes, nullptr, 1);
    EXPECT_EQ(classes[0], bidi_code_RLE);
    EXPECT_EQ(levels[0], -7);
}

// -5 and 99 lie outside the range of the explicit codes and become ON. Between R and L they take
// the direction of their own level 1, hence R, while the L rises to 2.
TEST(BidiApply, UnknownClassValuesCountAsNeutrals)
{
    std::vector<int> classes = {bidi_type_R, -5, 99, bidi_type_L};
    const Resolution resolved = resolve(classes);
    EXPECT_EQ(resolved.classes, "RRRL");
    EXPECT_EQ(resolved.levels, "1112");
}

// Levels of deep nestings go past one digit; these cases check them by
// index.
struct Nesting {
    // Holds the input until apply, and the resolved classes after it.
    std::vector<int> classes;
    std::vector<int> levels;

    void add(int bidiClass, int times = 1)
    {
        classes.insert(classes.end(), times, bidiClass);
    }
    // Appends an L as a probe and answers its index, which stays valid because entries are only
    // ever appended. After apply, an L shows an even embedding level as it is and an odd one plus
    // 1: 60 reads as 60, but 61 reads as 62.
    int markL()
    {
        add(bidi_type_L);
        return static_cast<int>(classes.size()) - 1;
    }
    // Call it once, after the last add: a second run would find BN where the explicit codes stood
    // and lose the embeddings.
    void apply()
    {
        levels.assign(classes.size(), -1);
        bidiApply(classes.data(), levels.data(), static_cast<int>(classes.size()));
    }
    // Starts from 0, so an empty array, or one still filled with -1, answers 0.
    int maxLevel() const
    {
        int highest = 0;
        for (int level : levels)
            highest = std::max(highest, level);
        return highest;
    }
};

// Checks that ignored codes are counted: without the count, the first PDFs would close embeddings
// that really opened. The embeddings still open at the end need no PDF.
TEST(BidiApply, EmbeddingsPastLevel61AreIgnoredAndTheirPDFsKeepTheOuterOne)
{
    // Alternating RLE and LRE climb one level each: 61 open, 139 ignored.
    Nesting alternating;
    // Even i gives RLE and odd i LRE, so code i asks for level i + 1. The code at i = 60 opens 61;
    // the next asks for 62 and is ignored.
    for (int i = 0; i < 200; ++i)
        alternating.add(i % 2 ? bidi_code_LRE : bidi_code_RLE);
    const int deepest = alternating.markL();
    // Exactly as many PDFs as ignored codes: they bring the count to zero and close nothing, so
    // the next L is still at 61.
    alternating.add(bidi_code_PDF, 139);
    const int afterIgnored = alternating.markL();
    // With the count at zero this PDF closes level 61, leaving 60, where an L keeps its level.
    alternating.add(bidi_code_PDF);
    const int afterOne = alternating.markL();
    alternating.apply();
    EXPECT_EQ(alternating.levels[deepest], 62);  // L at 61
    EXPECT_EQ(alternating.levels[afterIgnored], 62);
    EXPECT_EQ(alternating.levels[afterOne], 60);
    EXPECT_EQ(alternating.maxLevel(), 62);
    // Markers take no part in the implicit step, so they stay within 61. The first 199 are each
    // followed by another BN and take the paragraph's level 0; the last one, right before the L,
    // takes 61.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(alternating.classes[i], bidi_type_BN);
        EXPECT_LE(alternating.levels[i], 61);
    }

    // RLEs alone open 1, 3, ... 61: 31 open, 169 ignored.
    Nesting rightToLeft;
    // From an odd level the next odd one is two higher, so the limit is reached after 31 codes
    // instead of 61.
    rightToLeft.add(bidi_code_RLE, 200);
    const int inside = rightToLeft.markL();
    rightToLeft.add(bidi_code_PDF, 169);
    const int stillInside = rightToLeft.markL();
    // Closes 61 and returns to 59, not 60; the L there is lifted to 60, the same number as in the
    // alternating nesting but for another reason.
    rightToLeft.add(bidi_code_PDF);
    const int outside = rightToLeft.markL();
    rightToLeft.apply();
    EXPECT_EQ(rightToLeft.levels[inside], 62);
    EXPECT_EQ(rightToLeft.levels[stillInside], 62);
    EXPECT_EQ(rightToLeft.levels[outside], 60);  // L at 59
}

// Shows why the ignored codes are counted per embedding. With one count for the whole text, the
// first PDF would be spent on the ignored LRE, and the L after it would still read 62 instead of
// 60.
TEST(BidiApply, APDFEndsTheEmbeddingItMatches)
{
    // At level 60 an LRE is ignored and an RLE still opens 61: the first
    // PDF closes that RLE, the second takes up the ignored LRE.
    Nesting nesting;
    // Thirty of these open levels 2, 4, ... 60; the last would need 62 and is ignored inside level
    // 60.
    nesting.add(bidi_code_LRE, 31);
    nesting.add(bidi_code_RLE);
    const int atTop = nesting.markL();
    nesting.add(bidi_code_PDF);
    const int afterRLE = nesting.markL();
    nesting.add(bidi_code_PDF);
    const int afterIgnored = nesting.markL();
    // The ignored LRE is used up by now, so this PDF closes level 60 and returns to 58.
    nesting.add(bidi_code_PDF);
    const int outside = nesting.markL();
    nesting.apply();
    EXPECT_EQ(nesting.levels[atTop], 62);
    EXPECT_EQ(nesting.levels[afterRLE], 60);
    EXPECT_EQ(nesting.levels[afterIgnored], 60);
    EXPECT_EQ(nesting.levels[outside], 58);
}

// Checks properties that hold for whatever input, not exact results: the level bounds, the set of
// resolved classes, and BN for the explicit codes.
TEST(BidiApply, RandomClassesResolveToBoundedLevelsAndKnownClasses)
{
    // The fixed seed gives the same arrays on each run, so a failing index can be reproduced.
    std::mt19937 generator(46);
    for (bool markerHeavy : {false, true}) {
        std::vector<int> input(10000);
        for (int& bidiClass : input) {
            // The generator's result type may be wider than 32 bits, though its values are not. In
            // the marker-heavy round three draws of four become codes: draw / 4 % 5 is 0 to 4,
            // hence 14 to 18. Otherwise draw % 24 - 2 gives -2 to 21, of which -2, -1, 19, 20 and
            // 21 are no class.
            const uint32_t draw = static_cast<uint32_t>(generator());
            // Markers in bulk reach the deepest level; the rest covers every
            // class and a few values that are none.
            bidiClass = markerHeavy && draw % 4 != 0 ? bidi_code_RLO + static_cast<int>(draw / 4 % 5)
                                                     : static_cast<int>(draw % 24) - 2;
        }
        // Works on a copy, since the loop below needs the original input to tell which entries
        // were explicit codes.
        std::vector<int> classes = input;
        std::vector<int> levels(input.size(), -1);
        bidiApply(classes.data(), levels.data(), static_cast<int>(classes.size()));
        for (size_t i = 0; i < classes.size(); ++i) {
            // ASSERT ends the test at the first bad entry, rather than reporting up to 10000 of
            // them.
            ASSERT_GE(levels[i], 0) << i;
            ASSERT_LE(levels[i], bidi_max_level) << i;
            const int c = classes[i];
            // AL, the separators, the terminators and ON are all working classes that some step
            // must have replaced.
            ASSERT_TRUE(c == bidi_type_L || c == bidi_type_R || c == bidi_type_AN ||
                        c == bidi_type_EN || c == bidi_type_BN)
                << i << ": " << c;
            // Also covers the markers that served as strong boundaries: the implicit step must
            // turn them back into BN. The reverse is not checked, because a BN in the input ends
            // as BN too.
            if (input[i] >= bidi_code_RLO && input[i] <= bidi_code_PDF) {
                ASSERT_EQ(c, bidi_type_BN) << i;
            }
        }
    }
}

TEST(BidiClasses, CodeUnitsTakeTheirTableClass)
{
    // The rows together cover 0 to 0xFFFF without a gap. The Arabic block is split around 0x0660
    // to 0x0669, so the test fails if the classifier asks for the whole block before those digits.
    const struct {
        unsigned int first;
        unsigned int last;
        int bidiClass;
    } ranges[] = {
        {0x0000, 0x0022, bidi_type_ON}, {0x0023, 0x0025, bidi_type_ET}, {0x0026, 0x002A, bidi_type_ON},
        {0x002B, 0x002B, bidi_type_ET}, {0x002C, 0x002C, bidi_type_CS}, {0x002D, 0x002D, bidi_type_ET},
        {0x002E, 0x002E, bidi_type_CS}, {0x002F, 0x002F, bidi_type_ES}, {0x0030, 0x0039, bidi_type_EN},
        {0x003A, 0x003A, bidi_type_CS}, {0x003B, 0x0040, bidi_type_ON}, {0x0041, 0x005A, bidi_type_L},
        {0x005B, 0x0060, bidi_type_ON}, {0x0061, 0x007A, bidi_type_L},  {0x007B, 0x009F, bidi_type_ON},
        {0x00A0, 0x00A0, bidi_type_CS}, {0x00A1, 0x00A1, bidi_type_ON}, {0x00A2, 0x00A5, bidi_type_ET},
        {0x00A6, 0x00A9, bidi_type_ON}, {0x00AA, 0x00AA, bidi_type_L},  {0x00AB, 0x00AF, bidi_type_ON},
        {0x00B0, 0x00B1, bidi_type_ET}, {0x00B2, 0x00B3, bidi_type_EN}, {0x00B4, 0x00B4, bidi_type_ON},
        {0x00B5, 0x00B5, bidi_type_L},  {0x00B6, 0x00B8, bidi_type_ON}, {0x00B9, 0x00B9, bidi_type_EN},
        {0x00BA, 0x00BA, bidi_type_L},  {0x00BB, 0x00BF, bidi_type_ON}, {0x00C0, 0x00D6, bidi_type_L},
        {0x00D7, 0x00D7, bidi_type_ON}, {0x00D8, 0x00F6, bidi_type_L},  {0x00F7, 0x00F7, bidi_type_ON},
        {0x00F8, 0x00FF, bidi_type_L},
        // Hebrew, Arabic and their presentation forms.
        {0x0590, 0x05FF, bidi_type_R},  {0xFB1D, 0xFB4F, bidi_type_R},  {0x0600, 0x065F, bidi_type_AL},
        {0x0660, 0x0669, bidi_type_AN}, {0x066A, 0x07BF, bidi_type_AL}, {0xFB50, 0xFDFF, bidi_type_AL},
        {0xFE70, 0xFEFF, bidi_type_AL},
        // Everything else is L: combining marks, the embedding characters
        // and marks, other scripts' digits, surrogates.
        {0x0100, 0x058F, bidi_type_L},  {0x07C0, 0xFB1C, bidi_type_L},  {0xFE00, 0xFE6F, bidi_type_L},
        {0xFF00, 0xFFFF, bidi_type_L},
    };
    for (const auto& range : ranges) {
        // The counter is wider than 16 bits, so the row that ends at 0xFFFF can finish instead of
        // wrapping to 0.
        for (unsigned int c = range.first; c <= range.last; ++c)
            ASSERT_EQ(bidiTranslateUnicodeToBidiType(c), range.bidiClass) << std::hex << c;
    }
    // Names single values that might be expected to differ, such as the embedding characters, a
    // combining mark and a surrogate. 0x10000 is past one code unit and still gets L.
    for (unsigned int c : {0x202Au, 0x202Eu, 0x200Eu, 0x200Fu, 0x0300u, 0xD800u, 0x10000u})
        EXPECT_EQ(bidiTranslateUnicodeToBidiType(c), bidi_type_L) << std::hex << c;
}

TEST(BidiMirrors, PairsExchangeAndOthersHaveNone)
{
    // The pairs from 0x3008 on are not in the mirror table but come from flipping the lowest bit,
    // as 0x3008 to 0x3009. They include both ends of each computed range: 0x3008, 0x3011, 0x3014
    // and 0x301B.
    const std::pair<unsigned int, unsigned int> pairs[] = {
        {'(', ')'},       {'<', '>'},       {'[', ']'},       {'{', '}'},       {0x2045, 0x2046},
        {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2329, 0x232A}, {0x3008, 0x3009}, {0x300A, 0x300B},
        {0x3010, 0x3011}, {0x3014, 0x3015}, {0x301A, 0x301B},
    };
    for (const auto& pair : pairs) {
        // Checked both ways, because the table writes a pair once and must answer from either
        // side.
        EXPECT_EQ(bidiGetMirroredChar(pair.first), pair.second) << std::hex << pair.first;
        EXPECT_EQ(bidiGetMirroredChar(pair.second), pair.first) << std::hex << pair.second;
    }
    // 0x3007, 0x3012, 0x3013 and 0x301C lie just outside the computed ranges, where a bound off by
    // one would show. The quotation marks 0xAB and 0xBB have no mirror here, and 0 itself gives
    // the same 0 that means none.
    for (unsigned int c : {0x00ABu, 0x00BBu, 0x3007u, 0x3012u, 0x3013u, 0x301Cu, 0x61u, 0u})
        EXPECT_EQ(bidiGetMirroredChar(c), 0u) << std::hex << c;
}

} // namespace
