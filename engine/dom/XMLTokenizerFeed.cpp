#include "XMLTokenizerFeed.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// The tokenizer counts a piece's bytes in an int.
constexpr std::size_t kLargestPiece = std::size_t(1) << 30;

} // namespace

bool XMLTokenizerFeed::feed(const char* bytes, std::size_t length, bool isFinal)
{
    do {
        const std::size_t piece = std::min(length, kLargestPiece);
        const bool last = isFinal && piece == length;
        if (XML_Parse(m_parser, bytes, static_cast<int>(piece), last ? 1 : 0) != XML_STATUS_OK)
            return false;
        m_fed += piece;
        bytes += piece;
        length -= piece;
    } while (length > 0);
    return true;
}

void XMLTokenizerFeed::watchForLongToken(std::size_t pieceLength)
{
    // The tokenizer's current position is the start of the token it could
    // not finish; everything after it is that token so far.
    const XML_Index position = XML_GetCurrentByteIndex(m_parser);
    if (position < 0 || static_cast<uint64_t>(position) > m_fed)
        return;
    const uint64_t pending = m_fed - static_cast<uint64_t>(position);
    // A token shorter than the piece that could not finish it costs no
    // more to scan again than that piece did.
    if (pending >= kLongToken && pending >= pieceLength)
        m_holdUntil = static_cast<std::size_t>(
            std::min<uint64_t>(pending, std::numeric_limits<std::size_t>::max()));
}

bool XMLTokenizerFeed::flush()
{
    if (m_held.empty()) {
        m_holdUntil = 0;
        return true;
    }
    std::string held;
    held.swap(m_held);
    m_holdUntil = 0;
    const bool ok = feed(held.data(), held.size(), false);
    if (ok)
        watchForLongToken(held.size());
    return ok;
}

bool XMLTokenizerFeed::parse(const char* bytes, std::size_t length, bool isFinal)
{
    if (m_holdUntil != 0) {
        try {
            if (length)
                m_held.append(bytes, length);
        } catch (const std::bad_alloc&) {
            // No room to keep them: what is kept goes first, then these.
            if (!flush())
                return false;
            m_holdUntil = 0;
            const bool ok = feed(bytes, length, isFinal);
            if (ok && !isFinal)
                watchForLongToken(length);
            return ok;
        }
        if (!isFinal && m_held.size() < m_holdUntil)
            return true;
        if (!isFinal)
            return flush();
        std::string held;
        held.swap(m_held);
        m_holdUntil = 0;
        return feed(held.data(), held.size(), true);
    }
    const bool ok = feed(bytes, length, isFinal);
    if (ok && !isFinal)
        watchForLongToken(length);
    return ok;
}

void* XMLTokenizerFeed::getBuffer(int size)
{
    m_buffer = size < 0 ? nullptr : XML_GetBuffer(m_parser, size);
    return m_buffer;
}

bool XMLTokenizerFeed::parseBuffer(int length, bool isFinal)
{
    void* filled = m_buffer;
    m_buffer = nullptr;
    if (length < 0)
        return false;
    if (m_holdUntil != 0) {
        // The bytes sit in the tokenizer's buffer but do not count as given
        // yet: they join the kept ones instead.
        if (length > 0 && !filled)
            return false;
        return parse(static_cast<const char*>(filled), static_cast<std::size_t>(length), isFinal);
    }
    if (XML_ParseBuffer(m_parser, length, isFinal ? 1 : 0) != XML_STATUS_OK)
        return false;
    m_fed += static_cast<uint64_t>(length);
    if (!isFinal)
        watchForLongToken(static_cast<std::size_t>(length));
    return true;
}
