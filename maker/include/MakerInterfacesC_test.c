/* Compiles the whole interface header as C and reports what C sees, so the
 * C++ test can compare both languages' layouts. */
#include "MakerInterfaces.h"

size_t makerCPortTableSize(void);
size_t makerCEntryPointsSize(void);
size_t makerCFloatTextRecordSize(void);
size_t makerCImageRecordSize(void);

size_t makerCPortTableSize(void)
{
    return sizeof(_t_ZygPortInterface);
}

size_t makerCEntryPointsSize(void)
{
    return sizeof(_t_MakerEntryPoints);
}

size_t makerCFloatTextRecordSize(void)
{
    return sizeof(_t_ZygFloatTextRecord);
}

size_t makerCImageRecordSize(void)
{
    return sizeof(_t_ZygImageRecord);
}
