/*
 * Deletes a value object once its last peer is gone, so such objects must come from new and must
 * not be touched after cleanup.
 */
#include "SVGSimpleScriptableObject.h"

void SVGSimpleScriptableObject::cleanup()
{
    if (!hasPeers())
        delete this;
}
