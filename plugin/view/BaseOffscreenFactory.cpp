/*
 * Turns a memory buffer that got no pixel storage into a null result, so callers need to test only
 * the returned pointer.
 */
#include "BaseOffscreenFactory.h"

#include "MemoryOffscreen.h"

BaseOffscreen* BaseOffscreenFactory::createOffscreen(int x, int y, int width, int height)
{
    auto* buffer = new MemoryOffscreen(x, y, width, height, "BGR");
    if (!buffer->getOffscreenRect()->data) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

BaseOffscreenFactory* BaseOffscreenFactory::defaultFactory()
{
    static BaseOffscreenFactory s_factory;
    return &s_factory;
}
