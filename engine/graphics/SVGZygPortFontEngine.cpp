// The font engine's entries of the function table, called as they are.
#include "SVGZygPortStatics.h"

namespace {

// Calls a table entry, or answers the zero value of its return type when the entry is null: 0 for
// a number, null for a pointer, nothing for void. The return type is deduced from the entry, so
// one template serves them all. Arguments are copied, but a pointer still leads to the caller's
// variable, which the font engine can write. With a null entry nothing is written, so a caller
// must set its outputs beforehand or test the answer before reading them.
template <class Entry, class... Args>
auto callEntry(Entry entry, Args... args) -> decltype(entry(args...))
{
    using Result = decltype(entry(args...));
    if (!entry)
        return Result();
    return entry(args...);
}

// Refers to the live table instead of a copy, so a table registered later is used from the next
// call on.
const _SVGVelmarFunctionTable& entries()
{
    return SVGZygPortStatics::s_VelmarFunctionTable;
}

} // namespace

// The memory account's purge calls this even when it is too small to purge anything, and follows
// it with WynEndModalPurge on every path.
void SVGZygPortStatics::WynBeginModalPurge()
{
    callEntry(entries().WynBeginModalPurge);
}

// False ends the purge loop of the memory account. A null entry gives false too, so that loop
// cannot spin when there is no font engine to free blocks.
bool SVGZygPortStatics::WynPurgeNextBlock(int32_t reserved)
{
    return callEntry(entries().WynPurgeNextBlock, reserved) != 0;
}

void SVGZygPortStatics::WynEndModalPurge()
{
    callEntry(entries().WynEndModalPurge);
}

WynEncodingObj* SVGZygPortStatics::WynGetPreDefinedEncoding(int32_t which)
{
    return callEntry(entries().WynGetPreDefinedEncoding, which);
}

WynFontDict* SVGZygPortStatics::WynNewFont(void* context, _t_WynStream* stream, int32_t options)
{
    return callEntry(entries().WynNewFont, context, stream, options);
}

// With a null entry the font is not deleted, and the caller is not told.
void SVGZygPortStatics::WynDeleteFont(void* context, WynFontDict* font)
{
    callEntry(entries().WynDeleteFont, context, font);
}

// Null also when the entry is missing, so the answer needs a test before it is used as a context.
void* SVGZygPortStatics::WynCreateFontContext()
{
    return callEntry(entries().WynCreateFontContext);
}

// Has to be called while the font engine still runs. SVGBrixCleanup gives the registered holder
// its chance to do so before WynTerminate.
void SVGZygPortStatics::WynDeleteFontContext(void* context)
{
    callEntry(entries().WynDeleteFontContext, context);
}

WynFontInst* SVGZygPortStatics::WynCreateFontInstance(WynFontDict* font, int32_t* matrix, int32_t* designVector,
                                                      WynEncodingObj* encoding, int32_t vertical)
{
    return callEntry(entries().WynCreateFontInstance, font, matrix, designVector, encoding, vertical);
}

void SVGZygPortStatics::WynDeleteFontInstance(WynFontInst* instance)
{
    callEntry(entries().WynDeleteFontInstance, instance);
}

// The glyph comes back through the pointer and the return value is separate; a missing entry
// answers 0 and leaves the glyph as it was.
int32_t SVGZygPortStatics::WynGet1GlyphID(WynFontInst* instance, const char* character, int32_t length,
                                          int32_t* glyph)
{
    return callEntry(entries().WynGet1GlyphID, instance, character, length, glyph);
}

// The advances and the box keep the caller's old values when the entry is missing.
int32_t SVGZygPortStatics::WynGet1GlyphMetrics(WynFontInst* instance, int32_t glyph, int32_t* advanceX,
                                               int32_t* advanceY, int32_t* box, int32_t* reserved1,
                                               int32_t* reserved2)
{
    return callEntry(entries().WynGet1GlyphMetrics, instance, glyph, advanceX, advanceY, box, reserved1, reserved2);
}

// A missing entry looks the same as a 0 from the font engine itself.
int32_t SVGZygPortStatics::WynHasKerningTable(WynFontInst* instance)
{
    return callEntry(entries().WynHasKerningTable, instance);
}

int32_t SVGZygPortStatics::WynGet1Kern(WynFontInst* instance, int32_t* glyphPair, int32_t count, int32_t* x,
                                       int32_t* y)
{
    return callEntry(entries().WynGet1Kern, instance, glyphPair, count, x, y);
}

WynFontGroup* SVGZygPortStatics::WynGetNamedFontGroup(void* context, const char* key, const char* name,
                                                      int32_t* reserved)
{
    return callEntry(entries().WynGetNamedFontGroup, context, key, name, reserved);
}

// A missing entry counts as 0 fonts, so a loop over the indices below this number does not run.
int32_t SVGZygPortStatics::WynGetNumFontsInGroup(void* context, WynFontGroup* group)
{
    return callEntry(entries().WynGetNumFontsInGroup, context, group);
}

WynFontDict* SVGZygPortStatics::WynGetIndexedFont(void* context, WynFontGroup* group, int32_t index)
{
    return callEntry(entries().WynGetIndexedFont, context, group, index);
}

// A missing entry answers 0, which cannot be told from a length of 0.
int32_t SVGZygPortStatics::WynGetValDataLength(WynFontDict* font, const char* key)
{
    return callEntry(entries().WynGetValDataLength, font, key);
}

int32_t SVGZygPortStatics::WynGetVal(WynFontDict* font, const char* key, void* buffer, uint32_t size)
{
    return callEntry(entries().WynGetVal, font, key, buffer, size);
}

ZygFontServer* SVGZygPortStatics::WynGetZygFontServer()
{
    return callEntry(entries().WynGetZygFontServer);
}

// The length is pointed to as const, but size is not, so the font engine may change it. A caller
// that repeats the call should set size again.
uint8_t SVGZygPortStatics::WynGetPSNameFromMenuName(void* context, const char* menuName, const int32_t* length,
                                                    tagWynOSFontAttrib* attributes, char* buffer, int32_t* size,
                                                    int32_t limit, int32_t script, int32_t options)
{
    return callEntry(entries().WynGetPSNameFromMenuName, context, menuName, length, attributes, buffer, size, limit,
                     script, options);
}

uint8_t SVGZygPortStatics::WynGetGlyphIDs(WynFontDict* font, const char* text, int32_t length,
                                          WynEncodingObj* encoding, int32_t verticalIds, _t_WynStrike* strikes,
                                          int32_t* count)
{
    return callEntry(entries().WynGetGlyphIDs, font, text, length, encoding, verticalIds, strikes, count);
}

// A null font may come with a status nobody wrote, since a missing entry leaves it alone.
WynFontDict* SVGZygPortStatics::WynFindOrFauxFont(void* context, const char* name, tagFontPolicy* policy,
                                                  tagSearchParam* search, tagWynFindOrFauxStatus* status)
{
    return callEntry(entries().WynFindOrFauxFont, context, name, policy, search, status);
}

int32_t SVGZygPortStatics::WynTranslateBaseline(WynFontDict* font, _t_WynStrike* strikes, int32_t strikeCount,
                                                int32_t* outPoint, int32_t outPointCount, int32_t* matrix,
                                                WynBaseline from, WynBaseline to, int32_t across)
{
    return callEntry(entries().WynTranslateBaseline, font, strikes, strikeCount, outPoint, outPointCount, matrix,
                     from, to, across);
}

int32_t SVGZygPortStatics::WynGetNumFontGroups(void* context, const char* key)
{
    return callEntry(entries().WynGetNumFontGroups, context, key);
}

// The name pointer is written by the font engine, if at all; it stays as the caller set it when
// the entry is missing.
WynFontGroup* SVGZygPortStatics::WynGetIndexedFontGroup(void* context, const char* key, int32_t index,
                                                        char** name)
{
    return callEntry(entries().WynGetIndexedFontGroup, context, key, index, name);
}

int32_t SVGZygPortStatics::WynGetHintedGlyphLocations(WynFontDict* font, _t_WynStrike* strikes, int32_t count,
                                                      int32_t* matrix, int32_t* designVector, int32_t* reserved,
                                                      int32_t options1, int32_t options2)
{
    return callEntry(entries().WynGetHintedGlyphLocations, font, strikes, count, matrix, designVector, reserved,
                     options1, options2);
}

// Lets a caller tell a missing entry from a 0 that the font engine answered, which the result of
// WynGetHintedGlyphLocations alone does not show.
bool SVGZygPortStatics::isWynGetHintedGlyphLocationsAvailable()
{
    return entries().WynGetHintedGlyphLocations != nullptr;
}
