// The element base's readers of attribute texts: transform lists, the
// unit of a number and angles.
#include "SVGElementImpl.h"

#include <cstring>
#include <string_view>

#include "CTraitContainerSupport.h"
#include "SVGMatrix.h"
#include "SVGNormalizedAngle.h"
#include "XPCharClasses.h"
#include "XPNumberReader.h"
#include "XPStringUtils.h"
#include "XPZString.h"

namespace {

// Texts with "^1" go through the errorMessage overload that fills in the offending part of the
// input; the others are used as they stand.
const char kBadData[] = "$$$/Error/Transform_BadData=bad data at end of transform: '^1'";
const char kMatrixParams[] =
    "$$$/Error/Transform_MatrixParams=matrix() requires 6 comma or space separated parameters";
const char kSingularMatrix[] = "$$$/Error/Transform_SingularMatrix=bad (singular) matrix()";
const char kTranslateParams[] = "$$$/Error/Transform_TranslateParams=translate() accepts 1 or 2 "
                                "comma or space separated parameters";
const char kScaleParams[] = "$$$/Error/Transform_ScaleParams=scale() accepts 1 or 2 comma or "
                            "space separated non-zero parameters";
const char kRotateParams[] = "$$$/Error/Transform_RotateParams=rotate() accepts 1, 2 or 3 comma "
                             "or space separated parameters";
const char kBadParams[] = "$$$/Error/Transform_BadParams=^1() accepts 1 parameter";
const char kUnknownPrimitive[] =
    "$$$/Error/Transform_UnkPrimTrans=unknown primitive transformation '^1'";

const double kDegreesPerRadian = 57.29578;
// Caps a skew close to a quarter turn: the tangent of 89.99 degrees is about 5730 and becomes
// 1024.
const float kLargestSkewTangent = 1024;
const unsigned kMostParameters = 6;

struct UnitName {
    const char* text;
    unsigned short code;
};

// The names start at 3 because unitOfNumberText settles 1 (no unit) and 2 (a percent sign) before
// this table is searched; 0 is left for a suffix that is not found.
const UnitName kUnitNames[] = {
    {"em", 3},  {"ex", 4},  {"px", 5},   {"cm", 6},   {"mm", 7},  {"in", 8},
    {"pt", 9},  {"pc", 10}, {"deg", 11}, {"rad", 12}, {"grad", 13}, {"ms", 14},
    {"s", 15},  {"hz", 16}, {"khz", 17},
};

bool isBlank(char c)
{
    return XPIsSVGBlank(c);
}

bool isExponentLetter(char c)
{
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

XPZString errorMessage(const char* key)
{
    return XPZString(key, std::strlen(key));
}

// Fills the "^1" of the message with parameterKey and the parameter run together, for example
// "$$$TransformType=skewX".
XPZString errorMessage(const char* key, const char* parameterKey, const XPString& parameter)
{
    XPZString message = errorMessage(key);
    XPString keyed(parameterKey);
    keyed += parameter;
    message.zstring().Replace(1, ZString(keyed.c_str(), keyed.length()));
    return message;
}

// The parameters of one primitive: up to six values, the text of the
// first (an angle keeps its unit), and how many were given (7 for more
// than six). The text points into the list.
struct Parameters {
    float values[kMostParameters] = {0, 0, 0, 0, 0, 0};
    std::string_view first;
    unsigned count = 0;
};

// Gives text.size() when only blanks are left; a position already at the end comes back unchanged.
size_t skipBlanks(std::string_view text, size_t position)
{
    while (position < text.size() && isBlank(text[position]))
        ++position;
    return position;
}

XPString toXPString(std::string_view text)
{
    return XPString(text.data(), text.size());
}

// The number a parameter's text starts with, read from the text alone:
// what follows it in the list is not looked at.
float valueOf(std::string_view token)
{
    // A token is a slice of the list with no terminator of its own. Up to 63 characters are copied
    // to the stack and ended there; a longer one goes through an XPString.
    char terminated[64];
    if (token.size() < sizeof terminated) {
        std::memcpy(terminated, token.data(), token.size());
        terminated[token.size()] = '\0';
        return XPStringUtils::narrowToFloat(XPReadNumber(terminated));
    }
    return XPStringUtils::narrowToFloat(XPReadNumber(toXPString(token).c_str()));
}

// Expects text without leading blanks. Values are parted by blanks, or by one comma with blanks
// around it. A comma always announces another value, even an empty one: "1 , 2" counts 2, "1,,2"
// counts 3 and "1," counts 2.
Parameters readParameters(std::string_view text)
{
    Parameters parameters;
    if (text.empty())
        return parameters;
    size_t position = 0;
    for (;;) {
        size_t end = text.find_first_of(",\r\n\t ", position);
        if (end == std::string_view::npos)
            end = text.size();
        if (parameters.count < kMostParameters) {
            const std::string_view token = text.substr(position, end - position);
            if (parameters.count == 0)
                parameters.first = token;
            parameters.values[parameters.count] = valueOf(token);
        }
        // The seventh value is counted but not stored, and the scan ends there however long the
        // list is.
        if (++parameters.count > kMostParameters)
            break;
        position = skipBlanks(text, end);
        bool afterComma = false;
        if (position < text.size() && text[position] == ',') {
            position = skipBlanks(text, position + 1);
            afterComma = true;
        }
        if (position >= text.size() && !afterComma)
            break;
    }
    return parameters;
}

SVGMatrix matrixOf(float a, float b, float c, float d, float e, float f)
{
    SVGMatrix m;
    m.a = a;
    m.b = b;
    m.c = c;
    m.d = d;
    m.e = e;
    m.f = f;
    return m;
}

// The matrix of one primitive, or false with the message (when asked for).
bool primitiveMatrix(std::string_view name, const Parameters& p, SVGMatrix& out, XPZString* error)
{
    // Always returns false, so a caller can leave with its result; out is written only where a
    // primitive succeeds.
    const auto fail = [error](XPZString message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    const float* v = p.values;
    if (name == "matrix") {
        if (p.count != 6)
            return fail(errorMessage(kMatrixParams));
        // Tests for a zero determinant. Products of two floats are exact in double, so nothing is
        // lost to rounding: matrix(1 2 2 4 0 0) gives 4 on both sides and is refused.
        if (double(v[0]) * v[3] == double(v[1]) * v[2])
            return fail(errorMessage(kSingularMatrix));
        out = matrixOf(v[0], v[1], v[2], v[3], v[4], v[5]);
        return true;
    }
    if (name == "translate") {
        if (p.count < 1 || p.count > 2)
            return fail(errorMessage(kTranslateParams));
        out = matrixOf(1, 0, 0, 1, v[0], p.count == 2 ? v[1] : 0);
        return true;
    }
    if (name == "scale") {
        // One parameter serves both axes, so scale(2) equals scale(2, 2). A zero factor would make
        // the matrix singular and is refused.
        const float sy = p.count == 2 ? v[1] : v[0];
        if (p.count < 1 || p.count > 2 || v[0] == 0 || sy == 0)
            return fail(errorMessage(kScaleParams));
        out = matrixOf(v[0], 0, 0, sy, 0, 0);
        return true;
    }
    if (name == "rotate") {
        if (p.count < 1 || p.count > 3)
            return fail(errorMessage(kRotateParams));
        // The angle is read again from its text because v[0] has lost the unit. A unit that is no
        // angle yields the default, so rotate(90px) turns by 0 degrees.
        const double degrees =
            normalizeDegrees(SVGElementImpl::getAngleFromString(toXPString(p.first), 0));
        double c = 1;
        double s = 0;
        computeSinAndCosOfNormalizedAngle(degrees, &c, &s);
        // About (cx, cy): translate(cx, cy) rotate translate(-cx, -cy).
        const double cx = p.count > 1 ? v[1] : 0;
        const double cy = p.count > 2 ? v[2] : 0;
        // For rotate(90 10 0), c is 0 and s is 1, so e = 10 and f = -10, which leaves the centre
        // (10, 0) where it was.
        out = matrixOf(float(c), float(s), float(-s), float(c),
                       XPStringUtils::narrowToFloat(cx - c * cx + s * cy),
                       XPStringUtils::narrowToFloat(cy - s * cx - c * cy));
        return true;
    }
    if (name == "skewX" || name == "skewY") {
        if (p.count != 1)
            return fail(errorMessage(kBadParams, "$$$TransformType=", toXPString(name)));
        const double degrees =
            normalizeDegrees(SVGElementImpl::getAngleFromString(toXPString(p.first), 0));
        double c = 1;
        double s = 0;
        computeSinAndCosOfNormalizedAngle(degrees, &c, &s);
        if (c == 0) {
            // A quarter turn has no tangent; nothing is said about it.
            return fail(XPZString());
        }
        const float tangent =
            CTraitContainerSupport::clamp(float(s / c), -kLargestSkewTangent, kLargestSkewTangent);
        out = name == "skewX" ? matrixOf(1, 0, tangent, 1, 0, 0) : matrixOf(1, tangent, 0, 1, 0, 0);
        return true;
    }
    // Names are compared exactly, so "Rotate" ends up here, and so does an empty name before a
    // "(".
    return fail(errorMessage(kUnknownPrimitive, "$$$ElementalTransform=", toXPString(name)));
}

} // namespace

// Applies the primitives from left to right. An empty or blank text succeeds with the identity. On
// failure, result keeps what came before the bad primitive: "translate(5) foo(1)" returns false
// with the translation in place.
bool SVGElementImpl::parseTransformList(const XPString& text, SVGMatrix& result, XPZString* error)
{
    result = SVGMatrix::identity;
    const std::string_view list(text.c_str(), text.length());
    size_t position = skipBlanks(list, 0);
    while (position < list.size()) {
        const size_t nameStart = position;
        const size_t open = list.find_first_of("( \r\n\t", nameStart);
        // A blank between a name and its "(" is an error too.
        const size_t close = open == std::string_view::npos || list[open] != '('
            ? std::string_view::npos
            : list.find(')', open);
        if (close == std::string_view::npos) {
            if (error)
                *error = errorMessage(kBadData, "$$$JunkAtEnd=", toXPString(list.substr(nameStart)));
            return false;
        }
        // In "translate( )" the skip lands on the ")" itself, so the parameters are an empty view
        // and count as 0.
        const size_t first = skipBlanks(list, open + 1);
        const Parameters parameters =
            readParameters(first < close ? list.substr(first, close - first) : std::string_view());
        SVGMatrix primitive;
        if (!primitiveMatrix(list.substr(nameStart, open - nameStart), parameters, primitive, error))
            return false;
        result.concat(primitive);
        // One comma may follow a primitive, even the last. In "scale(2),,scale(3)" the second
        // comma becomes part of the next name, ",scale", which is unknown.
        position = skipBlanks(list, close + 1);
        if (position < list.size() && list[position] == ',')
            position = skipBlanks(list, position + 1);
    }
    if (error)
        error->Clear();
    return true;
}

bool SVGElementImpl::getMatrixFromTransformString(const XPString& text, SVGMatrix& result) const
{
    XPZString error;
    if (parseTransformList(text, result, &error))
        return true;
    // The message is empty when a skew by a quarter turn was the cause, and it is passed on all
    // the same.
    CTraitContainerSupport::report(this, error);
    return false;
}

namespace {

// The unit code of the suffix after a number, its letters in any case.
unsigned short unitOfSuffix(const char* suffix, size_t length)
{
    // The whole rest of the text has to match, so "px" followed by a blank finds nothing and gives
    // 0.
    for (const UnitName& name : kUnitNames) {
        if (std::strlen(name.text) != length)
            continue;
        size_t k = 0;
        // (Only A to Z fold: the names are lower-case ASCII.)
        while (k < length
               && (suffix[k] >= 'A' && suffix[k] <= 'Z' ? suffix[k] + 0x20 : suffix[k])
                      == name.text[k])
            ++k;
        if (k == length)
            return name.code;
    }
    return 0;
}

// The unit code of a number text's suffix: the number's syntax is walked
// over without reading its value, and the suffix is compared in place.
unsigned short unitOfNumberText(const XPString& text)
{
    const char* p = text.c_str();
    const char* const end = p + text.length();
    while (p != end && isBlank(*p))
        ++p;
    if (p == end)
        return 1;
    if (*p == '+' || *p == '-')
        ++p;
    while (p != end && XPIsASCIIDigit(*p))
        ++p;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && XPIsASCIIDigit(*p))
            ++p;
    }
    // An e that starts em or ex ends the number; otherwise it is an
    // exponent (as is d, the C library's alternative).
    if (p != end && isExponentLetter(*p) && !(p + 1 != end && XPIsASCIILetter(p[1]))) {
        // In "1e3px" the exponent is walked over and "px" remains. In "2deg" the d is followed by
        // a letter, so it stays part of the suffix.
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        while (p != end && XPIsASCIIDigit(*p))
            ++p;
    }
    // A blank ends the text for this purpose: "10 px" counts as having no unit.
    if (p == end || isBlank(*p))
        return 1;
    if (*p == '%')
        return 2;
    return unitOfSuffix(p, static_cast<size_t>(end - p));
}

} // namespace

unsigned short SVGElementImpl::getUnitsFromString(const XPString& text)
{
    return unitOfNumberText(text);
}

float SVGElementImpl::getNumberAndUnitsFromString(const XPString& text, float defaultValue,
                                                  unsigned short& unit)
{
    // Set even for an empty text, which gives 1; the number is read separately from the same full
    // text.
    unit = unitOfNumberText(text);
    return XPStringUtils::parseNumber(text, defaultValue);
}

float SVGElementImpl::getAngleFromString(const XPString& text, float defaultValue)
{
    if (text.empty())
        return defaultValue;
    unsigned short unit = 0;
    const float number = getNumberAndUnitsFromString(text, defaultValue, unit);
    // A plain number counts as degrees, like "deg"; lengths, times, percentages and unknown
    // suffixes give the default.
    switch (unit) {
    case 1:
    case 11:
        return number;
    case 12:
        return XPStringUtils::narrowToFloat(number * kDegreesPerRadian);
    case 13:
        // 100grad becomes 10 and then 90 degrees; the factor 0.9 itself has no exact float.
        return number / 10 * 9;
    default:
        return defaultValue;
    }
}
