/*
 * Holds the pointer shapes as character pictures and decodes such text into pixel bytes. A shape's
 * enum value picks its text through SVGCursorPictureText, and SVGDecodeCursorPicture turns that
 * text into an SVGCursorImage. The two fit together on bad input as well, since the null given for
 * an unknown shape makes the decoder return false.
 */
#include "SVGCursorPictures.h"

#include <cstdio>

namespace {

// Larger pictures are no cursor any host shows; the limit keeps a bad
// header from asking for memory it cannot use.
const int kMaxCursorWidth = 256;

// The order must be that of SVGCursorPicture, whose values are the indexes. The rows of a picture
// are adjacent literals joined into one string, so only the last row ends in a comma; a comma
// after an earlier row would split the picture in two. In "[16 6 0]" the hot spot is column 6 of
// row 0, counted from 0, which is the first '@' of the fingertip.
const char* const kPictures[kCursorPictureCount] = {
    // link: a pointing hand, index finger up
    "[16 6 0]"
    "......@@........"
    ".....@**@......."
    ".....@**@......."
    ".....@**@......."
    ".....@**@......."
    ".....@**@......."
    ".@@..@**@@@@@..."
    "@**@.@**@*@*@@.."
    ".@**@@**@*@*@*@."
    "..@**@******@*@."
    "..@**@********@."
    "...@**********@."
    "....@*********@."
    "....@********@.."
    ".....@*******@.."
    ".....@*******@..",
    // pan: an open hand
    "[16 7 7]"
    ".......@@......."
    "...@@.@**@@@...."
    "..@**@@**@**@..."
    "..@**@@**@**@.@."
    "...@**@**@**@@*@"
    "...@**@**@**@**@"
    ".@@.@*******@**@"
    "@**@@**********@"
    "@***@*********@."
    ".@************@."
    "..@***********@."
    "..@**********@.."
    "...@*********@.."
    "....@*******@..."
    ".....@******@..."
    ".....@******@...",
    // zoom: a magnifying glass
    "[16 6 6]"
    "....@@@@........"
    "..@@****@@......"
    ".@********@....."
    ".@********@....."
    "@**********@...."
    "@**********@...."
    "@**********@...."
    "@**********@...."
    ".@********@....."
    ".@********@....."
    "..@@****@@@@...."
    "....@@@@..@@@..."
    "...........@@@.."
    "............@@@."
    ".............@@@"
    "..............@.",
    // zoom in: the glass with a plus sign
    "[16 6 6]"
    "....@@@@........"
    "..@@****@@......"
    ".@********@....."
    ".@***@@***@....."
    "@****@@****@...."
    "@**@@@@@@**@...."
    "@**@@@@@@**@...."
    "@****@@****@...."
    ".@***@@***@....."
    ".@********@....."
    "..@@****@@@@...."
    "....@@@@..@@@..."
    "...........@@@.."
    "............@@@."
    ".............@@@"
    "..............@.",
    // zoom out: the glass with a minus sign
    "[16 6 6]"
    "....@@@@........"
    "..@@****@@......"
    ".@********@....."
    ".@********@....."
    "@**********@...."
    "@**@@@@@@**@...."
    "@**@@@@@@**@...."
    "@**********@...."
    ".@********@....."
    ".@********@....."
    "..@@****@@@@...."
    "....@@@@..@@@..."
    "...........@@@.."
    "............@@@."
    ".............@@@"
    "..............@.",
};

} // namespace

const char* SVGCursorPictureText(SVGCursorPicture picture)
{
    if (picture < 0 || picture >= kCursorPictureCount)
        return nullptr;
    return kPictures[picture];
}

bool SVGDecodeCursorPicture(const char* text, SVGCursorImage* image)
{
    *image = SVGCursorImage();
    if (!text)
        return false;
    int width = 0;
    int hotX = 0;
    int hotY = 0;
    int headerLength = 0;
    // %n is not counted in the result of sscanf, and it is reached only once the closing bracket
    // has matched. A text like "[16 6 0" still converts three numbers but leaves headerLength at
    // 0, hence the second test. For "[16 6 0]" it becomes 8, the offset of the first pixel.
    if (std::sscanf(text, "[%d %d %d]%n", &width, &hotX, &hotY, &headerLength) != 3 || headerLength == 0)
        return false;
    if (width < 1 || width > kMaxCursorWidth)
        return false;

    std::vector<uint8_t> pixels;
    for (const char* at = text + headerLength; *at; ++at) {
        // A skipped character adds no pixel, so line breaks may stand between rows without
        // shifting the picture.
        switch (*at) {
        case '*':
            pixels.insert(pixels.end(), {255, 255, 255, 255});
            break;
        case '@':
            pixels.insert(pixels.end(), {255, 0, 0, 0});
            break;
        case '.':
            pixels.insert(pixels.end(), {0, 0, 0, 0});
            break;
        default:
            break;
        }
    }
    // The division rounds down: at width 16, 260 pixel characters make 1040 bytes and 1040 / 4 /
    // 16 = 16 rows, and the resize below drops the 4 pixels left over.
    const size_t rows = pixels.size() / 4 / static_cast<size_t>(width);
    if (rows > static_cast<size_t>(kMaxCursorWidth))
        return false;
    pixels.resize(rows * static_cast<size_t>(width) * 4);
    // The image is filled in only after the last check, so a failed decode leaves it as reset at
    // the top.
    image->width = width;
    image->height = static_cast<int>(rows);
    image->hotX = hotX;
    image->hotY = hotY;
    image->argb = std::move(pixels);
    return true;
}
