// The design-axis values written into the instance names of
// multiple-master fonts ("FooMM_400_wt_500_wd"): the numbers after the
// base name, one per axis.
#include "FontUtils.h"

#include <climits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The largest axis value that still fits 16.16.
const int32_t kLargestFixedAxisValue = INT32_MAX / 65536;

template <class Value, class Convert>
const char* readAxes(const char* name, Value* values, int32_t count, Convert convert)
{
    if (!name)
        return nullptr;
    const char* position = name;
    for (int32_t axis = 0;; ++axis) {
        position = FontUtils::SkipToNextNumber(position);
        if (axis >= count || !values)
            return position;
        const int32_t number = FontUtils::ExtractNumber(position);
        // A 0 (or no number left) keeps the axis's default value.
        if (number > 0)
            values[axis] = convert(number);
    }
}

} // namespace

const char* FontUtils::SkipToNextNumber(const char* text)
{
    if (!text)
        return nullptr;
    while (isDigit(*text))
        ++text;
    while (*text && !isDigit(*text))
        ++text;
    return text;
}

int32_t FontUtils::ExtractNumber(const char* text)
{
    int32_t value = 0;
    for (; text && isDigit(*text); ++text) {
        const int digit = *text - '0';
        if (value > (INT32_MAX - digit) / 10)
            value = INT32_MAX;
        else
            value = value * 10 + digit;
    }
    return value;
}

const char* FontUtils::SetDesignAxesFromName(const char* name, float* values, int32_t count)
{
    return readAxes(name, values, count, [](int32_t number) { return static_cast<float>(number); });
}

const char* FontUtils::SetDesignAxesFromName(const char* name, int32_t* values, int32_t count)
{
    return readAxes(name, values, count, [](int32_t number) {
        return number > kLargestFixedAxisValue ? INT32_MAX : number * 65536;
    });
}
