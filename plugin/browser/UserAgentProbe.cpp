// Which browser an instance runs in, from its user agent: the first of
// "Konqueror", "Gecko", "Opera", "MSIE" found decides, else a user agent
// starting with "Mozilla/4" is Netscape 4 unless it contains "compaible;"
// (spelled so: that is what such impostors sent).
#include "PluginPeer.h"

#include <cstdio>
#include <cstring>

namespace {

// The text `offset` bytes into `text`, or null when that lies past its end:
// a version is never read from beyond the user agent.
const char* within(const char* text, std::size_t offset)
{
    return std::strlen(text) >= offset ? text + offset : nullptr;
}

void readMajorMinor(const char* text, PluginPeer& peer)
{
    if (text)
        std::sscanf(text, "%d.%d", &peer.majorVersion, &peer.minorVersion);
}

// Gecko names its build date after "Gecko/"; the date says which 1.x it is.
void readGeckoVersion(const char* match, PluginPeer& peer)
{
    struct Release {
        int after;
        int minor;
    };
    static const Release kReleases[] = {
        {20030909, 5}, {20030522, 4}, {20030220, 3}, {20021104, 2}, {20020804, 1}, {20020408, 0},
    };
    const char* date = within(match, 6);
    int built = 0;
    if (!date || std::sscanf(date, "%8d", &built) != 1)
        return;
    for (const Release& release : kReleases) {
        if (built > release.after) {
            peer.majorVersion = 1;
            peer.minorVersion = release.minor;
            return;
        }
    }
}

} // namespace

void probeUserAgentTypeAndVersion(PluginPeer& peer)
{
    if (!peer.functions || !peer.functions->uagent)
        return;
    const char* agent = peer.functions->uagent(peer.instance);
    if (!agent)
        return;
    if (const char* match = std::strstr(agent, "Konqueror")) {
        peer.kind = kBrowserKonqueror;
        if (const char* version = within(match, 10))
            std::sscanf(version, "%d", &peer.majorVersion);
    } else if (const char* gecko = std::strstr(agent, "Gecko")) {
        peer.kind = kBrowserGecko;
        readGeckoVersion(gecko, peer);
    } else if (std::strstr(agent, "Opera")) {
        peer.kind = kBrowserOpera;
    } else if (const char* msie = std::strstr(agent, "MSIE")) {
        peer.kind = kBrowserMSIE;
        readMajorMinor(within(msie, 5), peer);
    } else if (std::strncmp(agent, "Mozilla/4", 9) == 0 && !std::strstr(agent, "compaible;")) {
        peer.kind = kBrowserNetscape4;
        readMajorMinor(agent + 8, peer);
    }
}
