// Bits packed as deflate packs them, from the low end of each byte up.
// Each put writes a whole word, of which only the bytes filled count, so
// the output needs a word's room past its last byte.
#ifndef TOOLS_DEFLATE_BIT_WRITER_H
#define TOOLS_DEFLATE_BIT_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

class DeflateBitWriter {
public:
    static constexpr size_t kSpareRoom = 8;

    explicit DeflateBitWriter(uint8_t* out) : m_start(out), m_next(out) {}

    // count is at most 56.
    void put(uint64_t bits, unsigned count)
    {
        m_bits |= bits << m_count;
        m_count += count;
        store(m_next, m_bits);
        m_next += m_count >> 3;
        m_bits >>= m_count & 56;
        m_count &= 7;
    }

    // Codes of symbols[0..count), each code (bits << 6 | length) from
    // codes, none longer than longest bits. The state is kept in locals,
    // which the stores through bytes would otherwise make the compiler
    // read again for every symbol; and where two codes fit in the word
    // with what is left of a byte, two are put for each store, halving
    // the chain of shifts each code waits for.
    void putSymbols(const uint16_t* symbols, size_t count, const uint64_t* codes, unsigned longest)
    {
        uint64_t bits = m_bits;
        unsigned filled = m_count;
        uint8_t* next = m_next;
        auto add = [&](uint16_t symbol) {
            const uint64_t code = codes[symbol];
            bits |= (code >> 6) << filled;
            filled += unsigned(code & 63);
        };
        auto flush = [&] {
            store(next, bits);
            next += filled >> 3;
            bits >>= filled & 56;
            filled &= 7;
        };
        size_t i = 0;
        if (7 + 2 * longest <= 64) {
            for (; i + 2 <= count; i += 2) {
                add(symbols[i]);
                add(symbols[i + 1]);
                flush();
            }
        }
        for (; i < count; ++i) {
            add(symbols[i]);
            flush();
        }
        m_bits = bits;
        m_count = filled;
        m_next = next;
    }

    // On to the next byte boundary; the bits up to it are zeros.
    void align()
    {
        if (m_count) {
            ++m_next;
            m_bits = 0;
            m_count = 0;
        }
    }

    // Bytes put as they are, after align().
    void copy(const uint8_t* bytes, size_t count)
    {
        if (count)
            std::memcpy(m_next, bytes, count);
        m_next += count;
    }

    // Bits put in all, and in the last byte.
    uint64_t bits() const { return 8 * uint64_t(m_next - m_start) + m_count; }
    unsigned filled() const { return m_count; }
    // Bytes used, the last partly filled one included.
    size_t size() const { return size_t(m_next - m_start) + (m_count ? 1 : 0); }

private:
    static void store(uint8_t* bytes, uint64_t value)
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        value = __builtin_bswap64(value);
#endif
        std::memcpy(bytes, &value, sizeof value);
    }

    uint8_t* m_start;
    uint8_t* m_next;
    uint64_t m_bits = 0;
    unsigned m_count = 0;
};

#endif // TOOLS_DEFLATE_BIT_WRITER_H
