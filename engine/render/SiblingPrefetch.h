// A pass over a container's children touches each child for the first
// time in that pass, and a document of many small elements is far larger
// than the caches: the next two siblings (an element usually follows a
// text node of white space) are asked for while this child is handled, so
// that their first lines are on their way.
#ifndef SIBLING_PREFETCH_H
#define SIBLING_PREFETCH_H

#include "XPNode.h"

inline void prefetchNextSiblings(const XPNode* node)
{
    const XPNode* next = node->getXPNextSibling();
    if (!next)
        return;
    __builtin_prefetch(next);
    if (const XPNode* after = next->getXPNextSibling()) {
        const char* bytes = reinterpret_cast<const char*>(after);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
        __builtin_prefetch(bytes + 128);
    }
}

#endif // SIBLING_PREFETCH_H
