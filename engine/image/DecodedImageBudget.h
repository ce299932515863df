// The one budget of decoded pixels that all images share. A decoded image
// is held here under its size, most recently used last; when holding one
// more passes the limit, the least recently used others give their pixels
// up (they keep their file's bytes and decode again when drawn next), so
// that a document of many large images never holds more than the limit
// plus the image in hand. An image larger than the limit by itself is not
// held at all. Everything runs on the engine's one thread.
#ifndef DECODED_IMAGE_BUDGET_H
#define DECODED_IMAGE_BUDGET_H

#include <cstdint>
#include <list>
#include <unordered_map>

class DecodedImageBudget {
public:
    // What gives its pixels up when the budget needs them.
    class Holder {
    public:
        // Frees the decoded pixels; the budget has already forgotten them.
        virtual void dropDecodedPixels() = 0;

    protected:
        ~Holder() = default;
    };

    static constexpr uint64_t kDefaultLimit = uint64_t(512) << 20;

    static DecodedImageBudget& shared();

    void setLimit(uint64_t bytes) { m_limit = bytes; }
    uint64_t limit() const { return m_limit; }
    // The decoded bytes held now, and the most ever held at once.
    uint64_t held() const { return m_held; }
    uint64_t peak() const { return m_peak; }

    // Holds the holder's freshly decoded pixels as the most recently used,
    // dropping the least recently used others' until they fit. False, and
    // nothing held, when they pass the limit by themselves.
    bool hold(Holder* holder, uint64_t bytes);
    // The holder's pixels are in use: they become the most recently used.
    void touch(Holder* holder);
    // The holder's pixels are gone (or never were held).
    void release(Holder* holder);

private:
    struct Held {
        Holder* holder;
        uint64_t bytes;
    };
    using Order = std::list<Held>;

    uint64_t m_limit = kDefaultLimit;
    uint64_t m_held = 0;
    uint64_t m_peak = 0;
    // Least recently used first.
    Order m_order;
    std::unordered_map<Holder*, Order::iterator> m_where;
};

#endif // DECODED_IMAGE_BUDGET_H
