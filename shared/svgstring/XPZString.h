// A localised text for the rest of the engine: wraps a ZString and hands
// it out as UTF-8, UTF-16 or platform text, each made once and cached.
//
//     XPZString message("$$$/Error/NotFound=File ^1 not found", 0);
//     message.zstring().Replace(1, ZString(...));
//     report(message.xp_string());
#ifndef XPZSTRING_H
#define XPZSTRING_H

#include "XPMemory.h"
#include "XPString.h"
#include "ZString.h"

class XPZString : public XPAllocated {
public:
    XPZString();
    XPZString(const char* key, unsigned long length);
    explicit XPZString(long n);
    XPZString(const XPZString& other);
    XPZString& operator=(const XPZString& other);
    ~XPZString();

    // The text for changing (parameters); the cached forms are dropped
    // since the caller may change it.
    ZString& zstring();
    const ZString& zstring() const { return *m_zstring; }

    XPString xp_string() const;
    // NUL-terminated UTF-16, made on first use.
    const unsigned short* unicode_str() const;
    // Text in the default encoding, made on first use.
    const char* platformEncoded_c_str() const;
    void Clear();

private:
    void dropCaches();

    ZString* m_zstring;
    mutable char* m_platformCache = nullptr;
    mutable unsigned short* m_unicodeCache = nullptr;
};

#endif // XPZSTRING_H
