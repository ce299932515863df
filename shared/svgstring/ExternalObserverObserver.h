// A Subject sized for the many observers of a document's external resources.
#ifndef EXTERNAL_OBSERVER_OBSERVER_H
#define EXTERNAL_OBSERVER_OBSERVER_H

#include "Subject.h"

class ExternalObserverObserver : public Subject {
public:
    static const unsigned int kDefaultCapacity = 200;

    ExternalObserverObserver();
    explicit ExternalObserverObserver(unsigned int capacity);
    ~ExternalObserverObserver() override;
};

#endif // EXTERNAL_OBSERVER_OBSERVER_H
