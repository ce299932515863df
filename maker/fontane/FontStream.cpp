#include "FontStream.h"

namespace fontane {

EngineBytes readFontStream(_t_WynStream* stream)
{
    if (!stream || !stream->proc)
        return EngineBytes();
    int32_t length = 0;
    stream->proc(stream, kWynStreamLength, nullptr, &length);
    if (length <= 0 || length > kMaxStreamFont)
        return EngineBytes();
    int32_t start = 0;
    stream->proc(stream, kWynStreamSeek, nullptr, &start);

    EngineBytes bytes(static_cast<size_t>(length));
    if (!bytes)
        return EngineBytes();
    int32_t done = 0;
    while (done < length) {
        const int32_t wanted = length - done;
        int32_t got = wanted;
        stream->proc(stream, kWynStreamRead, bytes.data() + done, &got);
        // A stream that gives nothing, or claims more than it was asked
        // for, ends the font.
        if (got <= 0 || got > wanted)
            return EngineBytes();
        done += got;
    }
    return bytes;
}

} // namespace fontane
