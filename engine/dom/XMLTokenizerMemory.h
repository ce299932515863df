// The memory one parse's tokenizer (expat) and its feed hold, kept within
// the document's size limit.
//
// A comment, attribute value or processing instruction that never ends is
// held whole until it does: the tokenizer keeps the token so far in one
// buffer that doubles as it grows, and the feed keeps the next bytes back
// (see XMLTokenizerFeed.h). Counting only the input bytes, a limit of N
// bytes let a parse hold about 1.5 N before it stopped. With this budget a
// request that would take the tokenizer's blocks and the kept bytes past
// the limit is refused instead: the tokenizer reports that it ran out of
// memory and the parser turns that into its "too large" error.
#ifndef XML_TOKENIZER_MEMORY_H
#define XML_TOKENIZER_MEMORY_H

#include <cstddef>
#include <cstdint>

#include <expat.h>

class XMLTokenizerMemory {
public:
    XMLTokenizerMemory() = default;
    XMLTokenizerMemory(const XMLTokenizerMemory&) = delete;
    XMLTokenizerMemory& operator=(const XMLTokenizerMemory&) = delete;

    // The most bytes of a document's input the tokenizer's blocks and the
    // kept bytes may take together, beyond what the tokenizer takes for
    // itself (kOwnBytes); 0 for no limit.
    void setLimit(uint64_t bytes) { m_limit = bytes == 0 ? 0 : bytes + kOwnBytes; }
    // Whether a request was refused for the limit.
    bool refused() const { return m_refused; }
    // What the tokenizer's blocks and the kept bytes take now.
    uint64_t held() const { return m_blockBytes + m_keptBytes; }

    // The feed's room for kept bytes becomes `bytes`: false (and refused)
    // when that would pass the limit.
    bool keep(std::size_t bytes);
    // Whether the room for kept bytes could become `bytes`.
    bool canKeep(std::size_t bytes) const { return bytes <= m_keptBytes || fits(bytes - m_keptBytes); }
    void releaseKept() { m_keptBytes = 0; }

    // The tokenizer's allocation functions. A block belongs to the budget
    // that was current on its thread when it was made (see Scope) and is
    // counted there until it goes; blocks made with no current budget are
    // not counted.
    static const XML_Memory_Handling_Suite suite;

    // Makes a budget current on this thread for the scope's life: every
    // call into the tokenizer that may allocate runs inside one.
    class Scope {
    public:
        explicit Scope(XMLTokenizerMemory& memory);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        XMLTokenizerMemory* m_previous;
    };

    // Room for the tokenizer's own state (its tables, pools and first
    // buffer take a few kilobytes), so that a small limit still lets a
    // document as large as itself through.
    static constexpr uint64_t kOwnBytes = 256 << 10;

private:
    // Whether `more` bytes fit.
    bool fits(uint64_t more) const { return m_limit == 0 || (more <= m_limit && held() <= m_limit - more); }
    // The same, marking the budget refused when they do not.
    bool admit(uint64_t more);

    static void* allocate(std::size_t bytes);
    static void* reallocate(void* block, std::size_t bytes);
    static void release(void* block);

    uint64_t m_limit = 0;
    uint64_t m_blockBytes = 0;
    uint64_t m_keptBytes = 0;
    bool m_refused = false;
};

#endif // XML_TOKENIZER_MEMORY_H
