// The atom table: interned fixed texts with small ids that are the same in
// every run, so that names are compared as ids and fixed texts named by id.
// Ids are signed 16-bit; -1 means "not an atom". Names of the maker's
// extension namespace are interned with the prefix ">:" so that they never
// equal a name in no namespace or in the SVG namespace.
#ifndef XP_ATOM_H
#define XP_ATOM_H

#include <cstddef>
#include <cstdint>

#include "XPString.h"

class XPHashtable;

class XPAtom {
public:
    static const int16_t kNotAnAtom = -1;
    // The prefix of names in the maker's extension namespace.
    static const char* const kKelvoNSPrefix;

    // Makes count null strings and the name index (releasing a previous
    // table first).
    static void initAtoms(long count);
    // Interns text (a constant that must outlive the table) as id; nothing
    // before initAtoms, for an id outside the table or a null text.
    static void initSingleAtom(long id, const char* text);
    // The interned string of id; an id outside the table (or no table)
    // gives a null string rather than touching memory it does not own.
    static const XPString& atom(long id);
    static int16_t stringID(const XPString& name);
    // The same for the bytes text[0, length), which need no terminating NUL.
    static int16_t stringID(const char* text, std::size_t length);
    // The id of ">:" followed by localName.
    static int16_t kelvoNSStringID(const XPString& localName);
    static bool isAtom(XPString name);
    static void releaseAtoms();
    static bool isInited();
    // The number of ids of the table (0 when not initialised).
    static long atomCount();

private:
    static XPString* s_atoms;
    static long s_count;
    static XPHashtable* s_nameIndex;
};

#endif // XP_ATOM_H
