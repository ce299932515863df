#include "XPAtom.h"

#include <cstdint>
#include <cstring>

#include "XPHashtable.h"

XPString* XPAtom::s_atoms = nullptr;
long XPAtom::s_count = 0;
XPHashtable* XPAtom::s_nameIndex = nullptr;

const char* const XPAtom::kKelvoNSPrefix = ">:";

namespace {

// Four times the largest power of two not above count keeps the index at
// most a quarter full, so name lookups probe very little.
unsigned long nameIndexCapacity(long count)
{
    unsigned long n = count > 0 ? static_cast<unsigned long>(count) : 0;
    while ((n & (n - 1)) != 0)
        n &= n - 1;
    return n * 4;
}

} // namespace

void XPAtom::initAtoms(long count)
{
    if (isInited())
        releaseAtoms();
    if (count < 0)
        count = 0;
    s_atoms = new XPString[static_cast<size_t>(count)];
    s_count = count;
    s_nameIndex = new XPHashtable(nameIndexCapacity(count), false);
}

void XPAtom::initSingleAtom(long id, const char* text)
{
    if (!isInited() || id < 0 || id >= s_count || text == nullptr)
        return;
    s_atoms[id] = text;
    // The index stores id + 1 so that an absent key (null) reads as -1.
    s_nameIndex->put(text, reinterpret_cast<void*>(static_cast<intptr_t>(id + 1)));
}

const XPString& XPAtom::atom(long id)
{
    static const XPString s_noAtom;
    if (!isInited() || id < 0 || id >= s_count)
        return s_noAtom;
    return s_atoms[id];
}

int16_t XPAtom::stringID(const XPString& name)
{
    if (!isInited())
        return kNotAnAtom;
    // Atom texts hold no NUL byte; a name that does must not match the
    // atom spelled by its bytes before the NUL.
    if (std::strlen(name.c_str()) != name.length())
        return kNotAnAtom;
    const intptr_t value = reinterpret_cast<intptr_t>(s_nameIndex->get(name));
    return static_cast<int16_t>(value - 1);
}

int16_t XPAtom::stringID(const char* text, std::size_t length)
{
    if (!isInited() || !text || std::memchr(text, '\0', length))
        return kNotAnAtom;
    const intptr_t value = reinterpret_cast<intptr_t>(s_nameIndex->get(text, length));
    return static_cast<int16_t>(value - 1);
}

int16_t XPAtom::kelvoNSStringID(const XPString& localName)
{
    if (!isInited())
        return kNotAnAtom;
    XPString prefixed(kKelvoNSPrefix);
    prefixed += localName;
    return stringID(prefixed);
}

bool XPAtom::isAtom(XPString name)
{
    return stringID(name) != kNotAnAtom;
}

void XPAtom::releaseAtoms()
{
    // delete[] destroys the strings from the last id down to id 0.
    delete[] s_atoms;
    s_atoms = nullptr;
    s_count = 0;
    delete s_nameIndex;
    s_nameIndex = nullptr;
}

bool XPAtom::isInited()
{
    return s_atoms != nullptr;
}

long XPAtom::atomCount()
{
    return s_count;
}
