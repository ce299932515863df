/*
 * Turns the blocks of a transfer into UTF-8 text and hands that text over from its destructor.
 * onData picks a decoding chain from the first two bytes, feeds it, and ends the object once the
 * status says the transfer is over; the chain leads to decode on this same object. There m_state
 * goes from the unknown encoding to UTF-16 or pass-through, then to finished or failed. m_count
 * and m_bytes serve several stages in turn, so m_count must be back at zero before the next stage
 * starts.
 */
#include "URLContentReceiver.h"

#include "StringContentRecipient.h"
#include "URLConnection.h"
#include "XPStringUtils.h"
#include "XPUString.h"

namespace {

// Units converted per step: the text grows in bounded slices.
const int kUnitsPerStep = 256;

bool isHighSurrogate(unsigned short unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

URLContentReceiver::URLContentReceiver(StringContentRecipient* recipient)
    : m_recipient(recipient)
{
}

URLContentReceiver::~URLContentReceiver()
{
    // The strings are members of an object being destroyed, so a recipient must copy what it wants
    // to keep.
    if (m_recipient)
        m_recipient->transferComplete(m_text, m_contentType, m_url, m_state == kFinished);
}

// Must not follow an onData call that saw the transfer end: the object is already deleted by then.
void URLContentReceiver::abandon()
{
    if (m_state != kFinished)
        m_state = kFailed;
    finish();
}

// A repeated field replaces the earlier value.
void URLContentReceiver::reportHeaderField(const XPString& name, const XPString& value)
{
    XPString lowered(name);
    XPStringUtils::tolower(lowered);
    if (lowered == XPString("content-type"))
        m_contentType = value;
    else if (lowered == XPString("url"))
        m_url = value;
}

int URLContentReceiver::onData(URLConnection* connection, unsigned char* data, int length)
{
    // No connection counts as an abort, so such a call ends the transfer and deletes the receiver.
    const int status = connection ? connection->getStatus() : URLConnection::kAborted;
    if (!data || length < 0)
        length = 0;
    // The full count is answered even for bytes passed over after a failure, so the connection is
    // not told to stop before it reports the end.
    const int taken = length;

    // A chain that failed (bad compressed data, a text past the cap) is
    // fed nothing more; the rest of the body is passed over until the end.
    if (!URLConnection::isFailure(status) && m_state != kFailed) {
        const bool last = status == URLConnection::kComplete;
        const unsigned char* rest = data;
        int left = length;
        // startChain moves rest and left past what it used up. If there is still no chain, fewer
        // than two bytes have come. A last call without bytes must go down the chain too, or its
        // links would not learn of the end.
        bool decoded = m_chain || startChain(rest, left, last);
        if (decoded && m_chain && (left > 0 || last))
            decoded = m_chain->decode(reinterpret_cast<const char*>(rest), left, last);
        if (!decoded)
            m_state = kFailed;
    }

    if (status == URLConnection::kComplete) {
        if (m_state != kFailed)
            m_state = kFinished;
        finish();
    } else if (URLConnection::isFailure(status)) {
        // Text that the chain had already brought to its end stays good even if the connection
        // fails afterwards.
        if (m_state != kFinished)
            m_state = kFailed;
        finish();
    }
    // After finish the object is gone, so no member may be touched here.
    return taken;
}

bool URLContentReceiver::startChain(const unsigned char*& data, int& length, bool last)
{
    if (last && length <= 2) {
        // A whole body of two bytes or fewer cannot be compressed.
        m_chain = this;
        if (m_count == 1) {
            // Copied out first, because decode stores into m_bytes from the start again. The block
            // itself stays in data and length for onData to feed.
            const char held = static_cast<char>(m_bytes[0]);
            m_count = 0;
            return decode(&held, 1, false);
        }
        return true;
    }
    if (length == 0 || (length == 1 && m_count == 0)) {
        // Not yet two bytes to choose the chain by.
        if (length == 1)
            m_bytes[m_count++] = *data++;
        length = 0;
        return true;
    }
    // With blocks "x" and "yz", x was held, y completes the pair and z is left for onData.
    while (m_count < 2) {
        m_bytes[m_count++] = *data++;
        --length;
    }
    const char head[2] = {static_cast<char>(m_bytes[0]), static_cast<char>(m_bytes[1])};
    m_count = 0;
    m_chain = Decoder::findDecoder(head[0], head[1], this);
    return m_chain->decode(head, 2, false);
}

bool URLContentReceiver::decode(const char* data, int length, bool last)
{
    // Input after the end is passed over and is not an error.
    if (m_state == kFinished || m_state == kFailed)
        return true;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    if (!bytes || length < 0)
        length = 0;

    bool decoded = true;
    if (m_state == kEncodingUnknown)
        decoded = takeMarkBytes(bytes, length, last);
    if (decoded && m_state == kPassThrough)
        decoded = appendText(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length));
    else if (decoded && (m_state == kUTF16LittleEndian || m_state == kUTF16BigEndian))
        decoded = decodeUTF16(bytes, length, last);
    if (!decoded) {
        m_state = kFailed;
        return false;
    }
    if (last)
        m_state = kFinished;
    return true;
}

// UTF-16 is settled at the second byte, everything else at the third: EF BB BF vanishes, while
// "var" is appended whole. data and length move along, so decode goes on with the rest.
bool URLContentReceiver::takeMarkBytes(const unsigned char*& data, int& length, bool last)
{
    while (length > 0 && m_state == kEncodingUnknown) {
        m_bytes[m_count++] = *data++;
        --length;
        if (m_count == 2 && m_bytes[0] == 0xFF && m_bytes[1] == 0xFE) {
            m_state = kUTF16LittleEndian;
            m_count = 0;
        } else if (m_count == 2 && m_bytes[0] == 0xFE && m_bytes[1] == 0xFF) {
            m_state = kUTF16BigEndian;
            m_count = 0;
        } else if (m_count == 3) {
            m_state = kPassThrough;
            m_count = 0;
            const bool utf8Mark = m_bytes[0] == 0xEF && m_bytes[1] == 0xBB && m_bytes[2] == 0xBF;
            if (!utf8Mark && !appendText(reinterpret_cast<const char*>(m_bytes), 3))
                return false;
        }
    }
    if (m_state == kEncodingUnknown && last) {
        // A body too short for any mark is text as it stands.
        const uint32_t held = m_count;
        m_count = 0;
        m_state = kFinished;
        return appendText(reinterpret_cast<const char*>(m_bytes), held);
    }
    return true;
}

bool URLContentReceiver::decodeUTF16(const unsigned char* data, int length, bool last)
{
    const bool littleEndian = m_state == kUTF16LittleEndian;
    // The bytes E9 00 give 0x00E9 in little-endian order, 00 E9 the same in big-endian order.
    auto unitOf = [littleEndian](unsigned char first, unsigned char second) {
        return static_cast<unsigned short>(littleEndian ? first | (second << 8)
                                                        : (first << 8) | second);
    };

    unsigned short units[kUnitsPerStep];
    int count = 0;
    if (m_count == 1 && length > 0) {
        units[count++] = unitOf(m_bytes[0], data[0]);
        m_count = 0;
        ++data;
        --length;
    }
    for (; length >= 2; data += 2, length -= 2) {
        // Flushed only when another unit needs the room, so the closing call below still holds the
        // units that last applies to.
        if (count == kUnitsPerStep) {
            if (!appendUnits(units, count, false))
                return false;
            count = 0;
        }
        units[count++] = unitOf(data[0], data[1]);
    }
    if (length == 1) {
        m_bytes[0] = data[0];
        m_count = 1;
    }
    if (last)
        m_count = 0; // an odd last byte is no character
    return appendUnits(units, count, last);
}

bool URLContentReceiver::appendUnits(unsigned short* units, int count, bool last)
{
    // A surrogate pair split between two steps or two blocks is joined.
    unsigned short joined[kUnitsPerStep + 1];
    int total = 0;
    if (m_pendingHighSurrogate) {
        joined[total++] = m_pendingHighSurrogate;
        m_pendingHighSurrogate = 0;
    }
    for (int i = 0; i < count; ++i)
        joined[total++] = units[i];
    // With D83D at the end of one step and DE00 at the start of the next, D83D waits here and both
    // convert together. On the last call a lone one is converted as it is.
    if (!last && total > 0 && isHighSurrogate(joined[total - 1]))
        m_pendingHighSurrogate = joined[--total];
    if (total == 0)
        return true;
    const XPString text = XPUString(joined, total, false).getXPString();
    return appendText(text.c_str(), text.length());
}

bool URLContentReceiver::appendText(const char* text, uint32_t length)
{
    // Subtracting cannot wrap, since m_text stays within the cap, whereas adding the two lengths
    // could. A text of exactly the cap passes.
    if (length > kMaxResourceSize - m_text.length())
        return false;
    if (length > 0)
        m_text.append(text, length);
    return true;
}

void URLContentReceiver::finish()
{
    // Without a chain (no two bytes came before the end) the object deletes itself directly.
    // Callers must not use it afterwards.
    Decoder* head = m_chain ? m_chain : this;
    delete head;
}
