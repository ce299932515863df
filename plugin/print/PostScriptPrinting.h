// Printing an instance's drawing as PostScript. An embedded instance adds
// its drawing to the PostScript the browser writes for the page; a
// full-page instance writes a one-page document of its own, into the file
// the option "print-file" names or into a temporary file (option
// "print-tmpfile") that it hands to the print command (option
// "print-command"). Either way the engine's tiling renderer draws the
// document at a fixed resolution into one 2 MiB buffer and the tiles go
// into the PostScript as RGB images.
#ifndef POSTSCRIPT_PRINTING_H
#define POSTSCRIPT_PRINTING_H

#include <cstdint>
#include <cstdio>

#include "PluginPeer.h"

class BaseSVGRenderer;
class XtVistane;

// Device pixels a PostScript point: 3 (216 pixels an inch) unless the
// document's "resolution" asks for more, at most 1600 pixels an inch. A
// value that is no finite number counts as none.
float postScriptScale(const char* resolution);
// The device pixels of a length in points at the scale, cut toward zero
// and held to the 32-bit range.
int32_t postScriptPixels(float scale, int64_t points);

// Renders the view's document into the file for an area of the page
// (x, y, width, height in points): the tiles, and for a full-page print
// its page comment and showpage. Engine errors end the drawing where it
// got to.
void printViewAsPostScript(BaseSVGRenderer& view, std::FILE* file, int x, int y, int width,
                           int height, bool embedded);

// The instance's answer to the browser's print call.
bool printInstance(const NPPrint* printInfo, const PluginPeer& peer, XtVistane& vistane);

#endif // POSTSCRIPT_PRINTING_H
