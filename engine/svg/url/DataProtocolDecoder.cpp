/*
 * Turns the text of a data: URL into bytes for a receiver with no waiting: given a receiver,
 * openDataURL makes the connection, has the header checked and pushes the blocks out before it
 * returns. The connection's status is the state the steps share: the block decoders set it when
 * the input ends or is bad, decodeAndForwardData reads it to decide whether to go on, and a
 * receiver can change it by aborting. A position carried between calls lets a block resume where
 * the previous one stopped. Both decoders fill the same m_buffer, so a new block overwrites the
 * bytes of the last.
 */
#include "DataProtocolDecoder.h"

#include <cstring>

#include "DataProtocolConnection.h"
#include "URLReceiver.h"
#include "XPCharClasses.h"
#include "XPStringUtils.h"

namespace {

typedef unsigned long Position;

void skipBlanks(const char* text, Position length, Position& pos)
{
    while (pos < length && XPIsSVGBlank(text[pos]))
        ++pos;
}

// A character of an RFC 2045 token: printable ASCII but the separators.
bool isTokenCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    // The range shuts out blanks, controls, DEL and bytes from 0x80 up. "utf-8" and "svg+xml" are
    // whole tokens, while "pl@in" stops at the "@".
    return byte > 0x20 && byte < 0x7F && !std::strchr("()<>@,;:\\\"/[]?=", c);
}

// Reads a token from pos; false when none starts there.
bool readToken(const char* text, Position length, Position& pos, Position* start = nullptr)
{
    const Position first = pos;
    while (pos < length && isTokenCharacter(text[pos]))
        ++pos;
    if (start)
        *start = first;
    return pos > first;
}

// Reads a quoted string with its backslash escapes; false when it is not
// closed.
bool readQuotedString(const char* text, Position length, Position& pos)
{
    // The first step passes the opening quote, which the caller has already seen. A backslash
    // takes the next character with it, so an escaped quote does not close the string.
    for (++pos; pos < length; ++pos) {
        if (text[pos] == '\\')
            ++pos;
        else if (text[pos] == '"')
            return ++pos, true;
    }
    return false;
}

// The next byte of the data part with a percent escape resolved; a "%"
// that begins no escape stands for itself.
unsigned char nextDataByte(const char* text, Position length, Position& pos)
{
    // "%41" gives 0x41 and moves on three characters; the "%" that ends "100%" passes as itself.
    // Callers must make sure that pos is below length, because the fallback reads text[pos]
    // unchecked.
    const int escaped = XPStringUtils::percentEscapeValue(text + pos, length - pos);
    if (escaped >= 0) {
        pos += 3;
        return static_cast<unsigned char>(escaped);
    }
    return static_cast<unsigned char>(text[pos++]);
}

} // namespace

// clang-format off
const short DataProtocolDecoder::ConversionTable[128] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 62, -1, -1, -1, 63,
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, -1, -1, -1, -2, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1, -1, -1, -1, -1,
    -1, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, -1, -1, -1, -1, -1,
};
// clang-format on

DataProtocolDecoder::DataProtocolDecoder(const XPString& url, DataProtocolConnection* connection,
                                         URLReceiver* receiver)
    : m_url(url)
    , m_connection(connection)
    , m_receiver(receiver)
{
}

bool DataProtocolDecoder::URLIsDataProtocol(const XPString& url)
{
    const char* text = url.c_str();
    const Position length = url.length();
    Position pos = 0;
    skipBlanks(text, length, pos);
    const Position start = pos;
    // Digits belong to the run so that "data1:" is compared as "data1" and refused, instead of
    // matching on its first four letters.
    while (pos < length && (XPIsASCIILetter(text[pos]) || XPIsASCIIDigit(text[pos])))
        ++pos;
    if (!XPStringUtils::matchesLowerCase(text + start, pos - start, "data"))
        return false;
    skipBlanks(text, length, pos);
    return pos < length && text[pos] == ':';
}

DataProtocolConnection* DataProtocolDecoder::openDataURL(const XPString& url,
                                                         URLReceiver* receiver)
{
    // The decoder reads its own copy: a receiver may change the caller's.
    const XPString text(url);
    auto* connection = new DataProtocolConnection(text, URLConnection::kRunning);
    // The decoder and its buffer last only for this statement, so a receiver must take the bytes
    // it wants during its calls. Without a receiver nothing is parsed, and even a good URL reports
    // failure.
    if (receiver)
        DataProtocolDecoder(text, connection, receiver).decodeAndForwardData();
    else
        connection->setStatus(URLConnection::kFailedToOpen);
    return connection;
}

bool DataProtocolDecoder::parseHeader(unsigned long* dataStart, bool* base64) const
{
    const char* text = m_url.c_str();
    const Position length = m_url.length();
    Position pos = 0;
    Position start = 0;
    *base64 = false;

    skipBlanks(text, length, pos);
    if (!readToken(text, length, pos, &start) || !XPStringUtils::matchesLowerCase(text + start, pos - start, "data"))
        return false;
    skipBlanks(text, length, pos);
    if (pos >= length || text[pos++] != ':')
        return false;
    skipBlanks(text, length, pos);
    // The bare form has to be caught here, ahead of the comma that the other forms must have. With
    // the start set to the length, decodeEscaped completes at once with no bytes.
    if (pos == length) {
        *dataStart = length;
        return true;
    }

    // The type may be missing, so "data:,x" goes straight on to the comma. Once a type is read, a
    // slash and a subtype must follow, which is why "data:text,x" fails.
    if (readToken(text, length, pos)) {
        skipBlanks(text, length, pos);
        if (pos >= length || text[pos++] != '/')
            return false;
        skipBlanks(text, length, pos);
        if (!readToken(text, length, pos))
            return false;
        skipBlanks(text, length, pos);
    }
    while (pos < length && text[pos] == ';') {
        ++pos;
        skipBlanks(text, length, pos);
        if (!readToken(text, length, pos, &start))
            return false;
        const Position nameLength = pos - start;
        skipBlanks(text, length, pos);
        // The word marks the encoding only when the comma comes next. In ";base64=yes," it is a
        // parameter name, and in ";base64;charset=x," it fails for want of "=". The position stays
        // on the comma for the check after the loop.
        if (pos < length && text[pos] == ','
            && XPStringUtils::matchesLowerCase(text + start, nameLength, "base64")) {
            *base64 = true;
            break;
        }
        if (pos >= length || text[pos++] != '=')
            return false;
        skipBlanks(text, length, pos);
        const bool value = pos < length && text[pos] == '"' ? readQuotedString(text, length, pos)
                                                            : readToken(text, length, pos);
        if (!value)
            return false;
        skipBlanks(text, length, pos);
    }
    if (pos >= length || text[pos] != ',')
        return false;
    *dataStart = pos + 1;
    return true;
}

void DataProtocolDecoder::decodeAndForwardData()
{
    Position pos = 0;
    bool base64 = false;
    if (!parseHeader(&pos, &base64)) {
        m_connection->setStatus(URLConnection::kFailedToOpen);
        m_receiver->onData(m_connection, m_buffer, 0);
        return;
    }
    const char* text = m_url.c_str();
    const Position length = m_url.length();
    // A receiver may abort between blocks; after the block that carries
    // the final status the connection is no longer the decoder's to touch.
    while (m_connection->getStatus() == URLConnection::kRunning) {
        const Position count =
            base64 ? decodeBase64(text, length, &pos) : decodeEscaped(text, length, &pos);
        // Taken before the call because the receiver may release the connection during the final
        // one. After an earlier block the connection must still exist, since the loop condition
        // reads its status again.
        const bool final = m_connection->getStatus() != URLConnection::kRunning;
        m_receiver->onData(m_connection, m_buffer, static_cast<int>(count));
        if (final)
            return;
    }
}

unsigned long DataProtocolDecoder::decodeBase64(const char* text, unsigned long length,
                                                unsigned long* pos)
{
    Position p = *pos;
    Position count = 0;
    // A turn writes up to three bytes. At 4092 there are four free and another quantum fits; at
    // 4095 only one is free, so a full block is 4095 bytes. Data of exactly that size leaves the
    // status running and is followed by an empty final block.
    while (kOutputBufferSize - count > 2) {
        int values[4];
        int have = 0;
        bool pad = false;
        while (have < 4 && p < length) {
            const unsigned char c = nextDataByte(text, length, p);
            // The bound keeps bytes from 0x80 up from indexing past the table's 128 entries; they
            // are skipped like other foreign characters.
            const short value = c < 128 ? ConversionTable[c] : -1;
            if (value == -2) {
                pad = true;
                break;
            }
            if (value >= 0)
                values[have++] = value;
        }
        if (pad && have < 2) {
            // An "=" cannot begin a quantum or stand second in one.
            m_connection->setStatus(URLConnection::kFailedToOpen);
            break;
        }
        // From two values on, n values give n - 1 bytes; a lone one gives none. "SGk=" reads 18, 6
        // and 36: 18 << 2 | 6 >> 4 is 72, "H", and 6 << 4 | 36 >> 2 is 105, "i". The casts drop
        // the high bits that already went into the byte before.
        if (have >= 2)
            m_buffer[count++] = static_cast<unsigned char>(values[0] << 2 | values[1] >> 4);
        if (have >= 3)
            m_buffer[count++] = static_cast<unsigned char>(values[1] << 4 | values[2] >> 2);
        if (have == 4)
            m_buffer[count++] = static_cast<unsigned char>(values[2] << 6 | values[3]);
        if (pad || have < 4) {
            // Padding closes the data; so does the end of the input, with
            // or without it.
            m_connection->setStatus(URLConnection::kComplete);
            break;
        }
    }
    *pos = p;
    return count;
}

unsigned long DataProtocolDecoder::decodeEscaped(const char* text, unsigned long length,
                                                 unsigned long* pos)
{
    Position p = *pos;
    Position count = 0;
    while (count < kOutputBufferSize && p < length)
        m_buffer[count++] = nextDataByte(text, length, p);
    // Tested after the filling, so input that ends exactly at 4096 bytes completes in that same
    // block and no empty one follows.
    if (p >= length)
        m_connection->setStatus(URLConnection::kComplete);
    *pos = p;
    return count;
}
