// The test host's command line.
#ifndef PLOVER_HOST_OPTIONS_H
#define PLOVER_HOST_OPTIONS_H

#include <string>

struct HostOptions {
    std::string document;       // the SVG file shown
    std::string plugin;         // libPlover; by default ../lib beside the program
    bool fullPage = false;      // --mode full; embed by default
    int width = 400;
    int height = 300;
    std::string userAgent = "Mozilla/5.0 (X11; Linux x86_64; rv:1.5) Gecko/20031007";
    bool missingAsErrorStream = true;  // --missing error|notify
    bool http = false;          // the document as http://test.invalid/NAME
    bool lateData = false;      // keep writing an aborted stream's data
    int chunk = 16384;          // bytes per write
    std::string log;            // call log; none when empty
    std::string screenshot;     // PNG of the window at the end
    bool exitAfterPaint = false;
    int idleExitMs = 0;         // 0: wait for the window to close
    int timeoutMs = 0;          // 0: no limit
    // --print full|embed=PAGE.ps: once the loop ends, NPP_Print as a
    // browser calls it; an embedded print goes into a page of the host's
    // own, written to PAGE.ps.
    enum class Print { kNone, kFull, kEmbed } print = Print::kNone;
    std::string printPage;
};

// Fills `options`; false (with a message on standard error) when the
// command line is wrong.
bool parseHostOptions(int argc, char** argv, HostOptions& options);

#endif // PLOVER_HOST_OPTIONS_H
