// The pictures of the view's own pointer shapes (link, pan and the three
// zoom shapes), kept as text so that they read as the pictures they are,
// and their conversion into the pixels a host makes a cursor from.
//
// A picture is "[width hotX hotY]" followed by one character per pixel,
// row by row: '*' white, '@' black, '.' transparent; anything else is
// skipped. The height is the number of pixels over the width.
#ifndef SVG_CURSOR_PICTURES_H
#define SVG_CURSOR_PICTURES_H

#include <cstdint>
#include <vector>

struct SVGCursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // Four bytes a pixel: alpha, red, green, blue; rows without gaps.
    std::vector<uint8_t> argb;
};

enum SVGCursorPicture { kCursorPictureLink, kCursorPicturePan, kCursorPictureZoom,
                        kCursorPictureZoomIn, kCursorPictureZoomOut, kCursorPictureCount };

// The text of a built-in picture.
const char* SVGCursorPictureText(SVGCursorPicture picture);

// False, with the image left empty, for a text without a readable header
// or a width outside 1..256; pixels past the last full row are dropped.
bool SVGDecodeCursorPicture(const char* text, SVGCursorImage* image);

#endif // SVG_CURSOR_PICTURES_H
