// The style words that font names add to their family's name: "Bold",
// "SemiBold Italic", "BoldOblique", "Condensed", "BoldMT" and the like.
#ifndef FONTANE_STYLE_WORDS_H
#define FONTANE_STYLE_WORDS_H

#include <string>

namespace fontane {

// A face's style, or the style a name asks for: weight 100 to 900, width
// class 1 to 9 (5 normal), and whether it is italic or oblique.
struct FaceStyle {
    enum Slant { kUpright = 0, kItalic = 1, kOblique = 2 };
    int weight = 400;
    int width = 5;
    Slant slant = kUpright;
};

// What separates the words of font names.
inline bool isNameSeparator(char c)
{
    return c == ' ' || c == '-' || c == ',' || c == '_' || c == '\t';
}

// Reads style words, separated by blanks, hyphens, commas or underscores or
// run together in capitalised words. False when the text is empty or holds
// anything else; the style then stays as it was.
bool readStyleWords(const std::string& text, FaceStyle& style);

} // namespace fontane

#endif // FONTANE_STYLE_WORDS_H
