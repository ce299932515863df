// The element base's readers of attribute texts: transform lists, the
// unit of a number and angles.
#include "SVGElementImpl.h"

#include <cstring>

#include "CTraitContainerSupport.h"
#include "SVGMatrix.h"
#include "SVGNormalizedAngle.h"
#include "XPCharClasses.h"
#include "XPNumberReader.h"
#include "XPStringUtils.h"
#include "XPZString.h"

namespace {

// In each message the text shown follows the "=", and "^1" is the slot that errorMessage fills
// with the offending part.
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
const float kLargestSkewTangent = 1024;
// Sizes the arrays of Parameters; matrix(), with six, takes the most.
const unsigned kMostParameters = 6;

struct UnitName {
    const char* text;
    unsigned short code;
};

// The codes 1 (no unit) and 2 (percent) come from unitOfNumberText itself. The angle codes 11 to
// 13 are repeated as numbers in getAngleFromString and must change together with it.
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

// The offending text is wrapped as a keyed string of its own before it goes into slot 1 of the
// message.
XPZString errorMessage(const char* key, const char* parameterKey, const XPString& parameter)
{
    XPZString message = errorMessage(key);
    XPString keyed(parameterKey);
    keyed += parameter;
    message.zstring().Replace(1, ZString(keyed.c_str(), keyed.length()));
    return message;
}

// The parameters of one primitive: up to six values with their texts, and
// how many were given (7 for more than six).
struct Parameters {
    // Zeroed because primitiveMatrix may look at a value before it has checked the count, as scale
    // does.
    float values[kMostParameters] = {0, 0, 0, 0, 0, 0};
    // Kept beside the values because rotate and the skews read their angle from the text, where a
    // unit such as "rad" is still present.
    XPString texts[kMostParameters];
    unsigned count = 0;
};

XPString::size_type skipBlanks(const XPString& text, XPString::size_type position)
{
    while (position < text.length() && isBlank(text[position]))
        ++position;
    return position;
}

// Splits at blanks, with at most one comma, between parameters. Each further comma stands for an
// empty parameter: "1,,2" counts three, and "1," counts two. The caller has already removed
// leading blanks; a leading one would count as an empty parameter too.
Parameters readParameters(const XPString& text)
{
    Parameters parameters;
    if (text.empty())
        return parameters;
    XPString::size_type position = 0;
    for (;;) {
        XPString::size_type end = text.find_first_of(",\r\n\t ", position);
        if (end == XPString::npos)
            end = text.length();
        // A seventh parameter is counted but not stored, since the arrays end at six.
        if (parameters.count < kMostParameters) {
            XPString& token = parameters.texts[parameters.count];
            token = text.substr(position, end - position);
            parameters.values[parameters.count] =
                XPStringUtils::narrowToFloat(XPReadNumber(token.c_str()));
        }
        if (++parameters.count > kMostParameters)
            break;
        position = skipBlanks(text, end);
        // Remembers a comma at the very end of the text, so that the loop runs once more and
        // counts the empty parameter after it.
        bool afterComma = false;
        if (position < text.length() && text[position] == ',') {
            position = skipBlanks(text, position + 1);
            afterComma = true;
        }
        if (position >= text.length() && !afterComma)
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

// The matrix of one primitive, or false with the message.
bool primitiveMatrix(const XPString& name, const Parameters& p, SVGMatrix& out, XPZString* error)
{
    const float* v = p.values;
    if (name == "matrix") {
        if (p.count != 6) {
            *error = errorMessage(kMatrixParams);
            return false;
        }
        // Compared in double, where the product of two floats is not rounded. For example,
        // matrix(2 4 1 2 0 0) is refused because 2*2 equals 4*1.
        if (double(v[0]) * v[3] == double(v[1]) * v[2]) {
            *error = errorMessage(kSingularMatrix);
            return false;
        }
        out = matrixOf(v[0], v[1], v[2], v[3], v[4], v[5]);
        return true;
    }
    if (name == "translate") {
        if (p.count < 1 || p.count > 2) {
            *error = errorMessage(kTranslateParams);
            return false;
        }
        out = matrixOf(1, 0, 0, 1, v[0], p.count == 2 ? v[1] : 0);
        return true;
    }
    if (name == "scale") {
        // One parameter scales both axes: scale(2) gives 2 and 2. A zero on either axis is refused
        // below, as it would make the matrix singular.
        const float sy = p.count == 2 ? v[1] : v[0];
        if (p.count < 1 || p.count > 2 || v[0] == 0 || sy == 0) {
            *error = errorMessage(kScaleParams);
            return false;
        }
        out = matrixOf(v[0], 0, 0, sy, 0, 0);
        return true;
    }
    if (name == "rotate") {
        if (p.count < 1 || p.count > 3) {
            *error = errorMessage(kRotateParams);
            return false;
        }
        // Read from the text for the sake of its unit. An unknown unit gives the default, 0, and
        // so no rotation rather than an error.
        const double degrees = normalizeDegrees(SVGElementImpl::getAngleFromString(p.texts[0], 0));
        double c = 1;
        double s = 0;
        computeSinAndCosOfNormalizedAngle(degrees, &c, &s);
        // About (cx, cy): translate(cx, cy) rotate translate(-cx, -cy).
        const double cx = p.count > 1 ? v[1] : 0;
        // With two parameters only cx is given, and cy stays 0.
        const double cy = p.count > 2 ? v[2] : 0;
        // The last two values keep the centre in place. For rotate(90 10 20), c is 0 and s is 1,
        // so they are 10 - 0 + 20 = 30 and 20 - 10 - 0 = 10; the point (10, 20) then maps to (-20
        // + 30, 10 + 10), which is itself.
        out = matrixOf(float(c), float(s), float(-s), float(c),
                       XPStringUtils::narrowToFloat(cx - c * cx + s * cy),
                       XPStringUtils::narrowToFloat(cy - s * cx - c * cy));
        return true;
    }
    if (name == "skewX" || name == "skewY") {
        if (p.count != 1) {
            *error = errorMessage(kBadParams, "$$$TransformType=", name);
            return false;
        }
        const double degrees = normalizeDegrees(SVGElementImpl::getAngleFromString(p.texts[0], 0));
        double c = 1;
        double s = 0;
        computeSinAndCosOfNormalizedAngle(degrees, &c, &s);
        // Has to come before the division by c below.
        if (c == 0) {
            // A quarter turn has no tangent; nothing is said about it.
            error->Clear();
            return false;
        }
        // Keeps angles close to a quarter turn finite: 89.95 degrees has a tangent of about 1146
        // and is held at 1024.
        const float tangent =
            CTraitContainerSupport::clamp(float(s / c), -kLargestSkewTangent, kLargestSkewTangent);
        // skewX adds tangent * y to x, skewY adds tangent * x to y; at 45 degrees the tangent is
        // 1.
        out = name == "skewX" ? matrixOf(1, 0, tangent, 1, 0, 0) : matrixOf(1, tangent, 0, 1, 0, 0);
        return true;
    }
    *error = errorMessage(kUnknownPrimitive, "$$$ElementalTransform=", name);
    return false;
}

} // namespace

// Walks the list from left to right, joining each primitive to the result. An empty or blank text
// gives the identity and true. After a failure the result still holds the primitives before the
// bad one, so callers must heed the answer before using it.
bool SVGElementImpl::parseTransformList(const XPString& text, SVGMatrix& result, XPZString* error)
{
    result = SVGMatrix::identity;
    // Lets primitiveMatrix write its message without a null check, though the caller's error may
    // be null.
    XPZString message;
    XPString::size_type position = skipBlanks(text, 0);
    while (position < text.length()) {
        const XPString::size_type nameStart = position;
        const XPString::size_type open = text.find_first_of("( \r\n\t", nameStart);
        // A blank between a name and its "(" is an error too.
        const XPString::size_type close =
            open == XPString::npos || text[open] != '(' ? XPString::npos : text.find(')', open);
        if (close == XPString::npos) {
            if (error)
                *error = errorMessage(kBadData, "$$$JunkAtEnd=", text.substr(nameStart));
            return false;
        }
        const XPString name = text.substr(nameStart, open - nameStart);
        // Stops at the ")" at the latest, so "translate( )" reaches readParameters as an empty
        // text and counts no parameters.
        const XPString::size_type first = skipBlanks(text, open + 1);
        const Parameters parameters =
            readParameters(first < close ? text.substr(first, close - first) : XPString());
        position = skipBlanks(text, close + 1);
        // One comma between primitives is optional. A second one would become part of the next
        // name, which is then reported as unknown.
        if (position < text.length() && text[position] == ',')
            position = skipBlanks(text, position + 1);

        SVGMatrix primitive;
        if (!primitiveMatrix(name, parameters, primitive, &message)) {
            if (error)
                *error = message;
            return false;
        }
        result.concat(primitive);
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
    CTraitContainerSupport::report(this, error);
    return false;
}

namespace {

// The unit code of the suffix after a number, its letters in any case.
unsigned short unitOfSuffix(const char* suffix, size_t length)
{
    for (const UnitName& name : kUnitNames) {
        // Only whole names match, so "s" is not taken for the end of "ms" and the order of the
        // table does not matter.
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
    // Leading blanks are passed over; a text with nothing else counts as a number without a unit.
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
        // Reached for "1e3", whose e is followed by a digit, but not for "2em" or "90deg", where a
        // letter follows and the suffix starts at once.
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        while (p != end && XPIsASCIIDigit(*p))
            ++p;
    }
    if (p == end || isBlank(*p))
        return 1;
    if (*p == '%')
        return 2;
    // The suffix runs to the end of the text, so anything after the unit's letters makes it
    // unknown, with code 0.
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
    // The unit and the value are found by two separate passes over the same text.
    unit = unitOfNumberText(text);
    return XPStringUtils::parseNumber(text, defaultValue);
}

float SVGElementImpl::getAngleFromString(const XPString& text, float defaultValue)
{
    if (text.empty())
        return defaultValue;
    unsigned short unit = 0;
    const float number = getNumberAndUnitsFromString(text, defaultValue, unit);
    switch (unit) {
    case 1:
    case 11:
        return number;
    case 12:
        // Multiplied in double and narrowed afterwards: "2rad" gives about 114.59.
        return XPStringUtils::narrowToFloat(number * kDegreesPerRadian);
    case 13:
        // 400 grads make a full turn, so "100grad" gives 100 / 10 * 9 = 90.
        return number / 10 * 9;
    // Lengths, percentages and times are no angles, so "10px" gives the default just as an unknown
    // suffix does.
    default:
        return defaultValue;
    }
}
