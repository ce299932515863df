// Decodes a data: URL (RFC 2397) and hands its bytes to a receiver, all
// before the host's getData returns:
//
//     data:[type/subtype][;name=value]*[;base64],data
//
// Type, subtype, parameter names and values are tokens of RFC 2045 (a
// value may also be a quoted string); blanks may stand between them. The
// media type is checked, not kept. The data is percent-decoded and then,
// when marked base64, base64-decoded (characters outside the alphabet are
// skipped). "data:" alone is an empty resource. Anything else is a bad URL:
// the receiver gets one call with no bytes and the status "open failed".
#ifndef DATA_PROTOCOL_DECODER_H
#define DATA_PROTOCOL_DECODER_H

#include "XPString.h"

class DataProtocolConnection;
class URLReceiver;

class DataProtocolDecoder {
public:
    static constexpr int kOutputBufferSize = 4096;
    // Base64 values of the 7-bit codes: 0 to 63 for the alphabet, -2 for
    // the pad "=", -1 for every other code.
    static const short ConversionTable[128];

    // The URL stays the caller's and must outlive the decoder.
    DataProtocolDecoder(const XPString& url, DataProtocolConnection* connection,
                        URLReceiver* receiver);
    DataProtocolDecoder(const DataProtocolDecoder&) = delete;
    DataProtocolDecoder& operator=(const DataProtocolDecoder&) = delete;

    // Whether the URL starts with "data" (any case) and ":", blanks allowed
    // before either.
    static bool URLIsDataProtocol(const XPString& url);
    // What a host's getData does with a data: URL: makes the connection
    // (running), decodes the whole URL into the receiver and answers the
    // connection, whose status then tells the outcome.
    static DataProtocolConnection* openDataURL(const XPString& url, URLReceiver* receiver);

    // Reads the header, then delivers the data in blocks of at most the
    // buffer's size while the connection runs; the block that carries the
    // final status is the last thing the decoder does with the connection.
    void decodeAndForwardData();
    // Decodes base64 from *pos into the buffer, whole quanta while three
    // bytes fit; answers the count and leaves *pos after what was read.
    // Sets the status complete at the end of the input or at a closing
    // "=", failed at an "=" that begins a quantum.
    unsigned long decodeBase64(const char* text, unsigned long length, unsigned long* pos);
    // Fills the buffer with percent-decoded bytes; complete at the end.
    unsigned long decodeEscaped(const char* text, unsigned long length, unsigned long* pos);

private:
    // Where the data starts and whether it is base64; false for a bad
    // header. A bare "data:" is good with no data.
    bool parseHeader(unsigned long* dataStart, bool* base64) const;

    const XPString& m_url;
    DataProtocolConnection* m_connection;
    URLReceiver* m_receiver;
    unsigned char m_buffer[kOutputBufferSize];
};

#endif // DATA_PROTOCOL_DECODER_H
