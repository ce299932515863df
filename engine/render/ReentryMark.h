// The mark of an element whose content (a pattern's tile, a marker, a clip
// path's children) is being processed: reached again before it ends, the
// element is a reference cycle and its caller treats the reference as
// failed. Everything runs on the one drawing thread.
#ifndef REENTRY_MARK_H
#define REENTRY_MARK_H

class ReentryMark {
public:
    // Takes the mark unless it is already taken.
    explicit ReentryMark(bool& busy) : m_busy(busy), m_taken(!busy) { m_busy = true; }
    ReentryMark(const ReentryMark&) = delete;
    ReentryMark& operator=(const ReentryMark&) = delete;
    ~ReentryMark()
    {
        if (m_taken)
            m_busy = false;
    }

    // False when the element was busy already: a cycle.
    bool taken() const { return m_taken; }

private:
    bool& m_busy;
    bool m_taken;
};

#endif // REENTRY_MARK_H
