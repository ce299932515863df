// Whoever waits for a resource as text (a script, a style sheet): told
// once, when the transfer has ended, with the text as UTF-8.
#ifndef STRING_CONTENT_RECIPIENT_H
#define STRING_CONTENT_RECIPIENT_H

#include "XPString.h"

class StringContentRecipient {
public:
    // ok is false when the transfer failed; text is then what had arrived.
    virtual void transferComplete(const XPString& text, const XPString& contentType,
                                  const XPString& url, bool ok) = 0;

protected:
    virtual ~StringContentRecipient() = default;
};

#endif // STRING_CONTENT_RECIPIENT_H
