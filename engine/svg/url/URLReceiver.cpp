/*
 * Supplies the receiver's out-of-line destructor and a header-field method that does nothing.
 */
#include "URLReceiver.h"

URLReceiver::~URLReceiver() = default;

void URLReceiver::reportHeaderField(const XPString&, const XPString&) {}
