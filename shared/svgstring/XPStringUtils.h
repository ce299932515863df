// In-place editing helpers for XPString: trimming, line joining,
// whitespace coalescing, ASCII case, character and entity references and
// numbers.
#ifndef XP_STRING_UTILS_H
#define XP_STRING_UTILS_H

#include "XPString.h"

class XPDocument;

// How entity references reach the document model, which lives above this
// library: answers true and fills text with the replacement text of the
// named general entity (its first child's text data) when the document's
// type declares such an entity; false when there is no document type, no
// such entity, or it has no text.
typedef bool (*XPEntityTextProc)(const XPDocument* document, const XPString& name,
                                 XPString* text);

class XPStringUtils {
public:
    // Removes " \t\n\r\f" at the start and/or the end; a text made only of
    // these characters is left as it is.
    static void stripWhitespace(XPString& text, bool leading, bool trailing);
    // Removes space, tab, CR and LF at the start and/or the end; a text
    // made only of these becomes empty.
    static void stripBlanks(XPString& text, bool leading, bool trailing);
    // Removes every run of CR and LF, replacing it by one space when asked.
    static void convertCRLFToSpace(XPString& text, bool addSpace);
    // Drops CR and LF, then turns every run of " \t\f" into one space.
    static void coalesceWhitespace(XPString& text);
    static void tolower(XPString& text);
    static void toupper(XPString& text);
    // Whether the run of bytes is the lower-case ASCII word, its letters
    // written in either case (schemes, keywords).
    static bool matchesLowerCase(const char* text, unsigned long length, const char* word);
    // Whether the text starts so.
    static bool startsWithLowerCase(const XPString& text, const char* word);

    // Replaces character and entity references. With scan false the whole
    // text is the body of one reference. False on the first malformed
    // reference (the text is then partly expanded).
    static bool expandEntities(XPString& text, bool scan, bool useDocument,
                               const XPDocument* document);
    // Installed by the document model; until then named entities other
    // than the five predefined ones are removed.
    static void setEntityTextProc(XPEntityTextProc proc);

    // 0 to 15 for a hexadecimal digit of either case, -1 for any other byte.
    static int hexDigitValue(char c);
    // The byte a percent escape ("%" and two hexadecimal digits) at the
    // start of the run stands for; -1 when the run starts with none.
    static int percentEscapeValue(const char* text, unsigned long length);

    // The default for an empty text, else the number the text starts with
    // (0 when there is none), clamped to the float range.
    static float parseNumber(const XPString& text, float defaultValue);
    // A double narrowed to float without undefined behaviour: magnitudes
    // beyond the float range become the largest finite float of their
    // sign, so the value stays usable in arithmetic; NaN becomes 0.
    static float narrowToFloat(double number);
};

#endif // XP_STRING_UTILS_H
