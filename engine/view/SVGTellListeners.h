// Tells every listener of a list, in order. A listener may add or remove
// listeners (itself included) while it is told: the calls go to a copy of
// the list, each entry counted until the round is over.
#ifndef SVG_TELL_LISTENERS_H
#define SVG_TELL_LISTENERS_H

#include <vector>

#include "SOMObject.h"

template <class Listener, class Call>
void SVGTellListeners(const std::vector<Listener*>& list, Call call)
{
    struct Held {
        std::vector<Listener*> listeners;
        ~Held()
        {
            for (Listener* listener : listeners)
                SOMRelease(listener);
        }
    } held;
    held.listeners.reserve(list.size());
    for (Listener* listener : list) {
        SOMAddRef(listener);
        held.listeners.push_back(listener);
    }
    for (Listener* listener : held.listeners)
        call(listener);
}

#endif // SVG_TELL_LISTENERS_H
