// Strings that CSS containers own through a pointer entry (medium names,
// string payloads of values) come from the engine's allocator.
#ifndef CSS_OWNED_STRING_H
#define CSS_OWNED_STRING_H

#include <new>

#include "XPMemory.h"
#include "XPString.h"

inline XPString* CSSNewString(const XPString& text)
{
    void* block = svg_malloc(sizeof(XPString));
    if (block == nullptr)
        throw std::bad_alloc();
    return new (block) XPString(text);
}

inline void CSSDeleteString(XPString* text)
{
    if (text == nullptr)
        return;
    text->~XPString();
    svg_free(text);
}

#endif // CSS_OWNED_STRING_H
