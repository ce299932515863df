// The glyphs of one font element as text looks them up: by the first
// character (code point) of their text (256 chains, later glyphs first, with the
// Arabic form and orientation of each), by name, and by kerning pair
// through per-glyph lists of the kern elements each may start or end.
#ifndef SVG_GLYPH_TABLE_H
#define SVG_GLYPH_TABLE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SVGElementImpl;
class SVGFontFaceElementImpl;
class SVGGenericGlyphElementImpl;

class SVGGlyphTable {
public:
    struct ChainEntry {
        uint32_t firstCharacter;
        int32_t index;
        int32_t arabicForm;
        // 1 when the glyph serves vertical text.
        int32_t orientationClass;
        // The glyph's whole text (UTF-16) when it has more than one
        // character (a ligature).
        std::u16string units;
    };
    static constexpr int kChainCount = 256;

    // Reads the font element's children.
    explicit SVGGlyphTable(const SVGElementImpl& font);
    SVGGlyphTable(const SVGGlyphTable&) = delete;
    SVGGlyphTable& operator=(const SVGGlyphTable&) = delete;
    ~SVGGlyphTable();

    // Entry 0 is the missing glyph (null without one).
    int32_t glyphCount() const { return int32_t(m_glyphs.size()); }
    SVGGenericGlyphElementImpl* glyph(int32_t index) const
    {
        return index >= 0 && index < glyphCount() ? m_glyphs[size_t(index)] : nullptr;
    }
    // The chain of a first character, in document order: walk it
    // backwards.
    const std::vector<ChainEntry>& chain(uint32_t character) const
    {
        return m_chains[character % kChainCount];
    }
    // The character that begins at units[at] (before end): a surrogate pair
    // is one character of two units, which `length` receives.
    static uint32_t characterAt(const char16_t* units, size_t at, size_t end, int& length);
    SVGFontFaceElementImpl* fontFace() const { return m_fontFace; }
    // The first glyph (index 0 upward) whose names include the name; -1.
    int32_t glyphByName(const std::string& name) const;
    // The k of the first kern element of the direction whose first list
    // matches the first glyph and second list the second; 0 without one.
    float kern(int32_t first, int32_t second, bool vertical) const;

private:
    void indexKerning(const std::vector<SVGElementImpl*>& kerns);

    std::vector<SVGGenericGlyphElementImpl*> m_glyphs;
    std::vector<ChainEntry> m_chains[kChainCount];
    std::map<std::string, std::vector<int32_t>> m_byName;
    std::map<std::u16string, std::vector<int32_t>> m_byText;
    // Per glyph and direction, the kern elements (by document order) it
    // may be first or second of, ascending.
    std::vector<std::vector<int32_t>> m_firstOf[2];
    std::vector<std::vector<int32_t>> m_secondOf[2];
    std::vector<float> m_kernValues;
    SVGFontFaceElementImpl* m_fontFace = nullptr;
};

#endif // SVG_GLYPH_TABLE_H
