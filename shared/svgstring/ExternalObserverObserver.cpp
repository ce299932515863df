/*
 * Passes the default capacity of 200, or the caller's own, on to Subject.
 */
#include "ExternalObserverObserver.h"

ExternalObserverObserver::ExternalObserverObserver() : Subject(kDefaultCapacity) {}

ExternalObserverObserver::ExternalObserverObserver(unsigned int capacity) : Subject(capacity) {}

ExternalObserverObserver::~ExternalObserverObserver() {}
