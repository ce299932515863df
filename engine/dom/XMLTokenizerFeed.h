// How input bytes reach the tokenizer (expat).
//
// The distribution's expat scans a token that is still incomplete at the
// end of its input again from its start each time more bytes arrive, so one
// huge attribute value, comment or processing instruction fed in blocks
// costs time in the square of its length. While the tokenizer is inside
// such a token (longer than the block that left it incomplete), the feed
// keeps further bytes back until there are as many of them as the token has
// so far, and then hands them over in one piece: the token's length at
// least doubles between two scans of it, so the scanning stays linear in
// the input. Bytes kept back could not have made an event sooner than the
// token's end, and they reach the tokenizer in their order, so the events,
// errors and positions are those of feeding every byte at once.
#ifndef XML_TOKENIZER_FEED_H
#define XML_TOKENIZER_FEED_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <expat.h>

#include "LargeBlocks.h"

class XMLTokenizerMemory;

class XMLTokenizerFeed {
public:
    explicit XMLTokenizerFeed(XML_Parser parser) : m_parser(parser) {}
    XMLTokenizerFeed(const XMLTokenizerFeed&) = delete;
    XMLTokenizerFeed& operator=(const XMLTokenizerFeed&) = delete;

    // Hands the bytes over, or keeps them back (see above); the final flag
    // hands over everything kept. False when the tokenizer failed.
    bool parse(const char* bytes, std::size_t length, bool isFinal);
    // The tokenizer's own buffer: fill it, then parseBuffer. Null when it
    // cannot be had.
    void* getBuffer(int size);
    bool parseBuffer(int length, bool isFinal);
    // Hands over whatever is kept back, without ending the input.
    bool flush();

    // Forgets the tokenizer, which is about to go: nothing more is fed.
    void detach();

    // The budget the kept bytes count in (null: none). Bytes that would
    // pass it are not kept: the parse fails instead.
    void setMemory(XMLTokenizerMemory* memory) { m_memory = memory; }

    // Bytes kept back so far (for tests).
    std::size_t heldBytes() const { return m_held.size(); }

    // An incomplete token shorter than this, or than the block that left
    // it incomplete, is scanned again as it grows: that costs each block at
    // most its own length or this much extra.
    static constexpr std::size_t kLongToken = 1024;

private:
    // Gives the bytes to the tokenizer, in pieces its int count can take.
    bool feed(const char* bytes, std::size_t length, bool isFinal);
    // Gives the kept bytes to the tokenizer and lets them go.
    bool handOverHeld(bool isFinal);
    // Lets the kept bytes go.
    void dropHeld();
    // Room for this many kept bytes, within the budget; false when there
    // is none.
    bool reserveKept(std::size_t bytes);
    // Keeps further bytes back while the tokenizer sits in a token longer
    // than the piece just given.
    void watchForLongToken(std::size_t pieceLength);

    using HeldBytes = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;

    XML_Parser m_parser;
    // Bytes given to the tokenizer so far.
    uint64_t m_fed = 0;
    // Bytes kept back, and how many to gather before they go.
    HeldBytes m_held;
    std::size_t m_holdUntil = 0;
    // The block getBuffer handed out last.
    void* m_buffer = nullptr;
    XMLTokenizerMemory* m_memory = nullptr;
};

#endif // XML_TOKENIZER_FEED_H
