// The exception every DOM operation raises: a DOM level 2 code (1 to 15)
// or 16 for an operation this DOM does not offer. Thrown and caught by
// value.
#ifndef XP_DOM_EXCEPTION_H
#define XP_DOM_EXCEPTION_H

#include <cstdint>

#include "XPString.h"

enum XPDOMExceptionCode : uint16_t {
    INDEX_SIZE_ERR = 1,
    DOMSTRING_SIZE_ERR = 2,
    HIERARCHY_REQUEST_ERR = 3,
    WRONG_DOCUMENT_ERR = 4,
    INVALID_CHARACTER_ERR = 5,
    NO_DATA_ALLOWED_ERR = 6,
    NO_MODIFICATION_ALLOWED_ERR = 7,
    NOT_FOUND_ERR = 8,
    NOT_SUPPORTED_ERR = 9,
    INUSE_ATTRIBUTE_ERR = 10,
    INVALID_STATE_ERR = 11,
    SYNTAX_ERR = 12,
    INVALID_MODIFICATION_ERR = 13,
    NAMESPACE_ERR = 14,
    INVALID_ACCESS_ERR = 15,
    UNIMPLEMENTED_DOM_ERR = 16
};

class XPDOMException {
public:
    explicit XPDOMException(uint16_t code) : m_code(code) {}

    virtual uint16_t getCode() const { return m_code; }
    virtual void setCode(uint16_t code) { m_code = code; }
    // The code's symbolic name ("NOT_FOUND_ERR", ...).
    virtual XPString getMessage() const;

private:
    uint16_t m_code;
};

class XPCheckErr {
public:
    [[noreturn]] static void ThrowDOMException(int code);
};

#endif // XP_DOM_EXCEPTION_H
