// The host's clipboard as selection copying writes into it: it takes
// text only, as UTF-8.
#ifndef SYSTEM_CLIPBOARD_H
#define SYSTEM_CLIPBOARD_H

#include <cstdint>

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    // `length` bytes of UTF-8 at `text` (not NUL-terminated).
    virtual void setText(const char* text, uint32_t length) = 0;
};

#endif // SYSTEM_CLIPBOARD_H
