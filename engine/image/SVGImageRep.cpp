/*
 * Frees the pixels and colour map once the last reference goes.
 */
#include "SVGImageRep.h"

SVGImageRep::~SVGImageRep()
{
    svg_free(m_data);
    svg_free(m_colorMap);
}

void SVGImageRep::Release()
{
    if (--m_refCount == 0)
        delete this;
}
