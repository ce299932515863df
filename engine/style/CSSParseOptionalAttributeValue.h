// The operator and value of an attribute selector while it is parsed.
#ifndef CSS_PARSE_OPTIONAL_ATTRIBUTE_VALUE_H
#define CSS_PARSE_OPTIONAL_ATTRIBUTE_VALUE_H

#include "CSSObject.h"
#include "XPString.h"

class CSSParserToken;

class CSSParseOptionalAttributeValue : public CSSObject {
public:
    // Takes ownership of the value token. The operator character "=" gives
    // the text "=", any other character c gives c followed by "=".
    CSSParseOptionalAttributeValue(char operatorChar, CSSParserToken* value);
    ~CSSParseOptionalAttributeValue() override;
    CSSParseOptionalAttributeValue(const CSSParseOptionalAttributeValue&) = delete;
    CSSParseOptionalAttributeValue& operator=(const CSSParseOptionalAttributeValue&) = delete;

    XPString getAttributeIs() const { return m_operator; }
    XPString getAttributeValue() const;

private:
    CSSParserToken* m_value;
    XPString m_operator;
};

#endif // CSS_PARSE_OPTIONAL_ATTRIBUTE_VALUE_H
