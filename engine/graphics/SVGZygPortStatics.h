// The process-wide side of the graphics-manager port: the maker's entry
// points, the reference-counted start and stop of the four libraries, and
// the font engine's entries. It holds no per-port state; the port class
// (SVGZygPort) is to derive from it, so that its users reach all of it as
// SVGZygPort::... .
//
// The first reference starts the binder, the colour engine (when present),
// the graphics manager and the font engine, in that order; the last one
// stops them in the reverse order. A start that fails undoes what it
// started and leaves the count at 0, so the next reference tries again.
#ifndef SVG_ZYG_PORT_STATICS_H
#define SVG_ZYG_PORT_STATICS_H

#include "SVGVelmarFunctionTable.h"

class SVGFontContextHolder;

class SVGZygPortStatics {
public:
    // Keeps a copy of the entry points and forgets the cached encoding.
    static void registerVelmarFunctions(const _SVGVelmarFunctionTable& table);

    // Takes one reference; the first starts the libraries. With a lookup
    // function (client mode) the libraries belong to another host that has
    // started them, and only the binder client starts, over a copy of the
    // given table.
    static bool SVGBrixInit(BrixGetProcAddressPtr lookup, _SVGVelmarFunctionTable* table);
    // Gives one reference back; the last stops the libraries. A release
    // that was never taken does nothing.
    static void SVGBrixCleanup();

    static bool VelmarIsInitialized() { return s_SVGBrixRefCnt > 0; }
    static bool isPimLoaded();

    // A port's reference: the libraries and the font-name cache.
    static bool InitZygAndFontane();
    static void CleanupZygAndFontane();

    // The holder of a font context is told to release it when the
    // libraries stop; null unregisters.
    static void setFontContextHolder(SVGFontContextHolder* holder);

    // The font engine's entries. Each calls its entry with its arguments
    // and answers its result; a missing entry does nothing and answers 0.
    static void WynBeginModalPurge();
    static bool WynPurgeNextBlock(int32_t reserved);
    static void WynEndModalPurge();
    static WynEncodingObj* WynGetPreDefinedEncoding(int32_t which);
    static WynFontDict* WynNewFont(void* context, _t_WynStream* stream, int32_t options);
    static void WynDeleteFont(void* context, WynFontDict* font);
    static void* WynCreateFontContext();
    static void WynDeleteFontContext(void* context);
    static WynFontInst* WynCreateFontInstance(WynFontDict* font, int32_t* matrix, int32_t* designVector,
                                              WynEncodingObj* encoding, int32_t vertical);
    static void WynDeleteFontInstance(WynFontInst* instance);
    static int32_t WynGet1GlyphID(WynFontInst* instance, const char* character, int32_t length, int32_t* glyph);
    static int32_t WynGet1GlyphMetrics(WynFontInst* instance, int32_t glyph, int32_t* advanceX, int32_t* advanceY,
                                       int32_t* box, int32_t* reserved1, int32_t* reserved2);
    static int32_t WynHasKerningTable(WynFontInst* instance);
    static int32_t WynGet1Kern(WynFontInst* instance, int32_t* glyphPair, int32_t count, int32_t* x, int32_t* y);
    static WynFontGroup* WynGetNamedFontGroup(void* context, const char* key, const char* name, int32_t* reserved);
    static int32_t WynGetNumFontsInGroup(void* context, WynFontGroup* group);
    static WynFontDict* WynGetIndexedFont(void* context, WynFontGroup* group, int32_t index);
    static int32_t WynGetValDataLength(WynFontDict* font, const char* key);
    static int32_t WynGetVal(WynFontDict* font, const char* key, void* buffer, uint32_t size);
    static ZygFontServer* WynGetZygFontServer();
    static uint8_t WynGetPSNameFromMenuName(void* context, const char* menuName, const int32_t* length,
                                            tagWynOSFontAttrib* attributes, char* buffer, int32_t* size,
                                            int32_t limit, int32_t script, int32_t options);
    static uint8_t WynGetGlyphIDs(WynFontDict* font, const char* text, int32_t length, WynEncodingObj* encoding,
                                  int32_t verticalIds, _t_WynStrike* strikes, int32_t* count);
    static WynFontDict* WynFindOrFauxFont(void* context, const char* name, tagFontPolicy* policy,
                                          tagSearchParam* search, tagWynFindOrFauxStatus* status);
    static int32_t WynTranslateBaseline(WynFontDict* font, _t_WynStrike* strikes, int32_t strikeCount,
                                        int32_t* outPoint, int32_t outPointCount, int32_t* matrix, WynBaseline from,
                                        WynBaseline to, int32_t across);
    static int32_t WynGetNumFontGroups(void* context, const char* key);
    static WynFontGroup* WynGetIndexedFontGroup(void* context, const char* key, int32_t index, char** name);
    static int32_t WynGetHintedGlyphLocations(WynFontDict* font, _t_WynStrike* strikes, int32_t count,
                                              int32_t* matrix, int32_t* designVector, int32_t* reserved,
                                              int32_t options1, int32_t options2);
    static bool isWynGetHintedGlyphLocationsAvailable();

    static _SVGVelmarFunctionTable s_VelmarFunctionTable;
    static int32_t s_SVGBrixRefCnt;
    // True when the engine started the binder itself, false when another
    // host handed in its lookup function.
    static bool s_SVGBrixIsHost;
    static BrixGetProcAddressPtr s_pBrixGetAddressProc;
    // The font engine's native Unicode encoding, filled on demand by the
    // port; forgotten whenever the libraries stop.
    static WynEncodingObj* s_nativeUnicodeEncoding;

private:
    static bool startAsHost();
    static SVGFontContextHolder* s_pFontContextHolder;
};

#endif // SVG_ZYG_PORT_STATICS_H
