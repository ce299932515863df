// What the procedures on ports share: finding a port's state, running a
// change on it that may run out of memory, narrowing its clip and testing
// coverage.
#ifndef ZYG_PORT_ACCESS_H
#define ZYG_PORT_ACCESS_H

#include "Ports.h"
#include "Recording.h"
#include "ZygProcedures.h"

namespace zyg {

// The state of an image or display-list port; null for anything else.
inline ImagePortData* stateOf(const ZygPort* port)
{
    if (ImagePortData* data = gImagePorts.instance(port))
        return data;
    return gDisplayListPorts.instance(port);
}

// Keeps on the port that a path of it holds a value that is not finite.
inline void noteIfNotFinite(ImagePortData& port, const PathData* path)
{
    if (path && path->isUnusable())
        port.notFinite = true;
}

// Runs work on the state of an image or display-list port; nothing for
// anything else. A change that runs out of memory stops where it was, and
// the port keeps that it did.
template <class Work>
void withPort(ZygPort* port, Work&& work)
{
    if (ImagePortData* data = stateOf(port)) {
        const bool done = orOnFailure(false, [&] {
            work(*data);
            return true;
        });
        if (!done)
            data->outOfMemory = true;
        noteIfNotFinite(*data, data->state.path.get());
    }
}

// The answer of a drawing on the port, which the port keeps when it is
// out of memory.
inline BrixError* notedOn(ImagePortData& port, BrixError* answer)
{
    if (answer && answer == outOfMemoryError())
        port.outOfMemory = true;
    return answer;
}

// Narrows the clip to the shape made; a clip that cannot be made (without
// memory) clips everything away rather than let through what it should
// hide.
template <class MakeShape>
bool narrowClip(ImagePortData& port, MakeShape&& make)
{
    const bool made = orOnFailure(false, [&] {
        port.state.clip = intersectionOf(port.state.clip, make());
        return true;
    });
    if (!made) {
        port.outOfMemory = true;
        port.state.clip = orOnFailure(Ref<Shape>(), [] { return emptyShape(); });
    }
    return made;
}

// Whether the shape covers any pixel of the rectangle (none without one).
bool touches(const Shape& shape, const _t_VLMInt16Rect* rect);

} // namespace zyg

#endif // ZYG_PORT_ACCESS_H
