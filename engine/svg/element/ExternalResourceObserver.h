// What waits for an external resource (an image, a font, a referenced
// document): it counts what is pending in it and below it, and hears the
// end of each load through Update.
#ifndef EXTERNAL_RESOURCE_OBSERVER_H
#define EXTERNAL_RESOURCE_OBSERVER_H

#include "Observer.h"

class ExternalResourceObserver : public Observer {
public:
    ~ExternalResourceObserver() override = default;
    // A load this observer waits for ended (finished) or goes on.
    void Update(Subject* subject, bool finished) override = 0;
    // A load starts below the ancestors / ended there.
    virtual bool IncrementAncestors() = 0;
    virtual bool DecrementAncestors() = 0;
};

#endif // EXTERNAL_RESOURCE_OBSERVER_H
