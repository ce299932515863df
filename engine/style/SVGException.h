// The error that SVG value operations visible to scripts throw, and the
// texts scripts see for it.
#ifndef SVG_EXCEPTION_H
#define SVG_EXCEPTION_H

#include <cstdint>

#include "SOMRecords.h"
#include "XPString.h"

class SVGException {
public:
    enum Code : int16_t {
        SVG_WRONG_TYPE_ERR = 0,
        SVG_INVALID_VALUE_ERR = 1,
        SVG_MATRIX_NOT_INVERTABLE = 2
    };
    // Its row in the package's exception table.
    enum { kExceptionId = 3 };

    explicit SVGException(int16_t code) : m_code(code) {}
    virtual ~SVGException() = default;

    int16_t getCode() const { return m_code; }

    // The text of a failed call whose record carries this exception: the
    // record's extra information is the code.
    static XPString getMessage(const SOMErrorInfo_s* error);

    // Registers the translation of thrown SVGExceptions and their texts
    // with the package; done at library load, again changes nothing.
    static void install();

private:
    int16_t m_code;
};

#endif // SVG_EXCEPTION_H
