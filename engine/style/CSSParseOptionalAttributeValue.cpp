/*
 * Keeps an attribute operator as text, so '~' becomes "~=", beside an owned value token whose
 * absence reads as a default-constructed string.
 */
#include "CSSParseOptionalAttributeValue.h"

#include "CSSParserToken.h"

CSSParseOptionalAttributeValue::CSSParseOptionalAttributeValue(char operatorChar, CSSParserToken* value)
    : m_value(value), m_operator(operatorChar == '=' ? XPString("=") : XPString(1, operatorChar) + "=")
{
}

CSSParseOptionalAttributeValue::~CSSParseOptionalAttributeValue()
{
    delete m_value;
}

XPString CSSParseOptionalAttributeValue::getAttributeValue() const
{
    return m_value ? m_value->getText() : XPString();
}
