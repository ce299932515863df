/*
 * Drops one reference; an object counted down to zero must come from new.
 */
#include "RefCountObj.h"

void RefCountObj::RemoveReference()
{
    if (--m_refCount == 0)
        delete this;
}
