/*
 * Holds one heap-allocated ZString and converts it on demand, keeping the UTF-16 and platform
 * forms until the text may change. Assignment, the non-const zstring() and Clear drop both caches
 * first, which ends the life of pointers handed out earlier. xp_string is built anew on each call
 * from the cached units.
 */
#include "XPZString.h"

#include "XPUString.h"

#include <new>

XPZString::XPZString()
    : m_zstring(new ZString)
{
}

XPZString::XPZString(const char* key, unsigned long length)
    : m_zstring(new ZString(key, length))
{
}

XPZString::XPZString(long n)
    : m_zstring(new ZString(n))
{
}

XPZString::XPZString(const XPZString& other)
    : m_zstring(new ZString(*other.m_zstring))
{
}

XPZString& XPZString::operator=(const XPZString& other)
{
    if (this != &other) {
        dropCaches();
        *m_zstring = *other.m_zstring;
    }
    return *this;
}

XPZString::~XPZString()
{
    dropCaches();
    delete m_zstring;
}

// The caches go when the reference is handed out, not when it is used, so call this again for a
// change made after a cached form was read. A non-const object picks this overload even for mere
// reading.
ZString& XPZString::zstring()
{
    dropCaches();
    return *m_zstring;
}

void XPZString::dropCaches()
{
    svg_free(m_platformCache);
    m_platformCache = nullptr;
    svg_free(m_unicodeCache);
    m_unicodeCache = nullptr;
}

XPString XPZString::xp_string() const
{
    const unsigned short* units = unicode_str();
    return XPUString(units, -1, false).getXPString();
}

const unsigned short* XPZString::unicode_str() const
{
    if (!m_unicodeCache) {
        const unsigned long size = m_zstring->BackDoorGetUnicodeSize();
        unsigned short* cache = static_cast<unsigned short*>(svg_malloc(size * sizeof(unsigned short)));
        if (!cache)
            throw std::bad_alloc();
        m_zstring->BackDoorGetUnicode(cache, size, true);
        m_unicodeCache = cache;
    }
    return m_unicodeCache;
}

const char* XPZString::platformEncoded_c_str() const
{
    if (!m_platformCache) {
        const unsigned long size = m_zstring->BackDoorGetCStringSize(nullptr);
        char* cache = static_cast<char*>(svg_malloc(size ? size : 1));
        if (!cache)
            throw std::bad_alloc();
        // The cache is stored only after the conversion succeeds; if it throws, the member stays
        // null and the next call tries again.
        try {
            m_zstring->BackDoorGetCString(cache, size ? size : 1, false, nullptr);
        } catch (...) {
            svg_free(cache);
            throw;
        }
        m_platformCache = cache;
    }
    return m_platformCache;
}

void XPZString::Clear()
{
    dropCaches();
    *m_zstring = ZString();
}
