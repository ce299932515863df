#include "FilterNumbers.h"

#include <cmath>

int32_t saturatedInt32(long double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0L)
        return INT32_MAX;
    if (value <= -2147483648.0L)
        return INT32_MIN;
    return int32_t(value);
}
