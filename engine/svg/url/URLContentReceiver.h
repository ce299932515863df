// Collects one fetched resource as UTF-8 text for a recipient (scripts,
// style sheets): a gzip or zlib body is inflated first; a UTF-16 body
// with a byte-order mark is converted; a UTF-8 byte-order mark is
// dropped; anything else is taken byte for byte.
//
// Made with new by its user and handed to getData; from then on the
// transfer owns it: it deletes itself (and its decoding chain) when the
// connection reports the end, telling the recipient exactly once. Its
// user keeps the connection and ends it itself.
#ifndef URL_CONTENT_RECEIVER_H
#define URL_CONTENT_RECEIVER_H

#include "Decoder.h"
#include "URLReceiver.h"

class StringContentRecipient;

class URLContentReceiver : public URLReceiver, public Decoder {
public:
    // The recipient may be null (the text then goes nowhere).
    explicit URLContentReceiver(StringContentRecipient* recipient);
    URLContentReceiver(const URLContentReceiver&) = delete;
    URLContentReceiver& operator=(const URLContentReceiver&) = delete;
    // Tells the recipient: ok when the whole body arrived and decoded.
    ~URLContentReceiver() override;

    // For its user when the transfer will never report its end (getData
    // answered no connection, or the connection was released first): the
    // recipient is told of the failure and the receiver deletes itself
    // with its decoding chain.
    void abandon();

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    // Takes every byte it is given.
    int onData(URLConnection* connection, unsigned char* data, int length) override;
    // Keeps "Content-Type" and "URL" (names in any case).
    void reportHeaderField(const XPString& name, const XPString& value) override;

    // The last link of the decoding chain: sniffs the byte-order mark and
    // appends the text. False once the text would outgrow the resource cap.
    bool decode(const char* data, int length, bool last) override;

private:
    enum State {
        kEncodingUnknown = 0,
        kUTF16LittleEndian = 1,
        kUTF16BigEndian = 2,
        kPassThrough = 3,
        kFinished = 4,
        kFailed = 5
    };

    // Feeds the body's first bytes, choosing the chain once two are known;
    // false when the chain failed on them.
    bool startChain(const unsigned char*& data, int& length, bool last);
    bool takeMarkBytes(const unsigned char*& data, int& length, bool last);
    bool decodeUTF16(const unsigned char* data, int length, bool last);
    // Converts whole UTF-16 units; a high surrogate at the end waits for
    // its partner unless the stream ends.
    bool appendUnits(unsigned short* units, int count, bool last);
    bool appendText(const char* text, uint32_t length);
    // Deletes the chain and with it this object.
    void finish();

    StringContentRecipient* m_recipient;
    int m_state = kEncodingUnknown;
    // The first bytes of the body: held back until the chain is chosen,
    // then until the byte-order mark is known; in UTF-16 an odd byte left
    // from the previous block.
    unsigned char m_count = 0;
    unsigned char m_bytes[3] = {0, 0, 0};
    unsigned short m_pendingHighSurrogate = 0;
    Decoder* m_chain = nullptr;
    XPString m_text;
    XPString m_contentType;
    XPString m_url;
};

#endif // URL_CONTENT_RECEIVER_H
