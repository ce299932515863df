/*
 * Maps message keys to localised texts and falls back to the default written in the key itself.
 * The static calls forward to one shared table. File lines come from a DictionaryReader through
 * ObjRead into ObjAddEntry, which cuts out key and value and stores a DictionaryEntry. ObjLookup
 * searches by the same key bytes, those between "$$$" and "=". loadZStringDictionary sets the text
 * conversions, then opens, reads and closes one file.
 */
#include "Dictionary.h"

#include "DictionaryEntry.h"
#include "DictionaryReader.h"
#include "FileDataStream.h"
#include "UnicodeUtil.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace {

const char kKeyPrefix[] = "$$$";
const std::size_t kKeyPrefixLength = 3;

bool startsWithKeyPrefix(const unsigned short* units)
{
    return units[0] == '$' && units[1] == '$' && units[2] == '$';
}

// The first double quote not escaped by a backslash, or null.
const unsigned short* findBareQuote(const unsigned short* units)
{
    for (const unsigned short* p = units; *p; ++p)
        if (*p == '"' && (p == units || p[-1] != '\\'))
            return p;
    return nullptr;
}

} // namespace

Dictionary& Dictionary::Instance()
{
    alignas(Dictionary) static unsigned char storage[sizeof(Dictionary)];
    // Placement new into raw storage leaves no static Dictionary object for the program to destroy
    // at exit; the static pointer makes the construction happen once.
    static Dictionary* dictionary = new (storage) Dictionary;
    return *dictionary;
}

UnicodeRun Dictionary::Lookup(const char* key, unsigned long)
{
    return Instance().ObjLookup(key);
}

void Dictionary::Read(FileDataStream* stream)
{
    Instance().ObjRead(stream);
}

void Dictionary::AddEntry(const unsigned short* line)
{
    Instance().ObjAddEntry(line);
}

UnicodeRun Dictionary::ObjLookup(const char* text) const
{
    if (!text || std::strncmp(text, kKeyPrefix, kKeyPrefixLength) != 0)
        return UnicodeRun();
    // For "$$$/Area/Name=default" the key is "/Area/Name", 10 bytes, and the default begins after
    // the first "=".
    const char* key = text + kKeyPrefixLength;
    const char* equals = std::strchr(key, '=');
    const std::size_t keyLength = equals ? static_cast<std::size_t>(equals - key) : std::strlen(key);

    const ByteRunKey probe(static_cast<uint32_t>(keyLength), reinterpret_cast<const unsigned char*>(key), false);
    if (const HashItem* found = Find(probe))
        return static_cast<const DictionaryEntry*>(found)->Text();

    // Default texts are ASCII: each byte is one unit.
    const char* defaultText = equals ? equals + 1 : "";
    const std::size_t length = std::strlen(defaultText);
    Buffer<unsigned short> units;
    units.Grow(static_cast<uint32_t>(length + 1));
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; a signed char would widen
    // to 0xFFE9.
    for (std::size_t i = 0; i < length; ++i)
        units.items()[i] = static_cast<unsigned char>(defaultText[i]);
    units.items()[length] = 0;
    return DictionaryEntry::ConvertEscapeSequences(units.items());
}

void Dictionary::ObjRead(FileDataStream* stream)
{
    std::unique_ptr<DictionaryReader> reader(DictionaryReader::Make(stream));
    // Empty lines are dropped here. A CR LF pair produces one, since each of the two characters
    // ends a line.
    while (const unsigned short* line = reader->ReadALine())
        if (line[0] != 0)
            ObjAddEntry(line);
}

void Dictionary::ObjAddEntry(const unsigned short* line)
{
    if (!line)
        return;
    // With an opening quote the entry starts just after it, so two spaces and a quote before "$$$"
    // put the start at index 3.
    const unsigned short* entry = line;
    if (const unsigned short* quote = findBareQuote(line))
        entry = quote + 1;
    if (UnicodeUtil::StringLength(entry) < kKeyPrefixLength || !startsWithKeyPrefix(entry))
        return;

    const unsigned short* key = entry + kKeyPrefixLength;
    const unsigned short* keyEnd = key;
    while (*keyEnd && *keyEnd != '=')
        ++keyEnd;
    const std::size_t keyLength = static_cast<std::size_t>(keyEnd - key);

    // The value ends at its first bare double quote; copy it so that the
    // escape conversion sees a NUL there.
    const unsigned short* value = *keyEnd ? keyEnd + 1 : keyEnd;
    const unsigned short* valueEnd = findBareQuote(value);
    const std::size_t valueLength = valueEnd ? static_cast<std::size_t>(valueEnd - value) : UnicodeUtil::StringLength(value);
    Buffer<unsigned short> valueUnits;
    valueUnits.Grow(static_cast<uint32_t>(valueLength + 1));
    if (valueLength > 0)
        std::memcpy(valueUnits.items(), value, valueLength * sizeof(unsigned short));
    valueUnits.items()[valueLength] = 0;

    Buffer<unsigned char> keyBytes;
    keyBytes.Grow(static_cast<uint32_t>(keyLength + 1));
    // Keys are matched as bytes, so only the low eight bits of each unit are kept: U+00E9 becomes
    // 0xE9.
    for (std::size_t i = 0; i < keyLength; ++i)
        keyBytes.items()[i] = static_cast<unsigned char>(key[i] & 0xFF);
    const ByteRunKey probe(static_cast<uint32_t>(keyLength), keyBytes.items(), false);

    // The new entry is complete before the old one goes, so an exception while converting leaves
    // the old text in place. Removal comes before insertion because the probe matches the key of
    // both entries.
    std::unique_ptr<DictionaryEntry> added(new DictionaryEntry(probe, valueUnits.items()));
    delete Remove(probe);
    Insert(added.release());
}

int loadZStringDictionary(const char* path)
{
    // Must come before the reading, because lines of byte files are converted through UnicodeUtil.
    UnicodeUtil::SetConversionProcs(SVG_ToUnicodeSizeProc, SVG_ConvertToUnicodeProc, SVG_FromUnicodeSizeProc,
                                    SVG_ConvertFromUnicodeProc);
    // The marker is split so that this text is not itself a message key.
    static const char kMarker[] = "$$"
                                  "$/DictionaryHasBeenRead=";
    // The file itself has to supply a non-empty text for this key; otherwise the next call reads a
    // file again.
    if (!Dictionary::Lookup(kMarker, sizeof kMarker - 1).IsEmpty())
        return kFileNoError;

    FileDataStream* stream = nullptr;
    int status = NewFileDataStream(path, "read", 0, 0, &stream);
    if (status != kFileNoError)
        return status;
    status = OpenFileDataStream(stream);
    if (status == kFileNoError) {
        try {
            Dictionary::Read(stream);
        } catch (const std::exception&) {
            status = kFileStreamFailed;
        }
    }
    // Also runs after a failed open or read, since closing is what frees the record. An earlier
    // error takes precedence over the status of the close.
    const int closed = CloseFileDataStream(stream);
    return status != kFileNoError ? status : closed;
}
