// The process-wide table of the 147 colour keywords, each mapped to its
// value 0xAARRGGBB stored as the table's pointer value. Every entry has
// alpha FF, so no entry is 0 and 0 means "not a keyword".
#ifndef COLOR_DICTIONARY_H
#define COLOR_DICTIONARY_H

#include "SVGRGBAQuad.h"

class SVGHashtable;

class ColorDictionary {
public:
    static const int kKeywordCount = 147;

    ColorDictionary() = default;
    ~ColorDictionary() { release(); }
    ColorDictionary(const ColorDictionary&) = delete;
    ColorDictionary& operator=(const ColorDictionary&) = delete;

    // Builds the table on first use.
    bool getColor(const XPString& keyword, SVGRGBAQuad* quad);
    void init();
    void release();

    // The keyword names in table order, for walking all of them.
    static const char* keywordAt(int index);

private:
    static SVGHashtable* m_standardColors;
};

#endif // COLOR_DICTIONARY_H
