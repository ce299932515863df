// A length value: a number with its unit, or (unit 11) the number of a
// keyword of the attribute's keyword table kept in the value word.
#ifndef SVG_LENGTH_H
#define SVG_LENGTH_H

#include <cstdint>
#include <cstring>

typedef int16_t SVGLengthUnit;

enum : SVGLengthUnit {
    kSVGLengthUnknown = 0,
    kSVGLengthUserUnits = 1,
    kSVGLengthPercentage = 2,
    kSVGLengthEms = 3,
    kSVGLengthExs = 4,
    kSVGLengthPx = 5,
    kSVGLengthCm = 6,
    kSVGLengthMm = 7,
    kSVGLengthIn = 8,
    kSVGLengthPt = 9,
    kSVGLengthPc = 10,
    kSVGLengthKeyword = 11
};

struct SVGLength {
    float value = 0;
    SVGLengthUnit unit = kSVGLengthUserUnits;
    // 1 when the value is a container's default because nothing was given.
    uint8_t isDefault = 1;

    int32_t keyword() const
    {
        int32_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    void setKeyword(int32_t word)
    {
        unit = kSVGLengthKeyword;
        std::memcpy(&value, &word, sizeof word);
    }

    // Keyword values compare as raw words: their bits need not be a number.
    bool operator==(const SVGLength& other) const
    {
        if (unit != other.unit || isDefault != other.isDefault)
            return false;
        if (unit == kSVGLengthKeyword)
            return keyword() == other.keyword();
        return value == other.value;
    }
    bool operator!=(const SVGLength& other) const { return !(*this == other); }
};

#endif // SVG_LENGTH_H
