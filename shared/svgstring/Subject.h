// Something that finishes some work and tells the observers waiting for it.
// Notification is one-shot: each observer is detached before it is told.
#ifndef SUBJECT_H
#define SUBJECT_H

#include "List.h"
#include "Observer.h"

class Subject {
public:
    static const unsigned int kDefaultCapacity = 25;

    Subject();
    explicit Subject(unsigned int capacity);
    // Attached observers are neither told nor uncounted.
    virtual ~Subject();

    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Appends o (twice when attached twice) and counts it.
    virtual void Attach(Observer* o);
    // Removes o and uncounts it when it is attached; otherwise nothing.
    virtual void Detach(Observer* o);
    // Tells every observer, the last attached first, each right after
    // detaching it. Observers may attach or detach from within Update.
    virtual void Notify(bool flag);

    List<Observer*>* GetObservers() const { return m_observers; }

private:
    List<Observer*>* m_observers;
};

#endif // SUBJECT_H
