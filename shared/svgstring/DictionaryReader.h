// Line readers for dictionary files: UTF-16 in either byte order (chosen by
// the byte-order mark) or bytes of the default encoding.
#ifndef DICTIONARY_READER_H
#define DICTIONARY_READER_H

#include "Buffer.h"
#include "XPMemory.h"

struct FileDataStream;

class DictionaryReader : public XPAllocated {
public:
    // Picks the reader from the first two bytes of the file; a file
    // without a UTF-16 byte-order mark is read again from its start as
    // bytes. File errors throw std::exception.
    static DictionaryReader* Make(FileDataStream* stream);

    virtual ~DictionaryReader();
    // The next line as NUL-terminated UTF-16 without its line break, or
    // null at the end of the file. Valid until the next call.
    virtual const unsigned short* ReadALine() = 0;

    DictionaryReader(const DictionaryReader&) = delete;
    DictionaryReader& operator=(const DictionaryReader&) = delete;

protected:
    explicit DictionaryReader(FileDataStream* stream);
    // Reads up to count bytes; answers how many (0 at the end). Throws on
    // a file error.
    long ReadBytes(void* buffer, long count);
    void AppendUnit(unsigned short unit);

    FileDataStream* m_stream;
    Buffer<unsigned short> m_line;
};

class UnicodeReader : public DictionaryReader {
public:
    explicit UnicodeReader(FileDataStream* stream);
    const unsigned short* ReadALine() override;
    // True at the end (a short read or a unit of 0).
    virtual bool ReadACharacter(unsigned short& unit);
};

class ByteSwapUnicodeReader : public UnicodeReader {
public:
    explicit ByteSwapUnicodeReader(FileDataStream* stream);
    bool ReadACharacter(unsigned short& unit) override;
};

class MultibyteReader : public DictionaryReader {
public:
    explicit MultibyteReader(FileDataStream* stream);
    const unsigned short* ReadALine() override;
    // True at the end (a short read or a byte of 0).
    virtual bool ReadAByte(unsigned char& byte);

private:
    Buffer<unsigned char> m_bytes;
};

#endif // DICTIONARY_READER_H
