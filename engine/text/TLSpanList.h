// The layout engine's spans in logical order. The list links the spans
// but does not own them: whoever empties it deletes them.
#ifndef TL_SPAN_LIST_H
#define TL_SPAN_LIST_H

class TLSpan;

class TLSpanList {
public:
    TLSpanList() = default;
    TLSpanList(const TLSpanList&) = delete;
    TLSpanList& operator=(const TLSpanList&) = delete;

    TLSpan* getHead() const { return m_head; }
    TLSpan* getTail() const { return m_tail; }

    // Before the position; a null position appends at the tail.
    void insertBefore(TLSpan* position, TLSpan* span);
    // After the position; a null position inserts at the head.
    void insertAfter(TLSpan* position, TLSpan* span);
    // Unlinks the span and clears its links.
    void remove(TLSpan* span);
    // Takes the other list's spans, leaving it empty.
    void transferListFrom(TLSpanList& other);

private:
    TLSpan* m_head = nullptr;
    TLSpan* m_tail = nullptr;
};

#endif // TL_SPAN_LIST_H
