#include "Subject.h"

Subject::Subject() : m_observers(new List<Observer*>(kDefaultCapacity)) {}

Subject::Subject(unsigned int capacity) : m_observers(new List<Observer*>(capacity)) {}

Subject::~Subject()
{
    delete m_observers;
}

void Subject::Attach(Observer* o)
{
    if (o == nullptr)
        return;
    if (m_observers->Append(o))
        ++o->m_observedCount;
}

void Subject::Detach(Observer* o)
{
    if (o == nullptr || !m_observers->Includes(o))
        return;
    // Uncount every listing that went, so that an observer's count always
    // equals the number of times it is listed.
    const int32_t before = m_observers->Count();
    m_observers->Remove(o);
    o->m_observedCount -= before - m_observers->Count();
}

void Subject::Notify(bool flag)
{
    // Walking down from the end, with the index clamped to the list as it
    // shrinks: observers detached by another's Update are skipped, and one
    // that attaches again lands behind the walk and is not told twice.
    long i = m_observers->Count();
    for (;;) {
        const long count = m_observers->Count();
        if (i > count)
            i = count;
        if (i == 0)
            return;
        --i;
        Observer* o = nullptr;
        if (!m_observers->Get(i, o) || o == nullptr)
            return;
        Detach(o);
        o->Update(this, flag);
    }
}
