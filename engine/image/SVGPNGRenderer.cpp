// libpng reports errors by a long jump back to the setjmp of the step that
// was running, so those steps (writeHeader, writeRows, writeEnd) hold no
// object with a destructor, and neither do the callbacks below.
#include "SVGPNGRenderer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "SVGDrawDocument.h"
#include "SVGPrintPixels.h"
#include "SVGReplacingFile.h"
#include "SVGZygPort.h"

namespace {

constexpr float kScreenResolution = 96;
// The view saveToFile pretends to show: only its proportions matter, for
// documents fitted to the page.
constexpr int16_t kSaveViewSide = 1000;

[[noreturn]] void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// A short write or a failed flush is an error at once, so that a full disk
// stops the print at the band it happened in.
void writeToStream(png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, stream) != length)
        png_error(png, "write failed");
}

void flushStream(png_structp png)
{
    if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0)
        png_error(png, "flush failed");
}

// The channels of one pixel of a port's image, wherever the layout puts
// them.
struct PixelLayout {
    int bytes;
    int red;
    int green;
    int blue;
    int alpha; // -1 without alpha
};

PixelLayout layoutOf(const _SVGImageRecord& record)
{
    const bool blueFirst = (record.format & _SVGImageRecord::kBlueFirst) != 0;
    if (record.bitsPerPixel == 32) {
        // A, R, G, B, or B, G, R, A laid out blue first.
        return blueFirst ? PixelLayout{4, 2, 1, 0, 3} : PixelLayout{4, 1, 2, 3, 0};
    }
    return blueFirst ? PixelLayout{3, 2, 1, 0, -1} : PixelLayout{3, 0, 1, 2, -1};
}

} // namespace

SVGPNGRenderer::SVGPNGRenderer(std::FILE* stream, const SVGColor* background,
                               SVGDrawDocument* document, int pageWidth, int pageHeight,
                               float horizontalResolution, float verticalResolution,
                               const ZoomAndPanInfo& zoom, float screenResolution)
    : SVGPrintContext(document, pageWidth, pageHeight, horizontalResolution, verticalResolution,
                      zoom, screenResolution),
      m_background(background)
{
    init(stream);
}

SVGPNGRenderer::SVGPNGRenderer(const char* path, const SVGColor* background,
                               SVGDrawDocument* document, int pageWidth, int pageHeight,
                               float horizontalResolution, float verticalResolution,
                               const ZoomAndPanInfo& zoom, float screenResolution)
    : SVGPrintContext(document, pageWidth, pageHeight, horizontalResolution, verticalResolution,
                      zoom, screenResolution),
      m_background(background), m_file(new SVGReplacingFile(path))
{
    init(m_file->stream());
}

SVGPNGRenderer::~SVGPNGRenderer()
{
    destroyPNG();
    // An unfinished file never replaces the path.
    m_file.reset();
}

int SVGPNGRenderer::init(std::FILE* stream)
{
    destroyPNG();
    m_stream = stream;
    if (!stream)
        return 0;
    m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!m_png)
        return 0;
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        png_destroy_write_struct(&m_png, nullptr);
        m_png = nullptr;
        return 0;
    }
    png_set_write_fn(m_png, stream, writeToStream, flushStream);
    return 1;
}

void SVGPNGRenderer::destroyPNG()
{
    if (m_png)
        png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
    m_png = nullptr;
    m_info = nullptr;
}

bool SVGPNGRenderer::saveToFile(const char* path, SVGDrawDocument* document, int pageWidth,
                                int pageHeight, float horizontalResolution,
                                float verticalResolution)
{
    ZoomAndPanInfo zoom;
    zoom.viewWidth = kSaveViewSide;
    zoom.viewHeight = kSaveViewSide;
    zoom.scale = 1;
    zoom.fullScreen = true;
    SVGPNGRenderer renderer(path, nullptr, document, pageWidth, pageHeight, horizontalResolution,
                            verticalResolution, zoom, kScreenResolution);
    if (!renderer.m_png)
        return false;
    renderer.print(false);
    if (document)
        document->resetDevInfo();
    return renderer.written();
}

bool SVGPNGRenderer::startTiles(int tileWidth, int tileHeight)
{
    return startTiles(tileWidth, tileHeight, getPageWidth(), getPageHeight());
}

bool SVGPNGRenderer::startTiles(int tileWidth, int tileHeight, int areaWidth, int areaHeight)
{
    if (!m_png || areaWidth <= 0 || areaHeight <= 0 || tileWidth < areaWidth)
        return false;
    if (!writeHeader(areaWidth, areaHeight)) {
        destroyPNG();
        return false;
    }
    m_width = areaWidth;
    m_height = areaHeight;
    m_rowsWritten = 0;
    m_row.assign(size_t(areaWidth) * (m_background ? 3 : 4), 0);
    return createZygPort(0, 0, tileWidth, tileHeight);
}

bool SVGPNGRenderer::writeHeader(int width, int height)
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_set_IHDR(m_png, m_info, png_uint_32(width), png_uint_32(height), 8,
                 m_background ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant;
    std::memset(&significant, 0, sizeof significant);
    significant.red = 8;
    significant.green = 8;
    significant.blue = 8;
    significant.alpha = 8;
    png_set_sBIT(m_png, m_info, &significant);
    png_text text;
    std::memset(&text, 0, sizeof text);
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Generator");
    text.text = const_cast<char*>("Kelvo Vistane");
    text.text_length = std::strlen(text.text);
    png_set_text(m_png, m_info, &text, 1);
    png_write_info(m_png, m_info);
    return true;
}

bool SVGPNGRenderer::sendTileToPrinter(int, int, int width, int height)
{
    if (!m_png || !getPort() || width != m_width || height > m_height - m_rowsWritten)
        return false;
    if (!writeRows(height)) {
        destroyPNG();
        return false;
    }
    m_rowsWritten += height;
    return true;
}

bool SVGPNGRenderer::writeRows(int rows)
{
    const _SVGImageRecord& record = *getPort()->getImageRecord();
    const PixelLayout layout = layoutOf(record);
    const bool withAlpha = m_background == nullptr;
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    for (int row = 0; row < rows; ++row) {
        const uint8_t* pixel = SVGImageRecordRow(record, row);
        if (!pixel || SVGImageRecordRowLength(record) < size_t(m_width) * size_t(layout.bytes))
            png_error(m_png, "short tile");
        unsigned char* out = m_row.data();
        for (int x = 0; x < m_width; ++x, pixel += layout.bytes) {
            *out++ = pixel[layout.red];
            *out++ = pixel[layout.green];
            *out++ = pixel[layout.blue];
            if (withAlpha)
                *out++ = layout.alpha < 0 ? 255 : pixel[layout.alpha];
        }
        png_write_row(m_png, m_row.data());
    }
    // The band reaches the stream now, so that a failing stream stops the
    // print here rather than at the end. libpng's own flush does nothing
    // once the last row is in, so the stream is flushed here as well.
    png_write_flush(m_png);
    flushStream(m_png);
    return true;
}

void SVGPNGRenderer::endTiles()
{
    // Only a picture with all its rows is finished.
    if (m_png && m_rowsWritten == m_height && writeEnd()) {
        destroyPNG();
        m_written = !m_file || m_file->commit();
    }
    destroyPNG();
    SVGPrintContext::endTiles();
}

bool SVGPNGRenderer::writeEnd()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_write_end(m_png, m_info);
    flushStream(m_png);
    return true;
}
