// The tile sink of a print: every tile the engine renders becomes an RGB
// image in ASCII85 inside the PostScript the sink writes. A full-page
// print gets its page comment before the first tile and its showpage at
// the end; an embedded print writes only the images, the browser owning
// the page.
#ifndef POSTSCRIPT_TILE_SINK_H
#define POSTSCRIPT_TILE_SINK_H

#include <cstdio>

#include "BaseHostSupports.h"

class PostScriptTileSink : public BaseTileSink {
public:
    // `transformation` is written before every tile and stays the
    // caller's.
    PostScriptTileSink(std::FILE* file, bool embedded, const char* transformation);

    // Writes the tile as an image. A block that does not hold the tile's
    // rows (a byte width below width x 3, or fewer bytes than the rows
    // need) is refused: nothing is written and the answer is false, which
    // stops the print.
    bool tileReady(int32_t x, int32_t y, int32_t width, int32_t height, int32_t byteWidth,
                   const SOM_STR& format, SOMBinary_s pixels) override;
    void reportProgress(int16_t) override {}
    // Ends the page of a full-page print (starting it first when no tile
    // came).
    virtual void pageReady();
    // Writes the page comment once for a full-page print.
    void startPage();

    int pagesStarted() const { return m_pages; }

private:
    std::FILE* m_file;
    int m_pages = 0;
    const char* m_transformation;
    bool m_pageStarted = false;
    bool m_embedded;
};

#endif // POSTSCRIPT_TILE_SINK_H
