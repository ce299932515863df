// Something waiting for a Subject (most often for a URL to finish loading).
// It counts the subjects it is attached to.
#ifndef OBSERVER_H
#define OBSERVER_H

#include <cstdint>

class Subject;

class Observer {
public:
    Observer() : m_observedCount(0) {}
    Observer(const Observer& other) : m_observedCount(other.m_observedCount) {}
    Observer& operator=(const Observer&) = default;
    virtual ~Observer() {}

    // Told once per attachment; the observer is already detached.
    virtual void Update(Subject* subject, bool flag) = 0;

    int32_t CountObserved() const { return m_observedCount; }

protected:
    // For observers whose count means more than their attachments (an SVG
    // element counts the resources pending below it too).
    void addToObservedCount(int32_t delta) { m_observedCount += delta; }

private:
    friend class Subject;
    int32_t m_observedCount;
};

#endif // OBSERVER_H
