// What an instance knows of its browser: the browser's function table,
// the browser's instance, and which browser it is (kind and version, read
// from the user agent).
#ifndef PLUGIN_PEER_H
#define PLUGIN_PEER_H

#include "npapi/npfunctions.h"

// Browser kinds, as the user agent reveals them.
enum BrowserKind {
    kBrowserUnknown = 0,
    kBrowserMSIE = 1,
    kBrowserNetscape4 = 2,
    kBrowserGecko = 3,
    kBrowserKonqueror = 4,
    kBrowserOpera = 5
};

struct PluginPeer {
    const NPNetscapeFuncs* functions;
    NPP instance;
    int kind;
    int majorVersion;
    int minorVersion;
};

// Fills the peer's kind and version from the browser's user agent.
void probeUserAgentTypeAndVersion(PluginPeer& peer);

#endif // PLUGIN_PEER_H
