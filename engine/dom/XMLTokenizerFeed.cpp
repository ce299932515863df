#include "XMLTokenizerFeed.h"

#include "XMLTokenizerMemory.h"

#include <algorithm>
#include <cstring>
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
    if (pending < kLongToken || pending < pieceLength)
        return;
    m_holdUntil = static_cast<std::size_t>(std::min<uint64_t>(pending, std::numeric_limits<std::size_t>::max()));
    // Room for all that will be kept, with a block like this one to spare,
    // so that keeping the bytes copies each of them once. Without the
    // memory or past the budget they are left to grow as they come.
    const std::size_t room = m_holdUntil + pieceLength;
    if (!m_memory || m_memory->canKeep(m_held.capacity() + room))
        reserveKept(room);
}

bool XMLTokenizerFeed::reserveKept(std::size_t bytes)
{
    const std::size_t old = m_held.capacity();
    if (bytes <= old)
        return true;
    // While the bytes move, the old room and the new are both held.
    if (m_memory && !m_memory->keep(old + bytes))
        return false;
    try {
        m_held.reserve(bytes);
    } catch (const std::exception&) {
        if (m_memory)
            m_memory->keep(old);
        return false;
    }
    if (m_memory)
        m_memory->keep(m_held.capacity());
    return true;
}

bool XMLTokenizerFeed::flush()
{
    if (m_held.empty()) {
        m_holdUntil = 0;
        return true;
    }
    m_holdUntil = 0;
    const std::size_t length = m_held.size();
    const bool ok = handOverHeld(false);
    if (ok)
        watchForLongToken(length);
    return ok;
}

bool XMLTokenizerFeed::handOverHeld(bool isFinal)
{
    HeldBytes held;
    held.swap(m_held);
    const std::size_t length = held.size();
    void* buffer = length > 0 && length <= kLargestPiece ? XML_GetBuffer(m_parser, static_cast<int>(length))
                                                         : nullptr;
    // The tokenizer works from its own buffer in any case; copying the bytes
    // there ourselves lets our copy go before it scans them, so a long
    // comment is not held here as well while the tokenizer copies it out.
    if (buffer)
        std::memcpy(buffer, held.data(), length);
    const bool ok = buffer || feed(held.data(), length, isFinal);
    HeldBytes().swap(held);
    if (m_memory)
        m_memory->releaseKept();
    if (!buffer)
        return ok;
    if (XML_ParseBuffer(m_parser, static_cast<int>(length), isFinal ? 1 : 0) != XML_STATUS_OK)
        return false;
    m_fed += length;
    return true;
}

bool XMLTokenizerFeed::parse(const char* bytes, std::size_t length, bool isFinal)
{
    if (m_holdUntil != 0) {
        // Bytes past the budget are neither kept nor given: the tokenizer
        // would only need more room for them.
        const std::size_t needed = m_held.size() + length;
        if (needed > m_held.capacity() && !reserveKept(std::max(needed, 2 * m_held.capacity()))) {
            if (m_memory && m_memory->refused())
                return false;
            // No room to keep them: what is kept goes first, then these.
            if (!flush())
                return false;
            m_holdUntil = 0;
            const bool ok = feed(bytes, length, isFinal);
            if (ok && !isFinal)
                watchForLongToken(length);
            return ok;
        }
        m_held.append(bytes, length);
        if (!isFinal && m_held.size() < m_holdUntil)
            return true;
        if (!isFinal)
            return flush();
        m_holdUntil = 0;
        return handOverHeld(true);
    }
    const bool ok = feed(bytes, length, isFinal);
    if (ok && !isFinal)
        watchForLongToken(length);
    return ok;
}

void XMLTokenizerFeed::detach()
{
    m_parser = nullptr;
    m_buffer = nullptr;
    dropHeld();
    m_holdUntil = 0;
}

void XMLTokenizerFeed::dropHeld()
{
    HeldBytes().swap(m_held);
    if (m_memory)
        m_memory->releaseKept();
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
