// The process-wide cache from a font's menu name to its PostScript name,
// so that the font engine is asked once per name. An empty PostScript name
// records a menu name the font engine does not know. The names are
// forgotten when the last reference to the maker's libraries goes, and
// whenever the cache is full: documents name families of their own
// choosing, and without a bound every new name would stay for the life of
// the process.
#ifndef SVG_WYN_UTILS_H
#define SVG_WYN_UTILS_H

#include "SVGHashtable.h"
#include "XPString.h"

// A menu-name table that owns its PostScript-name values. Everything it
// holds comes from the engine's allocator.
class SVGWynNameTable : public SVGHashtable {
public:
    // The most menu names held at once. A system has a few hundred
    // families, so emptying the table when a new name finds it full only
    // means asking the font engine again for the names still in use.
    static const unsigned long kMaxNames = 4096;

    SVGWynNameTable() : SVGHashtable(64, true) {}
    ~SVGWynNameTable() override;

    // Stores a copy of the name under the menu name, destroying the one it
    // replaces. A new menu name that finds the table full empties it first.
    void store(const char* menuName, const XPString& postScriptName);
    // The stored name, or null.
    const XPString* find(const char* menuName) const;
    // Destroys every value and forgets every menu name.
    void forgetAll();

private:
    struct Entry;
};

class SVGWynUtils {
public:
    static void Init();
    // The last clean-up forgets every name.
    static void Cleanup();

    // True with the cached name (possibly empty: an unknown font); false,
    // leaving the argument alone, for a name not cached.
    static bool PostScriptNameFromCache(const char* menuName, XPString& postScriptName);
    static void RegisterMenuNamePostScriptNamePair(const char* menuName, const char* postScriptName);
    static void RegisterUnknownFont(const char* menuName);

    static int32_t s_refCount;
    // Made at load and never destroyed, so that the libraries' stop at
    // unload can still forget the names; its memory goes with the
    // engine's allocator.
    static SVGWynNameTable& s_hashTable;
};

#endif // SVG_WYN_UTILS_H
