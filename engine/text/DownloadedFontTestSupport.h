// What the tests of downloaded fonts share: the test fonts' bytes, data:
// URLs of them, and a host that serves font files at once, holds their
// transfers for the test to finish, or refuses them. Header only: no part
// of the library.
#ifndef DOWNLOADED_FONT_TEST_SUPPORT_H
#define DOWNLOADED_FONT_TEST_SUPPORT_H

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "FontManagerTestSupport.h"
#include "SynchronousURLConnection.h"
#include "URLTestSupport.h"

namespace fonttest {

inline std::string testFontBytes(const char* name)
{
    std::ifstream file(std::string(TEST_FONTS_DIR) + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline std::string base64(const std::string& bytes)
{
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = unsigned(uint8_t(bytes[i])) << 16 | unsigned(uint8_t(bytes[i + 1])) << 8
            | unsigned(uint8_t(bytes[i + 2]));
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kAlphabet[v >> shift & 63];
    }
    if (i < bytes.size()) {
        unsigned v = unsigned(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= unsigned(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

inline std::string dataURL(const std::string& bytes)
{
    return "data:font/otf;base64," + base64(bytes);
}

// A style sheet naming the URL as the font file of the family.
inline std::string fontFaceRule(const std::string& family, const std::string& url)
{
    return "<style type='text/css'>@font-face { font-family: " + family + "; src: url(" + url +
           "); }</style>";
}

// A held transfer, finished by the test.
struct HeldFontTransfer {
    std::string url;
    URLReceiver* receiver;
    std::unique_ptr<svgtest::ScriptedConnection> connection;

    void finish(const std::string& bytes, int status = URLConnection::kComplete)
    {
        connection->deliver(receiver, bytes, status);
    }
};

// Serves a host's requests: data: URLs decoded, files of the map at once
// (an unknown one fails to open), or every transfer held.
class FontServer {
public:
    explicit FontServer(svgtest::RecordingSVGContext& host)
    {
        host.onGetData = [this](const XPString& requested, URLReceiver* receiver) {
            return serve(std::string(requested.c_str()), receiver);
        };
    }

    std::map<std::string, std::string> files;
    bool hold = false;
    std::vector<std::unique_ptr<HeldFontTransfer>> held;

private:
    URLConnection* serve(const std::string& requested, URLReceiver* receiver)
    {
        const XPString url(requested.c_str());
        if (DataProtocolDecoder::URLIsDataProtocol(url))
            return DataProtocolDecoder::openDataURL(url, receiver);
        if (hold) {
            auto transfer = std::make_unique<HeldFontTransfer>();
            transfer->url = requested;
            transfer->receiver = receiver;
            transfer->connection = std::make_unique<svgtest::ScriptedConnection>();
            transfer->connection->url = requested;
            held.push_back(std::move(transfer));
            return held.back()->connection.get();
        }
        auto* connection = new SynchronousURLConnection(url, URLConnection::kRunning);
        const auto found = files.find(requested);
        if (found == files.end()) {
            connection->setStatus(URLConnection::kFailedToOpen);
            receiver->onData(connection, nullptr, 0);
            return connection;
        }
        std::string bytes = found->second;
        if (!bytes.empty())
            receiver->onData(connection, reinterpret_cast<unsigned char*>(&bytes[0]),
                             int(bytes.size()));
        connection->setStatus(URLConnection::kComplete);
        receiver->onData(connection, nullptr, 0);
        return connection;
    }
};

// Hears what a font tells its observers.
class RecordingObserver : public Observer {
public:
    void Update(Subject*, bool flag) override { told.push_back(flag); }
    std::vector<bool> told;
};

} // namespace fonttest

#endif // DOWNLOADED_FONT_TEST_SUPPORT_H
