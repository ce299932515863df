// The error a stand-alone render engine keeps: one message, empty while
// there is no error.
#ifndef SVG_API_ERROR_H
#define SVG_API_ERROR_H

#include "XPString.h"

class SVGAPIError {
public:
    SVGAPIError() = default;
    explicit SVGAPIError(const char* message) : m_message(message) {}
    virtual ~SVGAPIError() = default;
    SVGAPIError(const SVGAPIError&) = default;
    SVGAPIError& operator=(const SVGAPIError&) = default;

    virtual const char* what() const { return m_message.c_str(); }
    const XPString& message() const { return m_message; }

private:
    XPString m_message;
};

#endif // SVG_API_ERROR_H
