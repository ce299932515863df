// One localised text of the message dictionary, keyed by the bytes of a
// message key between "$$$" and "=" (for example "/Error/XML_ERROR").
#ifndef DICTIONARY_ENTRY_H
#define DICTIONARY_ENTRY_H

#include "ByteRunKey.h"
#include "UnicodeRun.h"

class DictionaryEntry : public ByteRunKey {
public:
    // Keeps a private copy of the key and the text with its escapes converted.
    DictionaryEntry(const ByteRunKey& key, const unsigned short* text);
    ~DictionaryEntry() override;

    const UnicodeRun& Text() const { return m_text; }

    // The pooled run of NUL-terminated text with "^" and "\" escapes
    // converted: ^[ ^] ^{ ^} give curly quotes, ^C ^R ^T ^D ^B ^# ^! ^I ^S
    // symbols, \" \n \r \t \b their characters; a doubled escape character
    // gives one; any other pair stays as it is.
    static UnicodeRun ConvertEscapeSequences(const unsigned short* text);

private:
    UnicodeRun m_text;
};

#endif // DICTIONARY_ENTRY_H
