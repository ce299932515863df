// Reading a font the engine hands over as a stream: to the length the
// stream reports, at most kMaxStreamFont bytes, into the engine's memory.
#ifndef FONTANE_FONT_STREAM_H
#define FONTANE_FONT_STREAM_H

#include "EngineMemory.h"
#include "FontaneInterfaces.h"

namespace fontane {

constexpr int32_t kMaxStreamFont = 32 * 1024 * 1024;

// Empty when the stream reports no usable length or gives fewer bytes.
EngineBytes readFontStream(_t_WynStream* stream);

} // namespace fontane

#endif // FONTANE_FONT_STREAM_H
