// What the document's font manager and the font objects ask of the font
// engine's catalogue of installed fonts: how well one face matches a
// request, which font groups a family name means (matched by its
// normalised words, from strict to loose), the generic families, the best
// face of a family for a request (naming the instance of a
// multiple-master font), the design-axis values such an instance name
// carries, and finding a font by its menu or PostScript name through the
// process-wide name cache. Apart from the request policy that FindFont
// fills on its first call, nothing here keeps state.
//
// Every engine call goes through the client layer's wrappers, which
// answer 0 when the font engine lacks the entry: then nothing is found.
#ifndef FONT_UTILS_H
#define FONT_UTILS_H

#include <cstdint>

#include "FontaneInterfaces.h"
#include "SVGFontProperties.h"
#include "XPString.h"

class SVGContext;

class FontUtils {
public:
    // The buffers of SplitFamilyName: the words' characters and the word
    // pointers.
    static constexpr int kSplitBufferSize = 256;
    static constexpr int kMaxSplitWords = 16;
    // Flags of IsStyleWord and SplitFamilyName.
    enum SplitFlags {
        // Drop the vendor words ahead of the family and the last word.
        kSplitDropVendorAndLastWord = 1,
        // Count "new" as a style word.
        kSplitNewIsStyleWord = 2
    };
    // The capacity FindFontByFamily and the generic families ask with.
    static constexpr int kMaxFontGroups = 20;

    // Lower is better, 0 an exact match; a difference in style (100 with
    // italic on either side, else 1) counts for more than the variant
    // (50), a step of weight (10 for every 100) or of stretch (4).
    static int MatchQuality(const SVGFontProperties& a, const SVGFontProperties& b);

    // Whether the lower-case word names a style rather than a family
    // (bold, italic, condensed, ...).
    static bool IsStyleWord(const char* word, int flags);

    // The words of a family name, lower-cased and without style words,
    // the vendor word (if first) moved behind the family's first word and
    // the words after the first sorted, so that differently spelt names of
    // one family compare equal word by word. buffer must hold
    // kSplitBufferSize bytes and words kMaxSplitWords pointers; a word may
    // point at a fixed text outside the buffer. Answers the number of
    // words.
    static int SplitFamilyName(const char* name, char* buffer, const char** words, int flags);

    // The engine's font groups whose names match the family, found in the
    // strictest of four passes that finds any. *count is the capacity of
    // groups on entry and the number found on return.
    static void GetFontGroups(void* fontContext, const char* family, WynFontGroup** groups, int* count);

    // The first group of the first name in the list that has one; index
    // receives that name's position (count when none has a group).
    static WynFontGroup* FindAvailableFontFamily(void* fontContext, const char* const* names, int count,
                                                 int& index);

    // The group standing for a generic family (serif, sans-serif, cursive,
    // fantasy, monospace, in any case), or null for any other name.
    static WynFontGroup* GetGenericFontGroup(void* fontContext, const XPString& family);

    // True with italic or oblique when the name says so; otherwise style
    // becomes defaultStyle and the answer is false.
    static bool GetStyleFromName(const char* name, SVGFontStyle& style, SVGFontStyle defaultStyle);

    // An OpenType weight class (100 to 900) as a weight code, clamped.
    static SVGFontWeight WeightFromWeightClass(int weightClass);

    // The face of the family that matches properties strictly better than
    // *quality. On success properties, *quality and *faceName (the
    // engine's font name, or the instance name of a multiple-master font)
    // describe the face taken; otherwise they are left alone and the
    // answer is null.
    static WynFontDict* FindFontByFamily(void* fontContext, const XPString& family, SVGFontProperties* properties,
                                         int* quality, XPString* faceName);

    // The engine's font of this menu, PostScript or instance name in the
    // context's font context, or null. A name the engine does not know is
    // remembered and not asked about again. status may be null.
    static WynFontDict* FindFont(SVGContext* context, const XPString& name, tagWynFindOrFauxStatus* status);

    // Past the run of digits at text (if any) and the non-digits after it:
    // the start of the next number, or the end of the text.
    static const char* SkipToNextNumber(const char* text);
    // The decimal value of the digits at text (no sign; 0 without a
    // digit), held at INT32_MAX.
    static int32_t ExtractNumber(const char* text);

    // Reads the design-axis values of an instance name such as
    // "FooMM_400_wt_500_wd" into values[0 .. count - 1]: the numbers after
    // the first, in order, each above 0 replacing its axis value (a number
    // at the very start of the name belongs to the name). Answers where
    // reading stopped. The second form stores 16.16 fixed-point values.
    static const char* SetDesignAxesFromName(const char* name, float* values, int32_t count);
    static const char* SetDesignAxesFromName(const char* name, int32_t* values, int32_t count);

    // Whether a downloaded OpenType file's only character map is an 8-bit
    // map in Unicode disguise (a font that cannot show text as written).
    static bool IsBogusCMAP(const char* data, unsigned long length);
};

#endif // FONT_UTILS_H
