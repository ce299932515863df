// A host context for tests that records what a document tells its host
// and answers what a test sets: status texts with their priorities, the
// title, navigation, layout and repaint requests, after-parse calls,
// change brackets (with their depth), series of changes, listeners made
// and given back, evaluated scripts, reload requests, debugging alerts;
// a settable document URL, media type, languages, user style sheet,
// resolution, view rectangle and viewport scale, preferences (texts and
// structures), clock, internet and permission switches, platform name,
// the user's answer to an upgrade offer, whether there is a URL manager,
// a scripted getData and getCacheData, an audio engine, the visible
// rectangle and the default anti-aliasing of shapes, text and images. Header only: no part of the library.
#ifndef RECORDING_SVG_CONTEXT_H
#define RECORDING_SVG_CONTEXT_H

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SVGContextAdapter.h"
#include "XPEventListener.h"
#include "XPUString.h"

namespace svgtest {

inline std::string utf8(const unsigned short* text)
{
    return text ? std::string(XPUString(text, -1, false).utf8_str()) : std::string();
}

inline std::string utf8(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

// A listener the context made for an event attribute; it counts itself so
// that tests can see every one is given back.
class RecordedListener : public MatchableEventListener {
public:
    RecordedListener(XPNode* node, const XPString& type, const XPString& script, int* alive)
        : node(node), type(utf8(type)), script(utf8(script)), m_alive(alive)
    {
        ++*m_alive;
    }
    ~RecordedListener() override { --*m_alive; }
    void handleEvent(XPEvent*) override { ++calls; }
    bool equals(XPEventListener* other) override
    {
        auto* recorded = dynamic_cast<RecordedListener*>(other);
        return recorded && recorded->script == script;
    }
    MatchableEventListener* cloneListener() override
    {
        return new RecordedListener(node, XPString(type.c_str()), XPString(script.c_str()),
                                    m_alive);
    }

    XPNode* node;
    std::string type;
    std::string script;
    int calls = 0;

private:
    int* m_alive;
};

class RecordingSVGContext : public SVGContextAdapter {
public:
    struct Status {
        std::string text;
        unsigned long priority;
    };
    struct Navigation {
        std::string url;
        std::string target;
    };
    struct Request {
        std::string url;
        URLReceiver* receiver;
    };

    ~RecordingSVGContext() override = default;

    // Status line and title.
    void setDefaultStatus(const unsigned short* text, unsigned long priority) override
    {
        statuses.push_back({utf8(text), priority});
    }
    void showStatus(const unsigned short* text) override { shownStatuses.push_back(utf8(text)); }
    void setTitle(const XPString& title) override { titles.push_back(utf8(title)); }
    void gotoLocation(const XPString& url, const XPString& target) override
    {
        navigations.push_back({utf8(url), utf8(target)});
    }

    // Layout, repaint and the after-parse call.
    void invalidateDevRect(const SVGInt16Rect* area) override
    {
        invalidated.push_back(area ? *area : SVGInt16Rect::emptyRect);
    }
    void requestLayout() override { ++layoutRequests; }
    void requestAfterParse() override { ++afterParseRequests; }

    // Change brackets.
    void beforeChange() override
    {
        ++beforeChanges;
        ++changeDepth;
        if (changeDepth > deepestChange)
            deepestChange = changeDepth;
    }
    void afterChange() override
    {
        ++afterChanges;
        --changeDepth;
    }
    void startSeriesOfChanges(bool) override { ++seriesStarted; }
    void endSeriesOfChanges() override { ++seriesEnded; }

    // Listeners and scripts.
    XPEventListener* createEventListener(XPNode* node, const XPString& type,
                                         const XPString& script) override
    {
        if (!makeListeners)
            return nullptr;
        auto* listener = new RecordedListener(node, type, script, &liveListeners);
        listenersMade.push_back(listener);
        return listener;
    }
    void eventListenerRemoved(XPEventListener* listener) override
    {
        if (listener)
            ++listenersRemoved;
        SVGContextAdapter::eventListenerRemoved(listener);
    }
    bool evaluateScript(const XPString& script) override
    {
        scripts.push_back(utf8(script));
        return scriptResult;
    }
    bool evalScriptFrom(const XPString& source, int line, const XPString& type, const XPString& script) override
    {
        scriptPlaces.push_back(utf8(source) + " " + std::to_string(line));
        return SVGContextAdapter::evalScriptFrom(source, line, type, script);
    }

    // Settable answers.
    XPString getURL() const override { return XPString(url.c_str()); }
    XPString getMediaType() const override
    {
        ++mediaTypeAsks;
        return XPString(mediaType.c_str());
    }
    XPString getUserSystemLanguage() override { return XPString(languages.c_str()); }
    CSSStyleSheet* getUserStyleSheet() override { return userStyleSheet; }
    float getResolution() const override { return resolution; }
    SVGInt16Rect getVisibleRect(float) override { return visibleRect; }
    bool getDefaultShapeAntiAlias() const override { return shapeAntiAlias; }
    bool getDefaultTextAntiAlias() const override { return textAntiAlias; }
    bool getDefaultImageAntiAlias() const override { return imageAntiAlias; }
    int64_t getSystemTime() override { return clock; }
    bool internetConnectionIsPresent() override
    {
        ++internetQuestions;
        return internet;
    }
    SVGDocument* getDocument() override { return document; }
    SVGRectangle getViewRect() override { return viewRect; }
    float getViewportScale() const override { return viewportScale; }
    XPString getPreferenceString(const XPString& section, const XPString& key) const override
    {
        const auto found = preferences.find({utf8(section), utf8(key)});
        return XPString(found == preferences.end() ? "" : found->second.c_str());
    }
    void setPreferenceString(const XPString& section, const XPString& key,
                             const XPString& value) override
    {
        preferences[{utf8(section), utf8(key)}] = utf8(value);
    }
    void clearPreferenceEntry(const XPString& section, const XPString& key) override
    {
        preferences.erase({utf8(section), utf8(key)});
        structPreferences.erase({utf8(section), utf8(key)});
    }
    // A structure entry is read back only into a buffer of its own size.
    bool getPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override
    {
        const auto found = structPreferences.find({utf8(section), utf8(key)});
        if (found == structPreferences.end() || found->second.size() != size)
            return false;
        std::memcpy(buffer, found->second.data(), size);
        return true;
    }
    bool setPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override
    {
        structPreferences[{utf8(section), utf8(key)}] =
            std::string(static_cast<const char*>(buffer), size);
        return true;
    }
    void reloadDocument(unsigned long how) override { reloads.push_back(how); }
    // The adapter's manager, or none (as the view object has).
    SVGURLManager* getSVGURLManager() override
    {
        return hasURLManager ? SVGContextAdapter::getSVGURLManager() : nullptr;
    }
    void debugModeAlert(const char* text) override { alerts.push_back(text); }
    XPString getAutoUpdatePlatformString() override { return XPString(platform.c_str()); }
    bool autoUpdateIsPermittedOnHostInThisSituation() override
    {
        ++permissionQuestions;
        return autoUpdatePermitted;
    }
    bool queryUserToUpgrade() override
    {
        ++upgradeQuestions;
        return upgradeAnswer;
    }
    URLConnection* getData(const XPString& requested, URLReceiver* receiver) override
    {
        requests.push_back({utf8(requested), receiver});
        return onGetData ? onGetData(requested, receiver) : nullptr;
    }
    void* getAudioEngine(bool) override { return audioEngine; }
    URLConnection* getCacheData(const XPString& requested, CacheEntryReceiver* cacheReceiver,
                                URLReceiver*) override
    {
        cacheRequests.push_back({utf8(requested), cacheReceiver});
        return onGetCacheData ? onGetCacheData(requested, cacheReceiver) : nullptr;
    }

    // The texts of the status line, in order.
    std::vector<std::string> statusTexts() const
    {
        std::vector<std::string> texts;
        for (const Status& status : statuses)
            texts.push_back(status.text);
        return texts;
    }

    std::vector<Status> statuses;
    std::vector<std::string> shownStatuses;
    std::vector<std::string> titles;
    std::vector<Navigation> navigations;
    std::vector<SVGInt16Rect> invalidated;
    int layoutRequests = 0;
    int afterParseRequests = 0;
    int beforeChanges = 0;
    int afterChanges = 0;
    int changeDepth = 0;
    int deepestChange = 0;
    int seriesStarted = 0;
    int seriesEnded = 0;
    bool makeListeners = true;
    std::vector<RecordedListener*> listenersMade;
    int liveListeners = 0;
    int listenersRemoved = 0;
    std::vector<std::string> scripts;
    // Where the scripts that said so were written: "URL line".
    std::vector<std::string> scriptPlaces;
    bool scriptResult = true;
    std::vector<Request> requests;
    std::function<URLConnection*(const XPString&, URLReceiver*)> onGetData;
    struct CacheRequest {
        std::string url;
        CacheEntryReceiver* receiver;
    };
    std::vector<CacheRequest> cacheRequests;
    std::function<URLConnection*(const XPString&, CacheEntryReceiver*)> onGetCacheData;
    // What getAudioEngine answers (not owned).
    void* audioEngine = nullptr;

    std::string url;
    std::string mediaType = "screen";
    mutable int mediaTypeAsks = 0;
    std::string languages = "en,eng";
    // Not owned; a document takes it when it is made.
    CSSStyleSheet* userStyleSheet = nullptr;
    float resolution = kDefaultResolution;
    SVGInt16Rect visibleRect = SVGInt16Rect(0, 0, 0, 0);
    bool shapeAntiAlias = true;
    bool textAntiAlias = true;
    bool imageAntiAlias = true;
    int64_t clock = 0;
    bool internet = false;
    SVGDocument* document = nullptr;
    SVGRectangle viewRect{0, 0, 0, 0};
    float viewportScale = 1;
    std::map<std::pair<std::string, std::string>, std::string> preferences;
    std::map<std::pair<std::string, std::string>, std::string> structPreferences;
    std::vector<unsigned long> reloads;
    bool hasURLManager = true;
    std::vector<std::string> alerts;
    std::string platform = "linux";
    bool autoUpdatePermitted = true;
    bool upgradeAnswer = false;
    int permissionQuestions = 0;
    int internetQuestions = 0;
    int upgradeQuestions = 0;
};

} // namespace svgtest

#endif // RECORDING_SVG_CONTEXT_H
