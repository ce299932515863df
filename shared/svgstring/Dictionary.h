// The process-wide message dictionary: localised texts by message key.
// Nothing fills it unless loadZStringDictionary is called, so every
// message shows the default text written in its key.
#ifndef DICTIONARY_H
#define DICTIONARY_H

#include "HashTableGeneric.h"
#include "UnicodeRun.h"

struct FileDataStream;

class Dictionary : public HashTableGeneric {
public:
    // The text of "$$$/Area/Name=default": the entry for "/Area/Name", else
    // the default with escapes converted. Text without "$$$" gives the
    // empty run. The key is read up to its NUL; length is not needed.
    static UnicodeRun Lookup(const char* key, unsigned long length);
    // Adds every entry of a dictionary file; read errors throw std::exception.
    static void Read(FileDataStream* stream);
    // Adds one dictionary line ('$$$/Area/Name=text', optionally in
    // double quotes), replacing an entry with the same key.
    static void AddEntry(const unsigned short* line);

    UnicodeRun ObjLookup(const char* key) const;
    void ObjRead(FileDataStream* stream);
    void ObjAddEntry(const unsigned short* line);

    // Never destroyed, so look-ups from static destructors stay safe.
    static Dictionary& Instance();

private:
    Dictionary() = default;
};

// Installs the Latin-1 conversions and, unless a dictionary was read
// already, reads the dictionary file at path. Answers a file status (0 for
// success); a file that cannot be read gives kFileStreamFailed.
int loadZStringDictionary(const char* path);

#endif // DICTIONARY_H
