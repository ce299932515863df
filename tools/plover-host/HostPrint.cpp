// Printing as a browser asks for it once the page is shown: a full-page
// instance prints a page of its own; an embedded one adds its drawing to
// the PostScript page the browser writes, here a page of the host's own.
#include "BrowserHost.h"

#include <cstdio>

namespace {

// The host lays its page out as US Letter in points, a point a window
// pixel, with the plug-in's window half an inch in from the top-left
// corner; like a browser's page drawing, its coordinates run down from
// the top of the page.
const int kPageHeight = 792;
const int kMargin = 36;
// The kind of a print's platform record: a PostScript stream.
const int32_t kPostScriptPrint = 1;

uint16_t clipEdge(int64_t value)
{
    return static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

} // namespace

void BrowserHost::print()
{
    if (m_options.print == HostOptions::Print::kFull) {
        NPPrint print{};
        print.mode = NP_FULL;
        print.print.fullPrint.pluginPrinted = false;
        print.print.fullPrint.printOne = true;
        print.print.fullPrint.platformPrint = nullptr;
        m_plugin.print(&m_instance, &print);
        m_log.line("NPP_Print mode=full -> pluginPrinted=%d", print.print.fullPrint.pluginPrinted);
        return;
    }

    std::FILE* page = std::fopen(m_options.printPage.c_str(), "w");
    if (!page) {
        std::fprintf(stderr, "plover-host: cannot write %s\n", m_options.printPage.c_str());
        m_status = 5;
        return;
    }
    std::fputs("%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n", page);
    std::fprintf(page, "0 %d translate 1 -1 scale\n", kPageHeight);
    std::fflush(page);
    const long before = std::ftell(page);

    NPWindow window = m_window;
    window.x = kMargin;
    window.y = kMargin;
    window.clipRect = NPRect{clipEdge(kMargin), clipEdge(kMargin), clipEdge(int64_t(kMargin) + window.height),
                             clipEdge(int64_t(kMargin) + window.width)};
    NPPrintCallbackStruct platform{kPostScriptPrint, page};
    NPPrint print{};
    print.mode = NP_EMBED;
    print.print.embedPrint.window = window;
    print.print.embedPrint.platformPrint = &platform;
    m_plugin.print(&m_instance, &print);
    std::fflush(page);
    const long written = std::ftell(page) - before;

    std::fputs("showpage\n%%EOF\n", page);
    std::fclose(page);
    m_log.line("NPP_Print mode=embed window=%d,%d %ux%u -> %ld bytes", window.x, window.y, window.width,
               window.height, written);
}
