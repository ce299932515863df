// The values a font answers by key (WynGetVal): names as text, numbers as
// 32-bit integers, lengths per em in 16.16 with y pointing down, and
// tables of pointers that the font owns.
#ifndef FONTANE_FONT_VALUES_H
#define FONTANE_FONT_VALUES_H

#include "Font.h"

#include <string>
#include <vector>

namespace fontane {

struct FontValue {
    bool isText = false;
    // Text without its terminator, or the value's bytes.
    std::string text;
    std::vector<unsigned char> bytes;

    // The bytes the whole value takes, a text's terminator included.
    size_t length() const { return isText ? text.size() + 1 : bytes.size(); }
    // Writes the value into a buffer of size bytes and answers the bytes
    // written: text is cut to the buffer and terminated; any other value
    // is written whole or not at all (0).
    size_t writeTo(void* buffer, size_t size) const;
};

// False when the font has no value under the key.
bool readFontValue(Font& font, const char* key, FontValue& value);

} // namespace fontane

#endif // FONTANE_FONT_VALUES_H
