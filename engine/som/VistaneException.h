// The exception of the view object and its neighbours. Only what the object
// model needs is here: the code, the texts of a failed call and the
// translation into an error record (exception class 4); the view subsystem
// throws it, for instance when a script framework tries to create a view
// object.
#ifndef VISTANE_EXCEPTION_H
#define VISTANE_EXCEPTION_H

#include <cstdint>

#include "SOMRecords.h"
#include "XPString.h"

class VistaneException {
public:
    enum Code : int16_t { NOT_IMPLEMENTED_ERR = 1, SECURITY_VIOLATION_ERR = 2 };
    enum { kExceptionId = 4 };

    explicit VistaneException(int16_t code) : m_code(code) {}
    virtual ~VistaneException() = default;

    int16_t getCode() const { return m_code; }

    // The text of a failed call whose record carries this exception: the
    // record's extra information is the code.
    static XPString getMessage(const SOMErrorInfo_s* error);

    // Registers the translation of thrown VistaneExceptions and their text
    // with the package; done at library load, again changes nothing.
    static void install();

private:
    int16_t m_code;
};

#endif // VISTANE_EXCEPTION_H
