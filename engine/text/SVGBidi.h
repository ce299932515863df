// The bidirectional algorithm of the text layout: the class of a character,
// the embedding levels of a text element's characters and markers, and the
// mirrored form of a character shown at a right-to-left level.
//
// The resolution follows the Unicode Bidirectional Algorithm as it was
// before isolates and bracket pairs: explicit embeddings and overrides, weak
// and neutral types, implicit levels. The layout engine reorders by the
// levels and mirrors characters itself. Nothing here allocates or keeps
// state; the caller owns both arrays.
#ifndef SVG_BIDI_H
#define SVG_BIDI_H

// Bidirectional classes, with the standard's names.
constexpr int bidi_type_ON = 0;
constexpr int bidi_type_L = 1;
constexpr int bidi_type_R = 2;
constexpr int bidi_type_AN = 3;
constexpr int bidi_type_EN = 4;
constexpr int bidi_type_AL = 5;
constexpr int bidi_type_NSM = 6;
constexpr int bidi_type_CS = 7;
constexpr int bidi_type_ES = 8;
constexpr int bidi_type_ET = 9;
constexpr int bidi_type_BN = 10;
constexpr int bidi_type_S = 11;
constexpr int bidi_type_WS = 12;
constexpr int bidi_type_B = 13;

// The explicit codes. The classifier never answers them: the layout engine
// puts them into the class array for the embedding and override markers
// that the unicode-bidi and direction properties open and close.
constexpr int bidi_code_RLO = 14;
constexpr int bidi_code_RLE = 15;
constexpr int bidi_code_LRO = 16;
constexpr int bidi_code_LRE = 17;
constexpr int bidi_code_PDF = 18;

// The deepest level an embedding may open. The implicit step adds at most
// 2 to an even level and 1 to an odd one, so no level passes 62.
constexpr int bidi_max_explicit_level = 61;
constexpr int bidi_max_level = 62;

// The class of one UTF-16 code unit: ON, L, R, AN, EN, AL, CS, ES or ET.
// Outside Latin-1 only Hebrew, Arabic and their presentation forms are told
// apart; everything else, including the embedding characters themselves,
// counts as L.
int bidiTranslateUnicodeToBidiType(unsigned int codeUnit);

// Resolves count entries as one paragraph whose level comes from the first
// strong entry. classes holds the entries' classes and is rewritten with
// the resolved ones (L, R, AN, EN, or BN for explicit codes and BN
// entries); levels receives every entry's level (0 to 62). Classes the
// resolution does not expect (NSM, S, WS, B, unknown values) count as ON.
void bidiApply(int* classes, int* levels, int count);

// The mirror of a code unit, or 0 when it has none.
unsigned int bidiGetMirroredChar(unsigned int codeUnit);

#endif // SVG_BIDI_H
