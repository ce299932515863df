// A handle on a pooled run of UTF-16 units (host order, no NUL). Copies
// share the pooled value; the last handle to go releases it.
#ifndef UNICODE_RUN_H
#define UNICODE_RUN_H

#include "ByteRunValue.h"

class UnicodeRun {
public:
    // The empty run.
    UnicodeRun();
    UnicodeRun(unsigned long units, const unsigned short* data);
    UnicodeRun(const UnicodeRun& other);
    UnicodeRun& operator=(const UnicodeRun& other);
    ~UnicodeRun();

    void Clear();
    bool IsEmpty() const { return m_value->Length() == 0; }

    unsigned long Length() const { return m_value->Length() / 2; }
    // Never null; not NUL-terminated.
    const unsigned short* Units() const;
    // The pooled value, for identity checks.
    const ByteRunValue* Value() const { return m_value; }

    // The one empty run every empty text shares, made at first use and
    // kept for the life of the process.
    static const UnicodeRun& TheEmptyString();

private:
    struct EmptyTag {};
    explicit UnicodeRun(EmptyTag);

    ByteRunValue* m_value;
};

#endif // UNICODE_RUN_H
