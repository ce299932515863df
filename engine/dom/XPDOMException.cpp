/*
 * Maps DOM exception codes to their symbolic names and gives DOM code one place to throw from.
 */
#include "XPDOMException.h"

namespace {

// Indexed by the code itself; the generic name in slot 0 keeps code 1 at index 1.
const char* const kCodeNames[] = {
    "DOMException",
    "INDEX_SIZE_ERR",
    "DOMSTRING_SIZE_ERR",
    "HIERARCHY_REQUEST_ERR",
    "WRONG_DOCUMENT_ERR",
    "INVALID_CHARACTER_ERR",
    "NO_DATA_ALLOWED_ERR",
    "NO_MODIFICATION_ALLOWED_ERR",
    "NOT_FOUND_ERR",
    "NOT_SUPPORTED_ERR",
    "INUSE_ATTRIBUTE_ERR",
    "INVALID_STATE_ERR",
    "SYNTAX_ERR",
    "INVALID_MODIFICATION_ERR",
    "NAMESPACE_ERR",
    "INVALID_ACCESS_ERR",
    "UNIMPLEMENTED_DOM_ERR",
};

} // namespace

XPString XPDOMException::getMessage() const
{
    // The code is unsigned, so the upper bound is enough.
    if (m_code < sizeof(kCodeNames) / sizeof(kCodeNames[0]))
        return XPString(kCodeNames[m_code]);
    return XPString("Unknown DOM exception code");
}

void XPCheckErr::ThrowDOMException(int code)
{
    throw XPDOMException(static_cast<uint16_t>(code));
}
