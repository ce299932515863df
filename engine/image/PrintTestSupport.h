// What the tests of the print contexts and the stand-alone engine share:
// our own graphics manager and colour engine started, the drawing layer
// and the shape, structure and paint-server elements installed, documents
// read from SVG text under a recording host, and a print context that
// records every call of its tile loop. Header only: no part of the
// library.
#ifndef PRINT_TEST_SUPPORT_H
#define PRINT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorMgrTestSupport.h"
#include "DrawingLayerTestSupport.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGPrintContext.h"
#include "SVGPrintPixels.h"
#include "SVGReferenceElementMakers.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTestTables.h"
#include "SVGZygPort.h"

namespace printtest {

class PrintTest : public rendertest::ColorMgrTest {
protected:
    PrintTest() : ColorMgrTest("zyg/")
    {
        svgtest::buildLibraryTables();
        rendertest::installDrawingLayer();
        SVGRegisterShapeElementMakers();
        SVGRegisterStructureElementMakers();
        SVGRegisterReferenceElementMakers();
    }

    void TearDown() override
    {
        host.document = nullptr;
        document.reset();
        ColorMgrTest::TearDown();
    }

    // A document of the text under the recording host.
    ::testing::AssertionResult load(const std::string& text)
    {
        host.document = nullptr;
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&host);
        host.document = document.get();
        if (!document->createParser()
            || !document->parse(text.data(), static_cast<int>(text.size()), true))
            return ::testing::AssertionFailure() << text;
        document->destroyParser();
        return ::testing::AssertionSuccess();
    }

    svgtest::RecordingSVGContext host;
    std::unique_ptr<SVGDrawDocument> document;
};

// One tile as the loop handed it over, with the first and last rows'
// red bytes of the tile's first column.
struct Tile {
    int x;
    int y;
    int width;
    int height;
    SVGPort::PassNumber pass;
    // (red, green, blue, alpha) of each row's first pixel.
    std::vector<std::vector<int>> firstColumn;
    // Every byte of the tile's pixels, row after row.
    std::vector<uint8_t> bytes;
};

// The base tile loop, recorded.
class RecordingPrintContext : public SVGPrintContext {
public:
    using SVGPrintContext::SVGPrintContext;
    using SVGPrintContext::setTopDown;

    unsigned getMaxTileArea() override { return maxTileArea; }
    bool startTiles(int tileWidth, int tileHeight, int areaWidth, int areaHeight) override
    {
        started.push_back({tileWidth, tileHeight, areaWidth, areaHeight});
        documentContextWhilePrinting = getDrawDocument()->getSVGContext();
        return refuseStart ? false : SVGPrintContext::startTiles(tileWidth, tileHeight);
    }
    bool sendTileToPrinter(int x, int y, int width, int height) override
    {
        Tile tile{x, y, width, height, getPort() ? getPort()->getPassNumber() : SVGPort::kNoPass, {}, {}};
        if (keepColumn && getPort()) {
            const _SVGImageRecord& record = *getPort()->getImageRecord();
            for (int row = 0; row < height; ++row) {
                const uint8_t* p = SVGImageRecordRow(record, row);
                // Tiles have alpha only without a background: A, R, G, B.
                if (record.bitsPerPixel == 32)
                    tile.firstColumn.push_back({p[1], p[2], p[3], p[0]});
                else
                    tile.firstColumn.push_back({p[0], p[1], p[2], 255});
                tile.bytes.insert(tile.bytes.end(), p, p + width * record.bitsPerPixel / 8);
            }
        }
        tiles.push_back(tile);
        return int(tiles.size()) != failAtTile;
    }
    void endTiles() override
    {
        ++endCount;
        SVGPrintContext::endTiles();
    }
    void reportProgress(int percent) override { progress.push_back(percent); }
    const SVGColor* getBackground() override { return transparent ? nullptr : &m_white; }

    unsigned maxTileArea = 0;
    bool refuseStart = false;
    bool keepColumn = false;
    bool transparent = false;
    // 1-based; 0 never fails.
    int failAtTile = 0;
    std::vector<std::vector<int>> started;
    std::vector<Tile> tiles;
    int endCount = 0;
    std::vector<int> progress;
    SVGContext* documentContextWhilePrinting = nullptr;
};

// A zoom state that leaves the page at the resolution's own scale.
inline ZoomAndPanInfo unzoomed()
{
    ZoomAndPanInfo zoom;
    zoom.scale = 1;
    zoom.fullScreen = true;
    return zoom;
}

} // namespace printtest

#endif // PRINT_TEST_SUPPORT_H
