// Family names in a form that compares: "Times New Roman", "TimesNewRoman"
// and "Times-Roman" all become the words times and new (or times alone),
// whatever their case, separators and style words.
#include "FontUtils.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kStyleWords[] = {"extra",  "ultra",     "semi",     "demi",     "bold",    "medium",
                                   "light",  "thin",      "book",     "roman",    "super",   "black",
                                   "poster", "heavy",     "nord",     "italic",   "oblique", "inclined",
                                   "condensed", "expanded", "extended", "narrow", "compressed"};

// The maker's own prefix: its names such as AGaramond read as the family
// Garamond by this vendor.
const char kMakerWord[] = "kelvo";
const char* const kVendorWords[] = {kMakerWord, "ms", "itc"};

// Reading stops once this much of the buffer is in use, which leaves room
// for the last word's terminator.
const int kBufferInUseLimit = 250;

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isSeparator(char c)
{
    return c == '-' || c == ' ' || c == '\t';
}

bool isVendorWord(const char* word)
{
    for (const char* vendor : kVendorWords) {
        if (std::strcmp(word, vendor) == 0)
            return true;
    }
    return false;
}

// The words as they are read into the caller's buffer. A dropped word is
// always the last one held, so its bytes are given back.
class WordCollector {
public:
    WordCollector(char* buffer, const char** words, int flags) : m_buffer(buffer), m_words(words), m_flags(flags)
    {
        // One byte stands ahead of the first word.
        m_buffer[0] = '\0';
    }

    int count() const { return m_count; }
    bool full() const { return m_used >= kBufferInUseLimit || m_count >= FontUtils::kMaxSplitWords; }
    bool wordOpen() const { return m_open; }

    void addFixedWord(const char* word) { m_words[m_count++] = word; }

    void beginWord()
    {
        closeWord();
        if (m_count >= 2 && FontUtils::IsStyleWord(m_words[m_count - 1], m_flags))
            dropLast();
        if ((m_flags & FontUtils::kSplitDropVendorAndLastWord) && m_count == 1 && isVendorWord(m_words[0]))
            dropLast();
        m_words[m_count++] = m_buffer + m_used;
        m_open = true;
    }

    void store(char c) { m_buffer[m_used++] = isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

    void closeWord()
    {
        if (m_open)
            m_buffer[m_used++] = '\0';
        m_open = false;
    }

    void dropLast()
    {
        const char* word = m_words[--m_count];
        if (word >= m_buffer && word < m_buffer + FontUtils::kSplitBufferSize)
            m_used = static_cast<int>(word - m_buffer);
    }

private:
    char* m_buffer;
    const char** m_words;
    int m_flags;
    int m_count = 0;
    int m_used = 1;
    bool m_open = false;
};

} // namespace

bool FontUtils::IsStyleWord(const char* word, int flags)
{
    if (!word)
        return false;
    if ((flags & kSplitNewIsStyleWord) && std::strcmp(word, "new") == 0)
        return true;
    for (const char* style : kStyleWords) {
        if (std::strcmp(word, style) == 0)
            return true;
    }
    return false;
}

int FontUtils::SplitFamilyName(const char* name, char* buffer, const char** words, int flags)
{
    if (!name || !buffer || !words)
        return 0;
    WordCollector collector(buffer, words, flags);
    const char* next = name;
    if (name[0] == 'A' && isUpper(name[1]) && isLower(name[2])) {
        collector.addFixedWord(kMakerWord);
        ++next;
    }
    // A capital after a character that is not one begins a word; a run of
    // capitals stays together.
    bool afterCapital = false;
    for (; *next && !collector.full(); ++next) {
        const char c = *next;
        if (isSeparator(c)) {
            collector.closeWord();
            continue;
        }
        if (!collector.wordOpen() || (isUpper(c) && !afterCapital))
            collector.beginWord();
        collector.store(c);
        afterCapital = isUpper(c);
        // The sixteenth word keeps only its first character.
        if (collector.count() >= kMaxSplitWords)
            break;
    }
    collector.closeWord();

    int count = collector.count();
    if (count > 0 && IsStyleWord(words[count - 1], flags))
        --count;
    if (count >= 2 && isVendorWord(words[0]))
        std::swap(words[0], words[1]);
    if ((flags & kSplitDropVendorAndLastWord) && count >= 2)
        --count;
    std::sort(words + std::min(count, 1), words + count,
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return count;
}
