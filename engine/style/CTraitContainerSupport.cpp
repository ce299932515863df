/*
 * Turns attribute text into numbers, tokens and parsed CSS values for the typed containers. For
 * CSS, parseAsProperty wraps the text as a one-property style attribute, hands the parser's
 * message to report and gives the resulting block to the caller. singleValue then accepts such a
 * block only if it holds exactly one declaration.
 */
#include "CTraitContainerSupport.h"

#include <climits>
#include <cmath>

#include "CSSParser.h"
#include "CSSPropertyDeclaration.h"
#include "SVGTraitElement.h"
#include "StringTokenizer.h"
#include "XPAtom.h"
#include "XPCharClasses.h"
#include "XPZString.h"

namespace {

// The blanks the C library's integer reader skips.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The status line kind of attribute-value errors.
const unsigned long kAttributeErrorStatus = 10;

} // namespace

int32_t CTraitContainerSupport::readInteger(const XPString& text)
{
    const char* p = text.c_str();
    while (isCSpace(*p))
        ++p;
    bool negative = false;
    // Only one sign is taken, so "+-5" stops at the minus and reads as 0.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t magnitude = 0;
    for (; XPIsASCIIDigit(*p); ++p) {
        // Growth stops once the magnitude passes 2147483648, the size of INT32_MIN, so the int64_t
        // cannot overflow. "99999999999" stops growing at 9999999999 and is then cut to INT32_MAX.
        if (magnitude <= int64_t(INT32_MAX) + 1)
            magnitude = magnitude * 10 + (*p - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

void CTraitContainerSupport::splitFirstToken(const XPString& text, const XPString& delimiters,
                                             XPString* first, XPString* rest)
{
    StringTokenizer tokens(text, delimiters);
    *first = tokens.nextToken();
    *rest = tokens.hasMoreTokens() ? tokens.remainingTokenString() : XPString();
}

std::unique_ptr<CSSStyleDeclaration> CTraitContainerSupport::parseAsProperty(
    int propertyAtom, const XPString& text, const SVGTraitElement* reporter)
{
    XPString style = XPAtom::atom(propertyAtom);
    style += ": ";
    style += text;
    XPZString message;
    std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(style, message));
    // The complaint is passed on even when the parser made no block.
    if (reporter)
        report(reporter, message);
    return block;
}

const CSSValue* CTraitContainerSupport::singleValue(const CSSStyleDeclaration* block)
{
    if (!block || block->getLength() != 1)
        return nullptr;
    const CSSPropertyDeclaration* declaration = block->getPropertyDeclaration(0ul);
    return declaration ? declaration->getCSSValue() : nullptr;
}

void CTraitContainerSupport::report(const SVGTraitElement* element, const XPZString& message)
{
    if (!element || message.xp_string().empty())
        return;
    element->setDefaultStatus(message.unicode_str(), kAttributeErrorStatus);
}
