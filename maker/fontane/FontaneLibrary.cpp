// The exported entry points of the font engine. Each checks its handles,
// turns them into libFontane's objects and never lets an exception out: a
// failure is the entry's null, zero or error answer.
#include "Baselines.h"
#include "Encodings.h"
#include "Fixed.h"
#include "FontCatalogue.h"
#include "FontInstance.h"
#include "FontStream.h"
#include "FontValues.h"
#include "GlyphOutlines.h"
#include "TextGlyphs.h"

#include <cstring>
#include <string>
#include <unordered_set>

// Keeps the entries visible to the dynamic linker even when the library is built with its symbols
// hidden by default.
#define FONTANE_EXPORT __attribute__((visibility("default")))
// Every export with the header's prototype, so that a definition that
// strays from it does not compile. Instances are unhinted, so there are no
// hinted glyph locations to give: that entry is declared, never defined,
// and callers find it missing.
#define FONTANE_DECLARE(Name, TypeName, Ret, Params) extern "C" FONTANE_EXPORT Ret Name Params;
FONTANE_EXPORTS(FONTANE_DECLARE)

using namespace fontane;

namespace {

// What the engine holds handles to, so that a handle is checked before it
// is used and everything still held goes when the font engine stops.
struct LiveObjects {
    // The sets own what they point to. An object that leaves its set must be deleted or released
    // by whoever takes it out.
    std::unordered_set<FontCatalogue*> catalogues;
    // Each font here stands for one reference, given back by WynDeleteFont or by deleteEverything.
    std::unordered_set<Font*> streamFonts;
    std::unordered_set<FontInstance*> instances;
};

// Built at the first call. deleteEverything empties the sets but leaves the object standing, so a
// later WynInitialize can fill them again.
LiveObjects& live()
{
    static LiveObjects objects;
    return objects;
}

template <class Set, class Object>
Object* known(Set& set, Object* object)
{
    // The address is only looked up and never read, so a handle that has left its set can be
    // tested without touching freed memory. Null answers null.
    return object && set.count(object) ? object : nullptr;
}

// Records an object before the engine is given it; one that cannot be
// recorded is disposed of and not given.
template <class Set, class Object, class Dispose>
Object* handOut(Set& set, Object* object, Dispose&& dispose)
{
    if (!object)
        return nullptr;
    try {
        // The insert allocates and may throw. Without the disposal the object would be held by
        // nobody; the rethrow then lets guarded turn the failure into the entry's answer.
        set.insert(object);
    } catch (...) {
        dispose(object);
        throw;
    }
    return object;
}

FontCatalogue* catalogueOf(void* context)
{
    return known(live().catalogues, static_cast<FontCatalogue*>(context));
}

FontInstance* instanceOf(WynFontInst* handle)
{
    return known(live().instances, reinterpret_cast<FontInstance*>(handle));
}

Font* fontOf(WynFontDict* handle)
{
    // Fonts also come from catalogues and are then in no live set, so the handle is only cast.
    // Entries test it for null before they use it, and WynDeleteFont looks it up among the stream
    // fonts.
    return reinterpret_cast<Font*>(handle);
}

WynFontDict* handleOf(Font* font)
{
    // Null stays null through the cast, so callers can pass on a font that was not found.
    return reinterpret_cast<WynFontDict*>(font);
}

// Runs an entry's work while the font engine runs, answering failure when
// it does not or the work throws.
template <class Result, class Work>
Result guarded(Result failure, Work&& work) noexcept
{
    // Tested before any work, since the objects' memory comes from the engine's allocator, which
    // exists only between WynInitialize and WynTerminate.
    if (!EngineMemory::installed())
        return failure;
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

template <class Work>
void guardedVoid(Work&& work) noexcept
{
    // guarded needs a value to return, so the work is wrapped to answer a 0 that is then dropped.
    guarded(0, [&] {
        work();
        return 0;
    });
}

bool isFamilyKey(const char* key)
{
    return key && std::strcmp(key, "familyname") == 0;
}

void deleteEverything()
{
    LiveObjects& objects = live();
    // Instances go first because their destructors still call into their fonts. Stream fonts and
    // catalogues follow, once no instance refers to their fonts.
    for (FontInstance* instance : objects.instances)
        delete instance;
    objects.instances.clear();
    for (Font* font : objects.streamFonts)
        font->release();
    objects.streamFonts.clear();
    for (FontCatalogue* catalogue : objects.catalogues)
        delete catalogue;
    objects.catalogues.clear();
}

} // namespace

int32_t WynInitialize(BrixGetProcAddressPtr lookup, WynMemObj* memory, int32_t version, int32_t options)
{
    // A second call while the engine runs succeeds but changes nothing: the first allocator stays
    // in use, because blocks already taken must go back to it.
    if (EngineMemory::installed())
        return 1;
    // Both functions are needed, one to take blocks and one to return them. Without them nothing
    // is installed, and guarded entries go on answering failure.
    if (!memory || !memory->alloc || !memory->release)
        return 0;
    EngineMemory::install(memory);
    return 1;
}

// Everything the engine still holds goes; its handles die with it.
void WynTerminate(void)
{
    // Must come before uninstall: guarded does nothing once the memory is gone, and the objects
    // give their blocks back to it.
    guardedVoid(deleteEverything);
    EngineMemory::uninstall();
}

// Nothing is prepared here or undone in WynEndModalPurge, as each WynPurgeNextBlock call stands
// alone.
void WynBeginModalPurge(void)
{
}

// Purges come from within the engine's allocator. While FreeType itself
// is allocating, its faces must stay as they are.
uint8_t WynPurgeNextBlock(int32_t reserved)
{
    // Drops at most one face a call: 1 says that one went, 0 that none could go now. The test for
    // FreeType comes first, so purgeOneFace is not even tried while FreeType allocates.
    return guarded<uint8_t>(0, [] { return !EngineMemory::insideFreeType() && Font::purgeOneFace() ? 1 : 0; });
}

void WynEndModalPurge(void)
{
}

WynEncodingObj* WynGetPreDefinedEncoding(int32_t which)
{
    // Not guarded, so it answers whether or not the engine has been initialised.
    return predefinedEncoding(which);
}

WynFontDict* WynNewFont(void* context, _t_WynStream* stream, int32_t options)
{
    return guarded<WynFontDict*>(nullptr, [&]() -> WynFontDict* {
        // The stream is read whole here, so the font does not need it after this call.
        Font* font = Font::fromBytes(readFontStream(stream));
        return handleOf(handOut(live().streamFonts, font, [](Font* unrecorded) { unrecorded->release(); }));
    });
}

// Only fonts made from streams are the caller's to delete; the fonts of a
// context go with the context.
void WynDeleteFont(void* context, WynFontDict* handle)
{
    guardedVoid([&] {
        Font* font = known(live().streamFonts, fontOf(handle));
        if (!font)
            return;
        // Taken out of the set before the release, so that deleteEverything cannot release it a
        // second time. Instances made from the font have retained it themselves and stay usable.
        live().streamFonts.erase(font);
        font->release();
    });
}

void* WynCreateFontContext(void)
{
    return guarded<void*>(nullptr, []() -> void* {
        return handOut(live().catalogues, FontCatalogue::create(),
                       [](FontCatalogue* unrecorded) { delete unrecorded; });
    });
}

void WynDeleteFontContext(void* context)
{
    guardedVoid([&] {
        FontCatalogue* catalogue = catalogueOf(context);
        if (!catalogue)
            return;
        // Leaves the set first, so the handle is already unknown while the catalogue is being torn
        // down.
        live().catalogues.erase(catalogue);
        delete catalogue;
    });
}

WynFontInst* WynCreateFontInstance(WynFontDict* font, int32_t* matrix, int32_t* designVector,
                                   WynEncodingObj* encoding, int32_t vertical)
{
    return guarded<WynFontInst*>(nullptr, [&]() -> WynFontInst* {
        if (!font)
            return nullptr;
        // The constructor copies the matrix and design values, so the caller's arrays are free
        // once this returns. The encoding is kept as a pointer and must outlive the instance.
        auto* instance = new FontInstance(*fontOf(font), matrix, designVector, encoding, vertical != 0);
        return reinterpret_cast<WynFontInst*>(
            handOut(live().instances, instance, [](FontInstance* unrecorded) { delete unrecorded; }));
    });
}

void WynDeleteFontInstance(WynFontInst* handle)
{
    guardedVoid([&] {
        FontInstance* instance = instanceOf(handle);
        if (!instance)
            return;
        live().instances.erase(instance);
        // Deleting the instance also gives up its hold on the font.
        delete instance;
    });
}

int32_t WynGet1GlyphID(WynFontInst* handle, const char* character, int32_t length, int32_t* glyph)
{
    return guarded<int32_t>(0, [&] {
        FontInstance* instance = instanceOf(handle);
        int32_t found = 0;
        const bool ok = instance && instance->glyphOf(character, length, found);
        // Written on failure as well, as glyph 0, so the caller does not keep an old value.
        if (glyph)
            *glyph = found;
        return ok ? 1 : 0;
    });
}

int32_t WynGet1GlyphMetrics(WynFontInst* handle, int32_t glyph, int32_t* advanceX, int32_t* advanceY,
                            int32_t* box, int32_t* reserved1, int32_t* reserved2)
{
    return guarded<int32_t>(0, [&] {
        FontInstance* instance = instanceOf(handle);
        int32_t x = 0, y = 0, bounds[4] = {};
        // Measured into locals first, so on failure the caller's outputs are left as they were.
        // Each output may be null when it is not wanted.
        if (!instance || !instance->glyphMetrics(glyph, x, y, bounds))
            return 0;
        if (advanceX)
            *advanceX = x;
        if (advanceY)
            *advanceY = y;
        if (box)
            std::memcpy(box, bounds, sizeof bounds);
        return 1;
    });
}

int32_t WynHasKerningTable(WynFontInst* handle)
{
    return guarded<int32_t>(0, [&] {
        FontInstance* instance = instanceOf(handle);
        return instance && instance->hasKerning() ? 1 : 0;
    });
}

int32_t WynGet1Kern(WynFontInst* handle, int32_t* glyphPair, int32_t count, int32_t* x, int32_t* y)
{
    return guarded<int32_t>(0, [&] {
        FontInstance* instance = instanceOf(handle);
        int32_t kernX = 0, kernY = 0;
        // Only the first two glyphs are read, so count must be at least 2 and a longer run still
        // gives a single kern.
        const bool kerns =
            instance && glyphPair && count >= 2 && instance->kern(glyphPair[0], glyphPair[1], kernX, kernY);
        // Both offsets are written even when the pair does not kern. They are then 0, and can be
        // added without looking at the answer.
        if (x)
            *x = kernX;
        if (y)
            *y = kernY;
        return kerns ? 1 : 0;
    });
}

WynFontGroup* WynGetNamedFontGroup(void* context, const char* key, const char* name, int32_t* reserved)
{
    return guarded<WynFontGroup*>(nullptr, [&]() -> WynFontGroup* {
        FontCatalogue* catalogue = catalogueOf(context);
        if (!catalogue || !key)
            return nullptr;
        // Generic names and family names are looked up in different ways; any other key finds no
        // group.
        if (std::strcmp(key, "genericfamily") == 0)
            return catalogue->genericGroup(name);
        return isFamilyKey(key) ? catalogue->namedGroup(name) : nullptr;
    });
}

int32_t WynGetNumFontsInGroup(void* context, WynFontGroup* group)
{
    return guarded<int32_t>(0, [&] {
        return catalogueOf(context) && group ? static_cast<int32_t>(group->fonts.size()) : 0;
    });
}

WynFontDict* WynGetIndexedFont(void* context, WynFontGroup* group, int32_t index)
{
    return guarded<WynFontDict*>(nullptr, [&]() -> WynFontDict* {
        // The sign is tested before the cast to size_t, and the index must be below the group's
        // size: a group of 3 takes 0 to 2.
        if (!catalogueOf(context) || !group || index < 0 || static_cast<size_t>(index) >= group->fonts.size())
            return nullptr;
        // The font is not recorded among the stream fonts, so passing this handle to WynDeleteFont
        // does nothing.
        return handleOf(group->fonts[static_cast<size_t>(index)]);
    });
}

int32_t WynGetValDataLength(WynFontDict* font, const char* key)
{
    return guarded<int32_t>(0, [&] {
        FontValue value;
        // Builds the whole value only to measure it. A text counts its terminator, so a 9-byte
        // name answers 10, the size at which WynGetVal writes it uncut.
        return font && readFontValue(*fontOf(font), key, value) ? static_cast<int32_t>(value.length()) : 0;
    });
}

int32_t WynGetVal(WynFontDict* font, const char* key, void* buffer, uint32_t size)
{
    return guarded<int32_t>(0, [&] {
        FontValue value;
        if (!font || !readFontValue(*fontOf(font), key, value))
            return 0;
        // 0 means either that the font has no such value or that a value other than text did not
        // fit. WynGetValDataLength tells the two apart.
        return static_cast<int32_t>(value.writeTo(buffer, size));
    });
}

ZygFontServer* WynGetZygFontServer(void)
{
    return fontServer();
}

uint8_t WynGetPSNameFromMenuName(void* context, const char* menuName, const int32_t* length,
                                 tagWynOSFontAttrib* attributes, char* buffer, int32_t* size, int32_t limit,
                                 int32_t script, int32_t options)
{
    return guarded<uint8_t>(kWynStatusUnknown, [&]() -> uint8_t {
        FontCatalogue* catalogue = catalogueOf(context);
        if (!catalogue || !menuName)
            return kWynStatusUnknown;
        // With a length, at most that many bytes are read, so the name need not be terminated:
        // length 5 of "Arial Bold" gives "Arial". A null or negative length means a terminated
        // name.
        const std::string name = length && *length >= 0 ? std::string(menuName, strnlen(menuName, *length))
                                                        : std::string(menuName);
        bool fauxed = false;
        Font* font = catalogue->find(name, fauxed);
        if (!font || font->names().postScript.empty())
            return kWynStatusUnknown;
        const std::string& postScript = font->names().postScript;
        const int32_t needed = static_cast<int32_t>(postScript.size() + 1);
        // A caller may ask first without a buffer, learn the size needed, and call again. A
        // 12-byte name needs 13 with its terminator.
        if (!buffer || !size || *size < needed) {
            if (size)
                *size = needed;
            return kWynStatusBufferTooSmall;
        }
        std::memcpy(buffer, postScript.c_str(), postScript.size() + 1);
        *size = needed;
        return kWynStatusOK;
    });
}

uint8_t WynGetGlyphIDs(WynFontDict* font, const char* text, int32_t length, WynEncodingObj* encoding,
                       int32_t verticalIds, _t_WynStrike* strikes, int32_t* count)
{
    return guarded<uint8_t>(kWynStatusUnknown, [&]() -> uint8_t {
        // A UTF-16 unit takes two bytes, so an odd length is refused. An empty text passes even
        // with null text and strikes.
        if (!font || length < 0 || length % 2 != 0 || (length > 0 && (!text || !strikes)))
            return kWynStatusUnknown;
        const Utf16Units units(text, length, encoding);
        FaceUse face(*fontOf(font));
        if (!face)
            return kWynStatusUnknown;
        textGlyphs(*face, units, verticalIds != 0, strikes);
        if (count)
            *count = units.count();
        return kWynStatusOK;
    });
}

WynFontDict* WynFindOrFauxFont(void* context, const char* name, tagFontPolicy* policy, tagSearchParam* search,
                               tagWynFindOrFauxStatus* status)
{
    return guarded<WynFontDict*>(nullptr, [&]() -> WynFontDict* {
        FontCatalogue* catalogue = catalogueOf(context);
        bool fauxed = false;
        Font* font = catalogue && name ? catalogue->find(name, fauxed) : nullptr;
        // Filled whether or not a font was found, so the caller can read the outcome here as well
        // as from the handle.
        if (status) {
            status->status = font ? kWynStatusOK : kWynStatusUnknown;
            status->fauxed = fauxed ? 1 : 0;
        }
        return handleOf(font);
    });
}

int32_t WynTranslateBaseline(WynFontDict* font, _t_WynStrike* strikes, int32_t strikeCount, int32_t* outPoint,
                             int32_t outPointCount, int32_t* matrix, WynBaseline from, WynBaseline to,
                             int32_t across)
{
    return guarded<int32_t>(0, [&] {
        if (!font || !outPoint || outPointCount < 1)
            return 0;
        FaceUse face(*fontOf(font));
        double start = 0, end = 0;
        // The second baseline is asked for only if the first was found; if either is missing,
        // outPoint is left untouched.
        if (!face || !baselinePosition(*face, from, across != 0, start) ||
            !baselinePosition(*face, to, across != 0, end))
            return 0;
        const double offset = end - start;
        // A null matrix stands for the identity, as it does for an instance.
        const double m[4] = {matrix ? fromFixed(matrix[0]) : 1, matrix ? fromFixed(matrix[1]) : 0,
                             matrix ? fromFixed(matrix[2]) : 0, matrix ? fromFixed(matrix[3]) : 1};
        // The offset lies across the line: along y for horizontal text,
        // along x for vertical.
        const double u = across ? offset : 0, v = across ? 0 : offset;
        // Unlike FontInstance::map, nothing is negated here. With the identity matrix, an offset
        // of 0.25 across horizontal text gives (0, 16384).
        outPoint[0] = toFixed(m[0] * u + m[2] * v);
        outPoint[1] = toFixed(m[1] * u + m[3] * v);
        return 1;
    });
}

int32_t WynGetNumFontGroups(void* context, const char* key)
{
    return guarded<int32_t>(0, [&] {
        FontCatalogue* catalogue = catalogueOf(context);
        // Only family groups can be counted: "genericfamily", which WynGetNamedFontGroup accepts,
        // answers 0 here.
        return catalogue && isFamilyKey(key) ? catalogue->groupCount() : 0;
    });
}

WynFontGroup* WynGetIndexedFontGroup(void* context, const char* key, int32_t index, char** name)
{
    return guarded<WynFontGroup*>(nullptr, [&]() -> WynFontGroup* {
        FontCatalogue* catalogue = catalogueOf(context);
        WynFontGroup* group = catalogue && isFamilyKey(key) ? catalogue->group(index) : nullptr;
        // The name points into the group's own string, so the caller must neither write to it nor
        // free it. Without a group it is set to null.
        if (name)
            *name = group ? const_cast<char*>(group->name.c_str()) : nullptr;
        return group;
    });
}
