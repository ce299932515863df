// plover-host: a small browser for the plug-in. It shows one SVG file in
// a window through libPlover as a browser would, serves the file's folder
// to it, and can record the calls, save the window as a PNG and end by
// itself (after the first full paint, or after a time without activity).
#include <cstdio>

#include "BrowserHost.h"
#include "CallLog.h"
#include "HostOptions.h"

int main(int argc, char** argv)
{
    HostOptions options;
    if (!parseHostOptions(argc, argv, options))
        return 1;
    CallLog log;
    if (!log.open(options.log)) {
        std::fprintf(stderr, "plover-host: cannot write %s\n", options.log.c_str());
        return 1;
    }
    BrowserHost host(options, log);
    if (!host.start())
        return 2;
    return host.run();
}
