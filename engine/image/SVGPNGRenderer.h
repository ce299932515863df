// A print context that writes the page as a PNG file through libpng: the
// page is drawn in full-width bands without overlap, top to bottom, and
// each band's rows are written as it is finished. Without a background
// colour the page is transparent and the file RGBA; with one, every band
// is first filled with it and the file is RGB.
//
// A path is never written in place: the file is made beside it and
// replaces it only once the whole image was written and closed (see
// SVGReplacingFile). Any failure of libpng or of the stream stops the
// print (sendTileToPrinter answers false) and leaves written() false.
#ifndef SVG_PNG_RENDERER_H
#define SVG_PNG_RENDERER_H

#include <cstdio>
#include <memory>
#include <vector>

#include "SVGPrintContext.h"

class SVGReplacingFile;
struct png_info_def;
struct png_struct_def;

class SVGPNGRenderer : public SVGPrintContext {
public:
    // Writes to the caller's stream, which stays the caller's.
    SVGPNGRenderer(std::FILE* stream, const SVGColor* background, SVGDrawDocument* document,
                   int pageWidth, int pageHeight, float horizontalResolution,
                   float verticalResolution, const ZoomAndPanInfo& zoom, float screenResolution);
    // Writes the file at the path; a path that cannot be written gives a
    // renderer without output, which prints nothing.
    SVGPNGRenderer(const char* path, const SVGColor* background, SVGDrawDocument* document,
                   int pageWidth, int pageHeight, float horizontalResolution,
                   float verticalResolution, const ZoomAndPanInfo& zoom, float screenResolution);
    ~SVGPNGRenderer() override;

    // Makes libpng's structures for the stream; 0 when they cannot be
    // made (or there is no stream).
    int init(std::FILE* stream);
    // The document drawn at its own size (96 pixels per inch on screen)
    // into a transparent page of that many device pixels; true when the
    // file was written whole.
    static bool saveToFile(const char* path, SVGDrawDocument* document, int pageWidth,
                           int pageHeight, float horizontalResolution, float verticalResolution);
    // The whole image reached the stream (and, for a path, the file
    // replaced the path).
    bool written() const { return m_written; }

    bool startTiles(int tileWidth, int tileHeight) override;
    bool startTiles(int tileWidth, int tileHeight, int areaWidth, int areaHeight) override;
    bool sendTileToPrinter(int x, int y, int width, int height) override;
    void endTiles() override;
    int getOverlap() override { return 0; }
    bool canSplitVertically() override { return false; }
    const SVGColor* getBackground() override { return m_background; }
    void reloadDocument(unsigned long) override {}

private:
    // Each libpng step; false when libpng reported an error.
    bool writeHeader(int width, int height);
    bool writeRows(int rows);
    bool writeEnd();
    // Drops libpng's structures; a failure also makes later writes fail.
    void destroyPNG();

    const SVGColor* m_background;
    png_struct_def* m_png = nullptr;
    png_info_def* m_info = nullptr;
    std::FILE* m_stream = nullptr;
    std::unique_ptr<SVGReplacingFile> m_file;
    // One row as the file holds it.
    std::vector<unsigned char> m_row;
    int m_width = 0;
    int m_height = 0;
    int m_rowsWritten = 0;
    bool m_written = false;
};

#endif // SVG_PNG_RENDERER_H
