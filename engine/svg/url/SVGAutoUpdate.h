// Asks the maker's update server, at most once per process and only when
// the "AutoUpdate" preferences say it is time, whether a newer version
// exists, and with the user's consent opens the page the answer names.
// Everything it knows of the outside world comes through the host
// context: preferences, clock, platform name, whether the host allows the
// check and is online, the fetch, the question to the user, navigation.
//
// The schedule lives in the preferences: "BaseTime" (8 bytes, ms) and
// "Interval" (days) say when the next check is due; "Attempts" above 0 at
// a due check means the last request never completed, and
// "FailedConnections" counts such checks in a row for the back-off.
#ifndef SVG_AUTO_UPDATE_H
#define SVG_AUTO_UPDATE_H

#include <cstdint>

#include "URLReceiver.h"

class SVGContext;

class SVGAutoUpdate : public URLReceiver {
public:
    enum State { kIdle = 0, kRequesting = 1, kFailed = 2, kAnswered = 3 };

    // An answer longer than this is no answer of the update server.
    static constexpr uint32_t kMaxAnswerSize = 64 * 1024;

    SVGAutoUpdate() = default;
    SVGAutoUpdate(const SVGAutoUpdate&) = delete;
    SVGAutoUpdate& operator=(const SVGAutoUpdate&) = delete;
    // Ends the connection it holds.
    ~SVGAutoUpdate() override;

    // True when a request went out. Does anything only the first time in
    // the process.
    bool safeCheck(SVGContext* context);
    // No check for the rest of the process.
    static void DisableAutoUpdate();
    // For tests only: lets the next safeCheck run again.
    static void ResetProcessFlagForTesting();

    bool CheckIfTimeForUpdateQuery();
    // Starts a new waiting period and settles its length.
    void ResetBaseTime(long newInterval, long minimumInterval, bool clearFailedConnections);
    void IncrementAttemptsCounter();
    void RequestDownloadOfXMLSnippet();
    void FireOffRequestForXMLSnippetAndSupplyCallbackToReceiveString();
    void processUpdateData();
    // A completed check: a new waiting period, and the offer to upgrade.
    void updateCheckSucceeded(bool newerVersionAvailable, long minimumInterval, long interval,
                              XPString url, unsigned long size);
    // Nothing: the raised "Attempts" makes the next due check back off.
    void updateCheckFailed() {}

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    int onData(URLConnection* connection, unsigned char* data, int length) override;

    int getState() const { return m_state; }
    const XPString& getQueryURL() const { return m_queryURL; }

private:
    XPString preference(const char* key) const;
    void setPreference(const char* key, const XPString& value);
    void clearPreference(const char* key);
    bool readBaseTime(int64_t& time);
    void writeBaseTime(int64_t time);
    void alert(const char* text);
    // "RootQueryURL" ending in "/", or the built-in base; empty: no query.
    XPString queryBaseURL() const;
    // Only a web page on the update server's own host is opened.
    bool mayOpen(const XPString& url) const;

    XPString m_queryURL;
    XPString m_receivedData;
    int m_state = kIdle;
    SVGContext* m_context = nullptr;
    URLConnection* m_connection = nullptr;
    bool m_debugging = false;

    static bool s_autoUpdateCompletedOrDisabled;
};

#endif // SVG_AUTO_UPDATE_H
