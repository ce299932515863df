/*
 * Turns a dictionary file into NUL-terminated UTF-16 lines. Make reads the first two bytes and
 * chooses the class; the stream then stands after the mark, or back at 0 for byte files.
 * UnicodeReader builds lines unit by unit through the virtual ReadACharacter, so the byte-swapping
 * class replaces only that step. MultibyteReader gathers the bytes of a line and converts them
 * together.
 */
#include "DictionaryReader.h"

#include "FileDataStream.h"
#include "UnicodeUtil.h"

#include <cstring>
#include <exception>

namespace {
const uint32_t kFirstLineCapacity = 256;
const unsigned short kByteOrderMark = 0xFEFF;
const unsigned short kSwappedByteOrderMark = 0xFFFE;

bool endsLine(unsigned short unit)
{
    return unit == '\n' || unit == '\r' || unit == 0x2028 || unit == 0x2029;
}
} // namespace

DictionaryReader::DictionaryReader(FileDataStream* stream)
    : m_stream(stream)
{
    m_line.Grow(kFirstLineCapacity);
}

DictionaryReader::~DictionaryReader() = default;

long DictionaryReader::ReadBytes(void* buffer, long count)
{
    // count goes in as the size wanted and comes back as the size read.
    if (ReadFileDataStream(m_stream, buffer, &count) != kFileNoError)
        throw std::exception();
    return count;
}

void DictionaryReader::AppendUnit(unsigned short unit)
{
    // Keeps a free unit behind the text for the NUL that ReadALine writes: with 255 units in a
    // capacity of 256, it asks for 258 before storing.
    if (m_line.count() + 1 >= m_line.capacity())
        m_line.Grow(m_line.capacity() + 2);
    m_line.items()[m_line.count()] = unit;
    m_line.setCount(m_line.count() + 1);
}

DictionaryReader* DictionaryReader::Make(FileDataStream* stream)
{
    if (!stream)
        throw std::exception();
    unsigned char bytes[2] = {};
    long count = 2;
    if (ReadFileDataStream(stream, bytes, &count) != kFileNoError)
        throw std::exception();
    if (count == 2) {
        unsigned short mark;
        // The mark is compared in the machine's own byte order: on a little-endian machine the
        // bytes FF FE give 0xFEFF and need no swap.
        std::memcpy(&mark, bytes, sizeof mark);
        if (mark == kByteOrderMark)
            return new UnicodeReader(stream);
        if (mark == kSwappedByteOrderMark)
            return new ByteSwapUnicodeReader(stream);
    }
    long start = 0;
    if (SeekFileDataStream(stream, &start) != kFileNoError)
        throw std::exception();
    return new MultibyteReader(stream);
}

UnicodeReader::UnicodeReader(FileDataStream* stream)
    : DictionaryReader(stream)
{
}

bool UnicodeReader::ReadACharacter(unsigned short& unit)
{
    unit = 0;
    // A single odd byte at the end of the file is a short read and is dropped.
    return ReadBytes(&unit, sizeof unit) != sizeof unit || unit == 0;
}

const unsigned short* UnicodeReader::ReadALine()
{
    m_line.setCount(0);
    unsigned short unit;
    bool atEnd;
    while (!(atEnd = ReadACharacter(unit)) && !endsLine(unit))
        AppendUnit(unit);
    // A last line without a break is still returned; only an end with nothing collected gives
    // null.
    if (atEnd && m_line.count() == 0)
        return nullptr;
    m_line.items()[m_line.count()] = 0;
    return m_line.items();
}

ByteSwapUnicodeReader::ByteSwapUnicodeReader(FileDataStream* stream)
    : UnicodeReader(stream)
{
}

bool ByteSwapUnicodeReader::ReadACharacter(unsigned short& unit)
{
    const bool atEnd = UnicodeReader::ReadACharacter(unit);
    // 0x2400 becomes 0x0024, "$". The end test can run before the swap because 0 is the same in
    // both orders.
    unit = static_cast<unsigned short>((unit >> 8) | (unit << 8));
    return atEnd;
}

MultibyteReader::MultibyteReader(FileDataStream* stream)
    : DictionaryReader(stream)
{
    m_bytes.Grow(kFirstLineCapacity);
}

bool MultibyteReader::ReadAByte(unsigned char& byte)
{
    byte = 0;
    return ReadBytes(&byte, 1) != 1 || byte == 0;
}

const unsigned short* MultibyteReader::ReadALine()
{
    m_bytes.setCount(0);
    unsigned char byte;
    bool atEnd;
    while (!(atEnd = ReadAByte(byte)) && byte != '\n' && byte != '\r') {
        if (m_bytes.count() == m_bytes.capacity())
            m_bytes.Grow(m_bytes.capacity() + 1);
        m_bytes.items()[m_bytes.count()] = byte;
        m_bytes.setCount(m_bytes.count() + 1);
    }
    if (atEnd && m_bytes.count() == 0)
        return nullptr;
    // The collected bytes have no NUL, so their count is passed along, and the terminator is added
    // after the conversion.
    UnicodeUtil::StringToUnicode(reinterpret_cast<const char*>(m_bytes.items()), m_bytes.count(), m_line);
    const uint32_t units = m_line.count();
    if (units + 1 > m_line.capacity())
        m_line.Grow(units + 1);
    m_line.items()[units] = 0;
    return m_line.items();
}
