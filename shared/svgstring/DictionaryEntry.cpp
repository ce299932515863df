/*
 * Builds dictionary entries and converts the escapes in their texts. The constructor converts
 * once, so look-ups can hand out the stored text as it is. Conversion is a single pass that holds
 * back an escape character until the next unit decides what the pair means.
 */
#include "DictionaryEntry.h"

#include "Buffer.h"
#include "UnicodeUtil.h"

#include <exception>

namespace {

struct Escape {
    unsigned short unit;
    unsigned short result;
};

const Escape kHatEscapes[] = {
    {'[', 0x201C}, {']', 0x201D}, {'{', 0x2018}, {'}', 0x2019}, {'C', 0x00A9},
    {'R', 0x00AE}, {'T', 0x2122}, {'D', 0x00B0}, {'B', 0x2022}, {'#', 0x2318},
    {'!', 0x00AC}, {'I', 0x2206}, {'S', 0x2211},
};

const Escape kBackslashEscapes[] = {
    {'"', '"'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'b', 0x0008},
};

// Leaves result untouched when no row of the table has this unit.
template <std::size_t N>
bool lookUp(const Escape (&table)[N], unsigned short unit, unsigned short& result)
{
    for (const Escape& e : table) {
        if (e.unit == unit) {
            result = e.result;
            return true;
        }
    }
    return false;
}

} // namespace

// The key buffer in ObjAddEntry does not outlive that call, so the entry needs key bytes of its
// own.
DictionaryEntry::DictionaryEntry(const ByteRunKey& key, const unsigned short* text)
    : ByteRunKey(key.Length(), key.Data(), true)
    , m_text(ConvertEscapeSequences(text))
{
}

DictionaryEntry::~DictionaryEntry() = default;

UnicodeRun DictionaryEntry::ConvertEscapeSequences(const unsigned short* text)
{
    if (!text)
        return UnicodeRun();
    const unsigned long length = UnicodeUtil::StringLength(text);
    if (length > 0x7FFFFFFFul)
        throw std::exception();
    // No pair yields more units than it takes in, so the input length is enough room.
    Buffer<unsigned short> buffer;
    buffer.Grow(static_cast<uint32_t>(length ? length : 1));
    unsigned short* out = buffer.items();
    unsigned long at = 0;
    // 0 means that no escape is open; it cannot be a unit of the text, which ends before its NUL.
    unsigned short pending = 0;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned short unit = text[i];
        if (pending == 0) {
            if (unit == '^' || unit == '\\')
                pending = unit;
            else
                out[at++] = unit;
            continue;
        }
        unsigned short converted = 0;
        const bool known = pending == '^' ? lookUp(kHatEscapes, unit, converted)
                                          : lookUp(kBackslashEscapes, unit, converted);
        if (known) {
            out[at++] = converted;
        } else {
            // An unknown pair is used up whole: in "^\n" the backslash belongs to "^", so all
            // three characters stay as they are.
            out[at++] = pending;
            if (unit != pending)
                out[at++] = unit;
        }
        pending = 0;
    }
    if (pending != 0)
        out[at++] = pending;
    return UnicodeRun(at, out);
}
