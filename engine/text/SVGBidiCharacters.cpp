// The per-character tables of the bidirectional algorithm: classes and
// mirrors. The classification is deliberately small (Latin-1 in full,
// Hebrew and Arabic by block): it decides only which way a run of text
// flows, and every script it does not know flows left to right.
#include "SVGBidi.h"

#include <array>

namespace {

struct ClassRange {
    unsigned int first;
    unsigned int last;
    int bidiClass;
};

// Latin-1, range by range in order. Controls, the tab, line and paragraph
// separators, the space and the soft hyphen are all plain neutrals (ON): a
// text element is laid out as one paragraph, so nothing here separates
// paragraphs or segments. "+" and "-" are terminators, "/" is the one
// European separator.
constexpr ClassRange kLatin1Ranges[] = {
    {0x00, 0x22, bidi_type_ON}, {0x23, 0x25, bidi_type_ET}, {0x26, 0x2A, bidi_type_ON},
    {0x2B, 0x2B, bidi_type_ET}, {0x2C, 0x2C, bidi_type_CS}, {0x2D, 0x2D, bidi_type_ET},
    {0x2E, 0x2E, bidi_type_CS}, {0x2F, 0x2F, bidi_type_ES}, {0x30, 0x39, bidi_type_EN},
    {0x3A, 0x3A, bidi_type_CS}, {0x3B, 0x40, bidi_type_ON}, {0x41, 0x5A, bidi_type_L},
    {0x5B, 0x60, bidi_type_ON}, {0x61, 0x7A, bidi_type_L},  {0x7B, 0x9F, bidi_type_ON},
    {0xA0, 0xA0, bidi_type_CS}, {0xA1, 0xA1, bidi_type_ON}, {0xA2, 0xA5, bidi_type_ET},
    {0xA6, 0xA9, bidi_type_ON}, {0xAA, 0xAA, bidi_type_L},  {0xAB, 0xAF, bidi_type_ON},
    {0xB0, 0xB1, bidi_type_ET}, {0xB2, 0xB3, bidi_type_EN}, {0xB4, 0xB4, bidi_type_ON},
    {0xB5, 0xB5, bidi_type_L},  {0xB6, 0xB8, bidi_type_ON}, {0xB9, 0xB9, bidi_type_EN},
    {0xBA, 0xBA, bidi_type_L},  {0xBB, 0xBF, bidi_type_ON}, {0xC0, 0xD6, bidi_type_L},
    {0xD7, 0xD7, bidi_type_ON}, {0xD8, 0xF6, bidi_type_L},  {0xF7, 0xF7, bidi_type_ON},
    {0xF8, 0xFF, bidi_type_L},
};

constexpr std::array<signed char, 256> makeLatin1Classes()
{
    std::array<signed char, 256> classes{};
    for (const ClassRange& range : kLatin1Ranges) {
        for (unsigned int c = range.first; c <= range.last; ++c)
            classes[c] = static_cast<signed char>(range.bidiClass);
    }
    return classes;
}

constexpr std::array<signed char, 256> kLatin1Classes = makeLatin1Classes();

bool inRange(unsigned int c, unsigned int first, unsigned int last)
{
    return c >= first && c <= last;
}

// Pairs that exchange with each other, each written once.
struct MirrorPair {
    unsigned int a;
    unsigned int b;
};

constexpr MirrorPair kMirrorPairs[] = {
    {'(', ')'},       {'<', '>'},       {'[', ']'},       {'{', '}'},
    {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2329, 0x232A},
};

} // namespace

int bidiTranslateUnicodeToBidiType(unsigned int codeUnit)
{
    if (codeUnit < kLatin1Classes.size())
        return kLatin1Classes[codeUnit];
    if (inRange(codeUnit, 0x0590, 0x05FF) || inRange(codeUnit, 0xFB1D, 0xFB4F))
        return bidi_type_R;
    if (inRange(codeUnit, 0x0660, 0x0669))
        return bidi_type_AN;
    if (inRange(codeUnit, 0x0600, 0x07BF) || inRange(codeUnit, 0xFB50, 0xFDFF) ||
        inRange(codeUnit, 0xFE70, 0xFEFF))
        return bidi_type_AL;
    return bidi_type_L;
}

unsigned int bidiGetMirroredChar(unsigned int codeUnit)
{
    for (const MirrorPair& pair : kMirrorPairs) {
        if (codeUnit == pair.a)
            return pair.b;
        if (codeUnit == pair.b)
            return pair.a;
    }
    // The CJK angle, corner and lenticular brackets come as neighbours,
    // opening at the even code unit.
    if (inRange(codeUnit, 0x3008, 0x3011) || inRange(codeUnit, 0x3014, 0x301B))
        return codeUnit ^ 1u;
    return 0;
}
