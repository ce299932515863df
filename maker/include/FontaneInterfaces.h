/* The font engine libFontane: the functions it exports (it registers no
 * suite) and the records they pass. */
#ifndef FONTANE_INTERFACES_H
#define FONTANE_INTERFACES_H

#include "BrixInterfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WynFontDict WynFontDict;        /* a font */
typedef struct WynFontInst WynFontInst;        /* a font at one matrix and design vector */
typedef struct WynFontGroup WynFontGroup;      /* the fonts of one family */
typedef struct WynEncodingObj WynEncodingObj;  /* a character encoding */
typedef struct tagSearchParam tagSearchParam;
typedef struct tagWynOSFontAttrib tagWynOSFontAttrib;
typedef struct ZygFontServer ZygFontServer;    /* handed to the graphics manager in text records */

/* Baselines of WynTranslateBaseline; the engine asks from baseline 0. */
typedef int32_t WynBaseline;
enum { kWynBaselineRoman = 1, kWynBaselineTop = 2, kWynBaselineBottom = 3, kWynBaselineCenter = 4 };

/* Encodings of WynGetPreDefinedEncoding: UTF-16 in either byte order. The
 * engine asks for the one in the host's order. */
enum { kWynEncodingUTF16BigEndian = 8, kWynEncodingUTF16LittleEndian = 9 };
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
enum { kWynEncodingUTF16HostOrder = kWynEncodingUTF16BigEndian };
#else
enum { kWynEncodingUTF16HostOrder = kWynEncodingUTF16LittleEndian };
#endif

/* Status bytes of WynGetPSNameFromMenuName and WynGetGlyphIDs. */
enum { kWynStatusOK = 0, kWynStatusUnknown = 1, kWynStatusBufferTooSmall = 6 };

/* The glyph of a strike that stands for no glyph of its own: the second
 * unit of a surrogate pair, whose character the first unit's strike shows.
 * It measures nothing, draws nothing and kerns with nothing. */
enum { kWynNoGlyph = -1 };

/* One placed glyph; the glyph id is the third word. Positions are 16.16. */
typedef struct _t_WynStrike {
    int32_t x;
    int32_t y;
    int32_t glyphID;
    int32_t reserved;
} _t_WynStrike;

/* The engine's allocator for the font engine. Every block the engine
 * hands out is counted against a budget; over it, the engine asks the font
 * engine to purge first. */
typedef struct WynMemObj {
    void* (*alloc)(uint32_t size, void* clientData);
    void (*release)(void* block, void* clientData);
    void* clientData;
} WynMemObj;

/* A font's bytes for WynNewFont. The procedure's operations: 0 read up to
 * *size bytes from the current position into buffer (setting *size to the
 * count read), 2 set the position to start + *size, 3 set *size to the
 * length; others do nothing. */
enum { kWynStreamRead = 0, kWynStreamSeek = 2, kWynStreamLength = 3 };
typedef struct _t_WynStream _t_WynStream;
typedef int32_t (*WynStreamProcPtr)(_t_WynStream* stream, int32_t operation, void* buffer, int32_t* size);
struct _t_WynStream {
    WynStreamProcPtr proc;
    const unsigned char* start;
    const unsigned char* position;
    int32_t length;
};

/* The request policy of WynFindOrFauxFont: nine values, then six. */
typedef struct tagFontPolicy {
    const int32_t* values;
    int32_t fields[6];
} tagFontPolicy;

typedef struct tagWynFindOrFauxStatus {
    int32_t status;
    int32_t fauxed;  /* non-zero when the font is a substitute */
    int32_t reserved[2];
} tagWynFindOrFauxStatus;

#define FONTANE_INITIALIZE_SYMBOL "WynInitialize"

/* What the answers mean.
 *
 * Fonts. A font context is the catalogue of installed fonts: one group per
 * family under the key "familyname", and one for each well-known family
 * name (Arial, Times New Roman, ...) that the system binds firmly to an
 * installed family. Fonts of a context live as long as the context; a font
 * from WynNewFont until WynDeleteFont. An instance keeps its font alive.
 * WynFindOrFauxFont finds a font by its exact PostScript, full or family
 * name (a family answers its most regular font). A family's name, or the
 * PostScript or full name of one of its fonts, followed by style words
 * ("DejaVu Sans Bold Oblique", "DejaVuSans-BoldOblique", "Arial,Bold",
 * "Arial-BoldMT") asks for that style: the family's nearest font answers,
 * emboldened when bold is asked and it is lighter than semibold, slanted
 * when italic or oblique is asked and it is upright. Such a made-up font,
 * a font of another width or of a weight more than 100 from the one asked,
 * and a well-known name bound to another family are found with fauxed 1.
 * The request policy carries no style. It never substitutes a merely
 * similar family. WynGetPSNameFromMenuName answers the PostScript name of
 * the font WynFindOrFauxFont finds for the name (a fauxed font's is its
 * base's with the style added, "DejaVuSans-Oblique") with kWynStatusOK (and
 * *size its bytes with the terminator), kWynStatusBufferTooSmall with the
 * size needed, or kWynStatusUnknown.
 *
 * Font values (WynGetVal: the bytes written, 0 when the key is absent or
 * the buffer too short; text is cut to the buffer and always terminated).
 * Lengths are per em in 16.16 with y pointing down:
 *   "familyname", "fontname" (the PostScript name)   text
 *   "horizontalmetrics"  -ascender, -descender, line height
 *   "underlineposition"  -position, thickness
 *   "fontbbox"           x min, y min, x max, y max
 *   "numglyphs", "notdefglyphid" (0), "weightclass" (100 to 900),
 *   "angleclass" (0 upright, 1 italic, 2 oblique), "widthclass" (1 to 9),
 *   "technology" (0 CFF or Type 1 outlines, 1 TrueType, 2 other),
 *   "numdesignaxes"      int32_t
 *   "designaxes"         const char*, one per axis, the axes' names
 *   "designaxeslimits"   16.16 minimum and maximum per axis
 *   "defaultdesignvector" 16.16 per axis
 *                        (a "Weight" axis in CSS weights, a "Width" axis in
 *                        width classes times 100, 500 normal; design
 *                        vectors given to instances and outlines likewise)
 *   "charstringnames"    numglyphs + 1 pointers to the glyphs' names (the
 *                        last null), owned by the font
 * A fauxed font's glyphs, box, advances and outlines are its base's
 * emboldened or slanted; its weight class is then at least 700 and its
 * angle class 2.
 *
 * Instances are unhinted and measure at their 16.16 matrix (a, b, c, d): a
 * point (u, v) in ems with y up becomes (a*u - c*v, b*u - d*v), y down.
 * WynGet1GlyphMetrics gives the advance and the box (x min, y min, x max,
 * y max) so; WynGet1Kern the change of the advance (negative closes the
 * pair), answering 1 when the pair kerns. WynGet1GlyphID answers 1 when the
 * character has a glyph. WynGetGlyphIDs gives one strike per UTF-16 unit,
 * the glyph in its third word, and kWynStatusOK: a surrogate pair's
 * character is the first unit's glyph and the second unit's strike holds
 * kWynNoGlyph; a character the font lacks, or a surrogate outside a pair,
 * is glyph 0 ("notdefglyphid"). With verticalIds set, glyphs that have a
 * vertical form (the layout tables' 'vert' feature) are given in it.
 * WynTranslateBaseline answers 1 with the offset between two baselines in
 * ems, y up, times the matrix (along x when across is set, else along y).
 * An unhinted font engine need not export WynGetHintedGlyphLocations.
 */

/* Every exported function, its name also its symbol; 16.16 values are
 * 32-bit fixed point. */
#define FONTANE_EXPORTS(X)                                                                                   \
    X(WynInitialize, WynInitialize, int32_t,                                                                 \
      (BrixGetProcAddressPtr lookup, WynMemObj* memory, int32_t version, int32_t options))                   \
    X(WynTerminate, WynTerminate, void, (void))                                                              \
    X(WynBeginModalPurge, WynBeginModalPurge, void, (void))                                                  \
    X(WynPurgeNextBlock, WynPurgeNextBlock, uint8_t, (int32_t reserved))                                     \
    X(WynEndModalPurge, WynEndModalPurge, void, (void))                                                      \
    X(WynGetPreDefinedEncoding, WynGetPreDefinedEncoding, WynEncodingObj*, (int32_t which))                  \
    X(WynNewFont, WynNewFont, WynFontDict*, (void* context, _t_WynStream* stream, int32_t options))          \
    X(WynDeleteFont, WynDeleteFont, void, (void* context, WynFontDict* font))                                \
    X(WynCreateFontContext, WynCreateFontContext, void*, (void))                                             \
    X(WynDeleteFontContext, WynDeleteFontContext, void, (void* context))                                     \
    X(WynCreateFontInstance, WynCreateFontInstance, WynFontInst*,                                            \
      (WynFontDict* font, int32_t* matrix, int32_t* designVector, WynEncodingObj* encoding,                  \
       int32_t vertical))                                                                                    \
    X(WynDeleteFontInstance, WynDeleteFontInstance, void, (WynFontInst* instance))                           \
    X(WynGet1GlyphID, WynGet1GlyphID, int32_t,                                                               \
      (WynFontInst* instance, const char* character, int32_t length, int32_t* glyph))                        \
    X(WynGet1GlyphMetrics, WynGet1GlyphMetrics, int32_t,                                                     \
      (WynFontInst* instance, int32_t glyph, int32_t* advanceX, int32_t* advanceY,                           \
       int32_t* box, int32_t* reserved1, int32_t* reserved2))                                                \
    X(WynHasKerningTable, WynHasKerningTable, int32_t, (WynFontInst* instance))                              \
    X(WynGet1Kern, WynGet1Kern, int32_t,                                                                     \
      (WynFontInst* instance, int32_t* glyphPair, int32_t count, int32_t* x, int32_t* y))                    \
    X(WynGetNamedFontGroup, WynGetNamedFontGroup, WynFontGroup*,                                             \
      (void* context, const char* key, const char* name, int32_t* reserved))                                 \
    X(WynGetNumFontsInGroup, WynGetNumFontsInGroup, int32_t, (void* context, WynFontGroup* group))           \
    X(WynGetIndexedFont, WynGetIndexedFont, WynFontDict*,                                                    \
      (void* context, WynFontGroup* group, int32_t index))                                                   \
    X(WynGetValDataLength, WynGetValDataLength, int32_t, (WynFontDict* font, const char* key))               \
    X(WynGetVal, WynGetVal, int32_t, (WynFontDict* font, const char* key, void* buffer, uint32_t size))      \
    X(WynGetZygFontServer, WynGetZygFontServer, ZygFontServer*, (void))                                      \
    X(WynGetPSNameFromMenuName, WynGetPSNameFromMenuName, uint8_t,                                           \
      (void* context, const char* menuName, const int32_t* length, tagWynOSFontAttrib* attributes,           \
       char* buffer, int32_t* size, int32_t limit, int32_t script, int32_t options))                         \
    X(WynGetGlyphIDs, WynGetGlyphIDs, uint8_t,                                                               \
      (WynFontDict* font, const char* text, int32_t length, WynEncodingObj* encoding,                        \
       int32_t verticalIds, _t_WynStrike* strikes, int32_t* count))                                          \
    X(WynFindOrFauxFont, WynFindOrFauxFont, WynFontDict*,                                                    \
      (void* context, const char* name, tagFontPolicy* policy, tagSearchParam* search,                       \
       tagWynFindOrFauxStatus* status))                                                                      \
    X(WynTranslateBaseline, WynTranslateBaseline, int32_t,                                                   \
      (WynFontDict* font, _t_WynStrike* strikes, int32_t strikeCount, int32_t* outPoint,                     \
       int32_t outPointCount, int32_t* matrix, WynBaseline from, WynBaseline to, int32_t across))            \
    X(WynGetNumFontGroups, WynGetNumFontGroups, int32_t, (void* context, const char* key))                   \
    X(WynGetIndexedFontGroup, WynGetIndexedFontGroup, WynFontGroup*,                                         \
      (void* context, const char* key, int32_t index, char** name))                                          \
    X(WynGetHintedGlyphLocations, WynGetHintedGlyphLocations, int32_t,                                       \
      (WynFontDict* font, _t_WynStrike* strikes, int32_t count, int32_t* matrix,                             \
       int32_t* designVector, int32_t* reserved, int32_t options1, int32_t options2))
FONTANE_EXPORTS(MAKER_PROC_POINTER_TYPE)

#ifdef __cplusplus
}
#endif

#endif
