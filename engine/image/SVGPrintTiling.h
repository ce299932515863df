// The arithmetic of printing a page tile by tile: how large the tiles are
// and how coarse the low-resolution pass before them is. Kept apart from
// the print context so that the sizes can be checked for any area and any
// answers of a subclass.
#ifndef SVG_PRINT_TILING_H
#define SVG_PRINT_TILING_H

#include <cstdint>

struct SVGPrintTileRules {
    bool splitVertically = true;
    int overlap = 2;
    int widthMultiplier = 1;
    int heightMultiplier = 1;
    // 0 means the built-in limit.
    unsigned maxTileArea = 0;
};

struct SVGTileSize {
    int width;
    int height;
};

// Pixels a tile holds when the subclass sets no limit.
constexpr unsigned kDefaultMaxTileArea = 720000;
// Pixels the low-resolution pass may hold when the subclass sets no limit.
constexpr unsigned kDefaultMaxPrePassArea = 1440000;
// Columns of a split page are at most this wide before the overlap.
constexpr int kMaxColumnWidth = 1199;

// The tile size for an area of the given size. Each side is at least one
// pixel more than the overlap, so that every step of the tile loop moves
// on, whatever limit or multipliers the subclass gives.
SVGTileSize SVGComputeTileSize(int areaWidth, int areaHeight, const SVGPrintTileRules& rules);

// How many device pixels of the page one pixel of the low-resolution pass
// covers; 1 means no such pass. From the horizontal resolution, lowered
// when the area fits the pass's limit with less; no pass when the pass
// itself would not fit the limit.
int SVGComputePrePassFactor(float horizontalResolution, int areaWidth, int areaHeight,
                            unsigned maxArea);

#endif // SVG_PRINT_TILING_H
