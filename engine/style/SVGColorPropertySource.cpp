/*
 * Holds one process-wide pointer to the property source; installing another replaces it without
 * deleting the old one.
 */
#include "SVGColorPropertySource.h"

namespace {
SVGColorPropertySource* gColorPropertySource = nullptr;
}

SVGColorPropertySource* SVGColorPropertySource::get()
{
    return gColorPropertySource;
}

void SVGColorPropertySource::install(SVGColorPropertySource* source)
{
    gColorPropertySource = source;
}
