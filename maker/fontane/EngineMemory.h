// The memory the engine lends the font engine: every block FreeType or
// libFontane takes is counted in the engine's account, which may ask the
// font engine to purge before it grants a request.
//
// A purge asked for while FreeType itself is allocating must not touch
// FreeType's objects, so the allocator tells whether the request came from
// inside FreeType.
#ifndef FONTANE_ENGINE_MEMORY_H
#define FONTANE_ENGINE_MEMORY_H

#include "FontaneInterfaces.h"

#include <ft2build.h>
#include FT_SYSTEM_H

#include <cstddef>

namespace fontane {

class EngineMemory {
public:
    // The engine's memory object, kept by reference until uninstall.
    static void install(const WynMemObj* memory);
    static void uninstall();
    static bool installed() { return s_memory != nullptr; }

    // Null when the engine has no block of that size.
    static void* allocate(size_t size);
    static void release(void* block);

    // True while a request of FreeType's is being served.
    static bool insideFreeType() { return s_freeTypeDepth > 0; }

    // The allocator FreeType libraries are made with.
    static FT_Memory freeTypeMemory() { return &s_freeTypeMemory; }

private:
    static void* freeTypeAllocate(FT_Memory, long size);
    static void freeTypeRelease(FT_Memory, void* block);
    static void* freeTypeReallocate(FT_Memory, long currentSize, long newSize, void* block);

    static const WynMemObj* s_memory;
    static int s_freeTypeDepth;
    static FT_MemoryRec_ s_freeTypeMemory;
};

// A block of bytes from the engine's memory, given back when it goes.
class EngineBytes {
public:
    EngineBytes() = default;
    explicit EngineBytes(size_t size);
    EngineBytes(EngineBytes&& other) noexcept;
    EngineBytes& operator=(EngineBytes&& other) noexcept;
    EngineBytes(const EngineBytes&) = delete;
    EngineBytes& operator=(const EngineBytes&) = delete;
    ~EngineBytes();

    unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace fontane

#endif // FONTANE_ENGINE_MEMORY_H
