// The "javascript:" URL that assigns a text to a property of the page:
// javascript:<property>='<value>';undefined, in UTF-16.
//
// The value is escaped so that it stays one string literal whatever it
// holds: an apostrophe, a backslash, a control character or "%" (the
// browser percent-decodes the URL before running it) becomes a backslash
// and three octal digits, and every unit from 0x7F up becomes \uXXXX, so
// the URL is plain ASCII (no line separators that end a literal).
#ifndef JS_ASSIGNMENT_URL_H
#define JS_ASSIGNMENT_URL_H

#include <vector>

std::vector<unsigned short> makeJSAssignmentUnits(const unsigned short* property, int propertyLength,
                                                  const unsigned short* value, int valueLength);

#endif // JS_ASSIGNMENT_URL_H
