/*
 * Turns a plain lookup into a creating one before the base directory runs it.
 */
#include "SVGUseUDirectoryEntry.h"

UDirectoryEntry* SVGUseUDirectoryEntry::findEntry(const SVGElementImpl* element, int flags)
{
    if (!(flags & kDoNotCreate))
        flags |= kCreate;
    return UDirectory::findEntry(element, flags);
}
