// A resource the host has fetched into a file of its own cache: whoever
// needs the bytes as a file (a save, the source page, an audio track)
// reads it through this, and deleting the entry gives the file up.
#ifndef CACHE_ENTRY_H
#define CACHE_ENTRY_H

#include "XPString.h"

class CacheEntry {
public:
    // The local path of the file, empty when there is none.
    virtual XPString getFileName() const = 0;
    // Whether the file is the resource itself rather than a copy.
    virtual bool isLocal() const = 0;
    // Opens the file again for reading from its start.
    virtual bool open() = 0;
    virtual void seek(long offset) = 0;
    // The number of bytes read, -1 without an open file.
    virtual long read(void* buffer, long length) = 0;
    virtual void close() = 0;
    virtual ~CacheEntry() = default;
};

#endif // CACHE_ENTRY_H
