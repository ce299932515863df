/*
 * Writes each tile as a PostScript image of its own: graphics state saved, caller's
 * transformation, placement matrix, image dictionary, ASCII85 data, state restored. In a full-page
 * print the first accepted tile opens the page and pageReady closes it, with m_pageStarted
 * carrying that state between them.
 */
#include "PostScriptTileSink.h"

#include <cstring>

#include "ASCII85Writer.h"

namespace {

// Bytes of an RGB pixel as PostScript reads the image.
constexpr uint64_t kBytesPerPixel = 3;

// Whether the format's letters say that the tile's bytes are compressed.
bool namesCompressedTiles(const SOM_STR& format)
{
    SOM_STR letters(format);
    const char* text = letters.getUTF8Str();
    const int length = letters.getUTF8Strlen();
    return text && length > 0 && std::memchr(text, 'Z', size_t(length)) != nullptr;
}

} // namespace

PostScriptTileSink::PostScriptTileSink(std::FILE* file, bool embedded, const char* transformation)
    : m_file(file), m_transformation(transformation ? transformation : ""), m_embedded(embedded)
{
}

// Writes to the file without testing it; both callers here have done so first.
void PostScriptTileSink::startPage()
{
    if (m_embedded || m_pageStarted)
        return;
    ++m_pages;
    std::fprintf(m_file, "%%%%Page: %d %d\n", m_pages, m_pages);
    m_pageStarted = true;
}

bool PostScriptTileSink::tileReady(int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t byteWidth, const SOM_STR& format, SOMBinary_s pixels)
{
    if (!m_file || width <= 0 || height <= 0 || byteWidth < 0 || !pixels.data)
        return false;
    // Widened to 64 bits before multiplying, so that a large width cannot overflow.
    const uint64_t rowBytes = uint64_t(width) * kBytesPerPixel;
    // The last row needs its pixels but not its padding: width 10, height 4 and byte width 32 need
    // 3 x 32 + 30 = 126 bytes.
    if (uint64_t(byteWidth) < rowBytes
        || uint64_t(pixels.length) < uint64_t(height - 1) * uint64_t(byteWidth) + rowBytes)
        return false;

    startPage();
    std::fputs("gsave\n", m_file);
    std::fputs(m_transformation, m_file);
    // Stretches the unit square over the tile: 256 x 128 at (512, 0) gives [256 0 0 128 512 0].
    // The image matrix below puts the first row at the square's y = 0.
    std::fprintf(m_file, "[%d 0 0 %d %d %d] concat\n", width, height, x, y);
    std::fprintf(m_file, "<<\n\t/ImageType 1\n\t/Width %d\n\t/Height %d\n", width, height);
    std::fprintf(m_file, "\t/ImageMatrix [%d 0 0 %d 0 0]\n", width, height);
    std::fputs("\t/BitsPerComponent 8\n\t/Decode [0 1 0 1 0 1]\n", m_file);
    std::fputs("\t/DataSource currentfile /ASCII85Decode filter\n", m_file);
    const auto* bytes = static_cast<const uint8_t*>(pixels.data);
    if (namesCompressedTiles(format)) {
        // The tile's bytes are compressed already, rows and all.
        std::fprintf(m_file, "\t\t<</Predictor 12 /Colors 3 /Columns %d>> /FlateDecode filter\n", width);
        std::fputs(">>\nimage\n", m_file);
        writeASCII85(m_file, bytes, pixels.length, pixels.length, pixels.length);
    } else {
        std::fputs(">>\nimage\n", m_file);
        writeASCII85(m_file, bytes, size_t(rowBytes) * size_t(height), size_t(rowBytes), size_t(byteWidth));
    }
    std::fputs("grestore\n", m_file);
    return true;
}

void PostScriptTileSink::pageReady()
{
    if (m_embedded || !m_file)
        return;
    startPage();
    // A later tile would open the next page, numbered one higher.
    m_pageStarted = false;
    std::fputs("showpage\n", m_file);
}
