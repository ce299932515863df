/*
 * Prints the viewer as PostScript, either as a fragment inside the browser's page or as a one-page
 * document for a named file or a print program. printInstance picks the path, and each path writes
 * its frame around a call to the view's print. printViewAsPostScript turns the document's
 * resolution into a scale and lets the tiling renderer hand its tiles to a reference-counted sink.
 * Text goes out in sequence, so the order of the writes is the structure of the page.
 */
#include "PostScriptPrinting.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BaseSVGRenderer.h"
#include "PostScriptTileSink.h"
#include "PrintCommand.h"
#include "SOM_STR.h"
#include "SVGTilingRenderer.h"
#include "XPOptions.h"
#include "XtVistane.h"

namespace {

constexpr float kDefaultScale = 3;
constexpr float kPointsPerInch = 72;
// Below this many pixels an inch the default scale is finer.
constexpr float kDefaultResolution = 216;
constexpr float kMaxResolution = 1600;
// Holds part of a page at a time: at the default scale an unpadded RGB row is 1836 * 3 = 5508
// bytes, so 380 of the 2376 rows fit.
constexpr size_t kTileBufferBytes = 2097152;
// A US Letter page in points.
constexpr int kPageWidth = 612;
constexpr int kPageHeight = 792;

// Numbers in PostScript as printf's "%f" writes them in the C locale,
// whatever locale the browser runs in.
std::string fixed(double value)
{
    char text[64];
    // to_chars ignores the locale. A number too long for the 64 bytes gives an error and falls
    // back to zero.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("0.000000");
}

// The document's processing option, empty when there is none or the
// engine fails.
std::string processingOption(BaseSVGRenderer& view, const char* name)
{
    try {
        SOM_STR value = view.getProcessingOption(SOM_STR(name));
        const char* text = value.getUTF8Str();
        return text ? std::string(text, size_t(value.getUTF8Strlen())) : std::string();
    } catch (const SOMErrorInfo_s&) {
        return std::string();
    }
}

void renderTiles(BaseSVGRenderer& view, PostScriptTileSink* sink, float scale, int width, int height,
                 void* buffer)
{
    const SOMImportedRef object = view.createTilingRenderer(false);
    auto* renderer = dynamic_cast<SVGTilingRenderer*>(object.get());
    if (!renderer)
        return;
    renderer->setFlags(0);
    renderer->setWidth(postScriptPixels(scale, width));
    renderer->setHeight(postScriptPixels(scale, height));
    renderer->setXRes(scale * kPointsPerInch);
    renderer->setYRes(scale * kPointsPerInch);
    renderer->setFormat(SOM_STR("RGB"));
    renderer->render(SOMBinary_s{buffer, uint32_t(kTileBufferBytes)}, sink);
}

bool printEmbedded(const NPPrint& printInfo, const PluginPeer& peer, XtVistane& vistane)
{
    // Gecko before 1.5 (or of no known version) mishandles the plug-in's
    // part of the page.
    if (peer.kind == kBrowserGecko && (peer.majorVersion < 1 || peer.minorVersion < 5))
        return false;
    const auto* platform = static_cast<const NPPrintCallbackStruct*>(printInfo.print.embedPrint.platformPrint);
    if (!platform || !platform->fp)
        return false;
    std::FILE* file = platform->fp;
    const NPWindow& window = printInfo.print.embedPrint.window;
    const long long x = window.x;
    const long long y = window.y;
    const long long width = window.width;
    const long long height = window.height;
    std::fputs("%------ Kelvo SVG [begin] ------\n", file);
    std::fprintf(file, "%% got this: x=%lld y=%lld w=%lld h=%lld clip=(%d %d %d %d)\n", x, y, width,
                 height, window.clipRect.top, window.clipRect.left, window.clipRect.bottom,
                 window.clipRect.right);
    std::fputs("gsave\n", file);
    // Flips the y axis, which the view's own matrix flips again: with y=20 and height=100, pixel
    // row 0 goes to 100 there and to 120 - 100 = 20 here, the window's top.
    std::fprintf(file, "[1 0 0 -1 %lld %lld] concat\n", x, y + height);
    std::fflush(file);
    const auto side = [](long long value) { return int(std::min<long long>(value, 0x7FFFFFFF)); };
    vistane.print(file, 0, 0, side(width), side(height), true, 0, 0);
    std::fputs("grestore\n", file);
    std::fputs("%------ Kelvo SVG [end] ------\n", file);
    std::fflush(file);
    return true;
}

bool printFullPage(XtVistane& vistane)
{
    char printFile[256];
    // Null when the option is not set, which selects the temporary file and the print program
    // below.
    const char* named = getOptionValue("print-file", nullptr, printFile, sizeof printFile);
    char temporary[256] = "";
    std::FILE* file = nullptr;
    if (named) {
        file = std::fopen(named, "w");
    } else {
        char option[256];
        const char* pattern = getOptionValue("print-tmpfile", "/tmp/QEB_XXXXXX", option, sizeof option);
        // mkstemp rewrites the pattern in place, so it needs a writable, terminated copy; a longer
        // pattern is cut to 255 characters.
        const size_t length = std::min(std::strlen(pattern), sizeof temporary - 1);
        std::memcpy(temporary, pattern, length);
        temporary[length] = '\0';
        const int descriptor = mkstemp(temporary);
        if (descriptor < 0)
            return true;
        file = fdopen(descriptor, "w");
        if (!file)
            close(descriptor);
    }
    if (file) {
        std::fputs("%!PS-Adobe-3.0\n", file);
        std::fputs("%%Creator: (Kelvo Vistane)\n", file);
        std::fputs("%%LanguageLevel: 3\n", file);
        std::fputs("%%PageOrder: Ascend\n", file);
        std::fprintf(file, "%%%%Pages: %d\n", 1);
        std::fputs("%%EndComments\n", file);
        vistane.print(file, 0, 0, kPageWidth, kPageHeight, false, 0, 0);
        std::fputs("%%EOF\n", file);
        // Closing flushes the text to the file, which must happen before the print command is
        // given its name.
        std::fclose(file);
    }
    if (!named) {
        char command[513];
        startPrintCommand(getOptionValue("print-command", "lpr", command, sizeof command), temporary);
    }
    return true;
}

} // namespace

float postScriptScale(const char* resolution)
{
    float requested = 0;
    if (resolution) {
        const char* text = resolution;
        // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
        while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
            ++text;
        if (*text == '+')
            ++text;
        float value = 0;
        const std::from_chars_result read = std::from_chars(text, text + std::strlen(text), value);
        // "nan" and "inf" parse without error, so isfinite has to turn them away; requested then
        // stays 0 and the default applies.
        if (read.ec == std::errc() && std::isfinite(value))
            requested = value;
    }
    if (requested > kMaxResolution)
        requested = kMaxResolution;
    // 216 itself gives the default, the same 216 / 72 = 3; 300 gives about 4.17, and 5000, capped
    // at 1600, about 22.2.
    return requested > kDefaultResolution ? requested / kPointsPerInch : kDefaultScale;
}

int32_t postScriptPixels(float scale, int64_t points)
{
    const float pixels = scale * float(points);
    // The negated test also catches NaN. Converting a float outside int32_t's range is undefined,
    // hence the clamps at both ends; within it the fraction is cut off.
    if (!(pixels > -2147483648.0f))
        return INT32_MIN;
    return pixels < 2147483648.0f ? int32_t(pixels) : INT32_MAX;
}

void printViewAsPostScript(BaseSVGRenderer& view, std::FILE* file, int x, int y, int width,
                           int height, bool embedded)
{
    if (!file)
        return;
    const float scale = postScriptScale(processingOption(view, "resolution").c_str());
    // Maps pixel rows counted down to points counted up: at scale 3 with y=0 and height=792, row 0
    // lands at 792 and row 2376 at -792 + 792 = 0.
    const std::string transformation = "/DeviceRGB setcolorspace\n[" + fixed(1 / scale) + " 0 0 "
                                       + fixed(-1 / scale) + " " + fixed(x) + " "
                                       + fixed(double(y) + height) + "] concat\n";
    void* buffer = std::malloc(kTileBufferBytes);
    if (!buffer)
        return;
    auto* sink = new PostScriptTileSink(file, embedded, transformation.c_str());
    // Keeps the sink alive past the renderer's use of it, because pageReady is called after
    // rendering has ended or thrown.
    sink->addRef();
    try {
        renderTiles(view, sink, scale, width, height, buffer);
    } catch (const SOMErrorInfo_s&) {
        // What was drawn stays; the page still ends below.
    }
    sink->pageReady();
    sink->release();
    std::free(buffer);
}

bool printInstance(const NPPrint* printInfo, const PluginPeer& peer, XtVistane& vistane)
{
    if (!printInfo)
        return false;
    if (printInfo->mode == NP_EMBED)
        return printEmbedded(*printInfo, peer, vistane);
    return printFullPage(vistane);
}
