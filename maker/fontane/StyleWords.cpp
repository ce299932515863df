/*
 * Reads a style name such as "SemiBoldItalic" into a weight, width and slant. wordsOf() splits and
 * lower-cases the text, lookUp() matches against a fixed table, and readStyleWords() applies the
 * matches to a copy of the style. One unknown word, or no words at all, gives false and leaves the
 * caller's style alone. What no word mentions keeps its earlier value.
 */
#include "StyleWords.h"

#include <vector>

namespace fontane {

namespace {

bool isUpper(char c)
{
    // Plain ASCII whatever the locale; other bytes count as neither case and pass through
    // unchanged.
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Lower-cased words; a capital after a small letter begins a new word.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    char previous = ' ';
    for (char c : text) {
        // "BoldMT" gives "bold" and "mt": the M follows a small letter, but the T follows a
        // capital and starts nothing.
        if (isNameSeparator(c) || (isUpper(c) && isLower(previous))) {
            // Separators in a row, or at the start, add no empty words.
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        if (!isNameSeparator(c))
            word += isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
        // The character is remembered as written; lower-cased, the M of "MT" would make the T
        // begin a word.
        previous = c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The kind decides how value is read: for kSlant it is a FaceStyle::Slant stored as an int, and
// for kNeutral it is not used.
struct Word {
    const char* text;
    enum Kind { kWeight, kWidth, kSlant, kNeutral } kind;
    int value;
};

// Weights and widths as the OS/2 table numbers them.
const Word kWords[] = {
    {"thin", Word::kWeight, 100},       {"hairline", Word::kWeight, 100},   {"extralight", Word::kWeight, 200},
    {"ultralight", Word::kWeight, 200}, {"light", Word::kWeight, 300},      {"semilight", Word::kWeight, 350},
    {"regular", Word::kWeight, 400},    {"normal", Word::kWeight, 400},     {"book", Word::kWeight, 400},
    {"roman", Word::kWeight, 400},      {"plain", Word::kWeight, 400},      {"medium", Word::kWeight, 500},
    {"semibold", Word::kWeight, 600},   {"demibold", Word::kWeight, 600},   {"demi", Word::kWeight, 600},
    {"bold", Word::kWeight, 700},       {"extrabold", Word::kWeight, 800},  {"ultrabold", Word::kWeight, 800},
    {"heavy", Word::kWeight, 900},      {"black", Word::kWeight, 900},      {"extrablack", Word::kWeight, 900},
    {"ultracondensed", Word::kWidth, 1}, {"extracondensed", Word::kWidth, 2}, {"condensed", Word::kWidth, 3},
    {"narrow", Word::kWidth, 3},        {"compressed", Word::kWidth, 3},    {"semicondensed", Word::kWidth, 4},
    {"semiexpanded", Word::kWidth, 6},  {"expanded", Word::kWidth, 7},      {"extended", Word::kWidth, 7},
    {"wide", Word::kWidth, 7},          {"extraexpanded", Word::kWidth, 8}, {"ultraexpanded", Word::kWidth, 9},
    {"italic", Word::kSlant, FaceStyle::kItalic},   {"oblique", Word::kSlant, FaceStyle::kOblique},
    {"inclined", Word::kSlant, FaceStyle::kOblique}, {"slanted", Word::kSlant, FaceStyle::kOblique},
    // Vendor suffixes of PostScript names (Arial-BoldMT).
    {"mt", Word::kNeutral, 0},          {"ps", Word::kNeutral, 0},
};

const Word* lookUp(const std::string& word)
{
    for (const Word& known : kWords) {
        // The match is exact, so the word must already be lower-cased.
        if (word == known.text)
            return &known;
    }
    return nullptr;
}

bool isPrefix(const std::string& word)
{
    // Of these only "demi" is also in the table by itself.
    return word == "extra" || word == "ultra" || word == "semi" || word == "demi";
}

} // namespace

bool readStyleWords(const std::string& text, FaceStyle& style)
{
    const std::vector<std::string> words = wordsOf(text);
    if (words.empty())
        return false;
    // Working on a copy keeps an unknown later word from leaving the style half changed.
    FaceStyle read = style;
    for (size_t i = 0; i < words.size(); ++i) {
        // "Extra Bold" and "ExtraBold" are one word; "Demi" alone is one too.
        const Word* word = nullptr;
        // "Semi Condensed" is found as "semicondensed", width 4. For "Demi Italic" the joined word
        // is unknown, so "demi" is looked up alone as 600 and "italic" on the next turn. "Extra
        // Italic" fails, as "extra" alone is unknown.
        if (isPrefix(words[i]) && i + 1 < words.size())
            word = lookUp(words[i] + words[i + 1]);
        if (word)
            ++i;
        else
            word = lookUp(words[i]);
        if (!word)
            return false;
        switch (word->kind) {
        case Word::kWeight:
            // The last word of a kind wins: "Regular Bold" gives 700.
            read.weight = word->value;
            break;
        case Word::kWidth:
            read.width = word->value;
            break;
        case Word::kSlant:
            read.slant = static_cast<FaceStyle::Slant>(word->value);
            break;
        // Accepted without effect, so that such a suffix does not make the whole name unknown.
        case Word::kNeutral:
            break;
        }
    }
    style = read;
    return true;
}

} // namespace fontane
