/*
 * Takes an update check from the stored schedule to the offer of a new page. safeCheck drives the
 * first half in order: schedule, host conditions, attempts count, request. The second half runs
 * from onData, which gathers bytes in m_receivedData and, once the connection completes, sends
 * them through the parser to updateCheckSucceeded. The preferences carry the state from one
 * process to the next, so a request that never completed is noticed later by its leftover
 * "Attempts". safeCheck has to set m_context before the other methods can work.
 */
#include "SVGAutoUpdate.h"

#include <climits>
#include <cstring>

#include "MiniXMLParser.h"
#include "SVGContext.h"
#include "SVGDecimalText.h"
#include "URLConnection.h"
#include "XPCharClasses.h"
#include "XPNumberReader.h"
#include "XPStringUtils.h"
#include "XPZString.h"

namespace {

const char kSection[] = "AutoUpdate";
// No update service is built in: without "RootQueryURL" nothing is asked.
const char kBuiltInBaseURL[] = "";
const char kLanguageCode[] = "$$$/XMLDOM/XMLDOM_LanguageCode=enu";
const char kRunningVersion[] = "3.01";
const char kRunningBuild[] = "88";

// 24 * 60 * 60 * 1000, as int64_t so that products with a day count are 64 bits wide even where
// long has 32.
const int64_t kMillisecondsPerDay = 86400000;
const long kDefaultInterval = 7;
const long kLongestInterval = 19999;
const long kLongestServerInterval = 9999;
const long kLongestBackOff = 60;
// 2^6 days already exceeds the longest back-off.
const long kLargestBackOffExponent = 6;

// The host of an absolute http or https URL, lower-cased; empty for any
// other URL, and for one whose authority is more than a host name and a
// port (a user part, a backslash or blanks could make a browser read
// another host than this check does).
XPString webHost(const XPString& url)
{
    XPString::size_type start;
    if (XPStringUtils::startsWithLowerCase(url, "http://"))
        start = 7;
    else if (XPStringUtils::startsWithLowerCase(url, "https://"))
        start = 8;
    else
        return XPString();
    for (XPString::size_type i = 0; i < url.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7F || c == '\\')
            return XPString();
    }
    XPString::size_type end = url.find_first_of("/?#", start);
    if (end == XPString::npos)
        end = url.length();
    XPString::size_type hostEnd = url.find(':', start);
    if (hostEnd == XPString::npos || hostEnd > end)
        hostEnd = end;
    // Without a port hostEnd equals end and the loop does not run. A user part with a password
    // fails here, because its @ is no digit.
    for (XPString::size_type i = hostEnd + 1; i < end; ++i) {
        if (!XPIsASCIIDigit(url[i]))
            return XPString();
    }
    if (hostEnd == start || (hostEnd < end && hostEnd + 1 == end))
        return XPString();
    for (XPString::size_type i = start; i < hostEnd; ++i) {
        const char c = url[i];
        if (!XPIsASCIILetter(c) && !XPIsASCIIDigit(c) && c != '.' && c != '-')
            return XPString();
    }
    XPString host = url.substr(start, hostEnd - start);
    XPStringUtils::tolower(host);
    return host;
}

} // namespace

bool SVGAutoUpdate::s_autoUpdateCompletedOrDisabled = false;

SVGAutoUpdate::~SVGAutoUpdate()
{
    // getData was given this object as the receiver, so the connection must be ended before the
    // object is gone.
    URLConnection::endAndForget(m_connection);
}

void SVGAutoUpdate::DisableAutoUpdate()
{
    s_autoUpdateCompletedOrDisabled = true;
}

void SVGAutoUpdate::ResetProcessFlagForTesting()
{
    s_autoUpdateCompletedOrDisabled = false;
}

bool SVGAutoUpdate::safeCheck(SVGContext* context)
{
    m_context = context;
    if (s_autoUpdateCompletedOrDisabled)
        return false;
    // Once per process, whatever comes of it.
    s_autoUpdateCompletedOrDisabled = true;
    // The order matters: the null test guards the calls after it, and the connection question is
    // put to the host only when a check is due and permitted. The schedule may already have been
    // repaired when a later condition fails.
    if (!context || !CheckIfTimeForUpdateQuery()
        || !context->autoUpdateIsPermittedOnHostInThisSituation()
        || !context->internetConnectionIsPresent() || queryBaseURL().empty())
        return false;
    // Counted before the request goes out: an answer arriving during the call clears "Attempts",
    // and counting afterwards would leave it looking unanswered.
    IncrementAttemptsCounter();
    RequestDownloadOfXMLSnippet();
    return true;
}

XPString SVGAutoUpdate::preference(const char* key) const
{
    return m_context->getPreferenceString(XPString(kSection), XPString(key));
}

void SVGAutoUpdate::setPreference(const char* key, const XPString& value)
{
    m_context->setPreferenceString(XPString(kSection), XPString(key), value);
}

void SVGAutoUpdate::clearPreference(const char* key)
{
    m_context->clearPreferenceEntry(XPString(kSection), XPString(key));
}

bool SVGAutoUpdate::readBaseTime(int64_t& time)
{
    return m_context->getPreferenceStruct(XPString(kSection), XPString("BaseTime"), &time,
                                          sizeof time);
}

void SVGAutoUpdate::writeBaseTime(int64_t time)
{
    m_context->setPreferenceStruct(XPString(kSection), XPString("BaseTime"), &time, sizeof time);
}

void SVGAutoUpdate::alert(const char* text)
{
    if (m_debugging)
        m_context->debugModeAlert(text);
}

bool SVGAutoUpdate::CheckIfTimeForUpdateQuery()
{
    if (!m_context)
        return false;
    m_debugging = preference("Debugging") == XPString("yes");
    alert("Auto Update debugging enabled");

    XPString enabled = preference("Enabled");
    XPStringUtils::tolower(enabled);
    if (enabled == XPString("no")) {
        alert("Auto Update disabled! Nothing to do.");
        return false;
    }
    if (enabled.empty()) {
        alert("No 'Enabled' entry in preferences file. Adding default 'Enabled' entry of 'yes'");
        setPreference("Enabled", XPString("yes"));
    }
    if (preference("UseDefaultInterval").empty()) {
        alert("No 'UseDefaultInterval' entry in .ini file. Adding defaut entry of 'yes'");
        setPreference("UseDefaultInterval", XPString("yes"));
    }

    int64_t baseTime = 0;
    const bool haveBaseTime = readBaseTime(baseTime);
    const int64_t now = m_context->getSystemTime();
    const XPString intervalText = preference("Interval");
    const long interval = SVGReadLong(intervalText);
    // A base time in the future would hold checks back until the clock caught up, so it is
    // replaced like a missing one.
    const bool clockWentBack = haveBaseTime && now < baseTime;
    const bool badInterval = interval < 0 || intervalText.empty();
    // The two halves are repaired separately: an "Interval" of "-5" with a valid base time becomes
    // 7 while the base time stays, so the next check may already be due.
    if (!haveBaseTime || clockWentBack || badInterval) {
        if (!haveBaseTime || clockWentBack) {
            alert("Bad or no BaseTime in pref file. Setting BaseTime to current system time.");
            writeBaseTime(now);
        }
        if (badInterval) {
            alert("Resetting interval in preference file");
            setPreference("Interval", SVGLongText(kDefaultInterval));
        }
        // A repaired schedule never makes a check due at once.
        return false;
    }
    if (interval > kLongestInterval)
        return false;

    int64_t dueTime;
    // The comparison is strict: exactly 30 days after the base time, a 30-day interval is not yet
    // due. A sum that overflows counts as not due.
    const bool due = !__builtin_add_overflow(baseTime, interval * kMillisecondsPerDay, &dueTime)
                     && now > dueTime;
    if (!due) {
        alert("Not yet time to check for update.");
        return false;
    }
    alert("Enough time has passed since last successful update check. Time to check again.");
    if (SVGReadLong(preference("Attempts")) <= 0)
        return true;

    // The last request never completed: wait longer before the next one.
    const long failed = SVGReadLong(preference("FailedConnections"));
    // Clamped to 0..6 before the shift, since a negative or too large shift count is undefined. A
    // stored 4 gives 16 days and stores 5; a stored 6 gives 64, cut to 60, and the stored count
    // stays.
    const long exponent = failed < 0                          ? 0
                          : failed > kLargestBackOffExponent ? kLargestBackOffExponent
                                                              : failed;
    long backOff = 1L << exponent;
    if (backOff > kLongestBackOff)
        backOff = kLongestBackOff;
    else
        setPreference("FailedConnections", SVGLongText(exponent + 1));
    // -1 means no minimum, and false keeps the failure count. "Attempts" is cleared, so the next
    // due check sends a request again. With "UseDefaultInterval" at "no" the user's valid interval
    // runs anew instead of the back-off length.
    ResetBaseTime(backOff, -1, false);
    return false;
}

void SVGAutoUpdate::ResetBaseTime(long newInterval, long minimumInterval,
                                  bool clearFailedConnections)
{
    if (!m_context)
        return;
    writeBaseTime(m_context->getSystemTime());
    // Exactly "no" keeps the user's own interval.
    const bool serverMayChoose = preference("UseDefaultInterval") != XPString("no");
    const long current = SVGReadLong(preference("Interval"));

    // The first branch that fits wins: a permitted new interval of 1 to 9999 days, then the
    // minimum if the current interval is shorter. A user with "no" and 7 days who is sent 30 with
    // a minimum of 9 ends at 9, and "no" stays because markDefault is not set there.
    long chosen = current;
    bool choose = true;
    bool markDefault = false;
    if ((serverMayChoose || current < 0) && newInterval >= 1
        && newInterval <= kLongestServerInterval) {
        chosen = newInterval;
        markDefault = true;
    } else if (minimumInterval >= 0 && current < minimumInterval) {
        chosen = minimumInterval;
    } else if (current < 0 && newInterval > 0) {
        chosen = newInterval;
    } else if (current < 0) {
        chosen = kDefaultInterval;
        markDefault = true;
    } else {
        choose = false;
    }
    if (choose)
        setPreference("Interval", SVGLongText(chosen));
    if (markDefault)
        setPreference("UseDefaultInterval", XPString("yes"));
    clearPreference("Attempts");
    if (clearFailedConnections)
        clearPreference("FailedConnections");
}

void SVGAutoUpdate::IncrementAttemptsCounter()
{
    if (!m_context)
        return;
    const long attempts = SVGReadLong(preference("Attempts"));
    setPreference("Attempts", SVGLongText(attempts < LONG_MAX ? attempts + 1 : attempts));
}

XPString SVGAutoUpdate::queryBaseURL() const
{
    XPString base = preference("RootQueryURL");
    if (base.empty())
        return XPString(kBuiltInBaseURL);
    if (base[base.length() - 1] != '/')
        base += '/';
    return base;
}

void SVGAutoUpdate::RequestDownloadOfXMLSnippet()
{
    if (!m_context)
        return;
    XPString url = queryBaseURL();
    if (url.empty())
        return;
    url += m_context->getAutoUpdatePlatformString();
    url += '_';
    url += XPZString(kLanguageCode, std::strlen(kLanguageCode)).xp_string();
    url += ".xml";
    m_queryURL = url;
    FireOffRequestForXMLSnippetAndSupplyCallbackToReceiveString();
}

void SVGAutoUpdate::FireOffRequestForXMLSnippetAndSupplyCallbackToReceiveString()
{
    if (!m_context)
        return;
    // A new request starts afresh.
    URLConnection::endAndForget(m_connection);
    m_receivedData = XPString();
    // Set before getData, so that a call of onData made inside it is accepted. If such a call
    // already settled the request, the test after getData leaves its result alone.
    m_state = kRequesting;
    m_connection = m_context->getData(m_queryURL, this);
    if (!m_connection && m_state == kRequesting)
        m_state = kFailed;
}

int SVGAutoUpdate::onData(URLConnection* connection, unsigned char* data, int length)
{
    if (m_state != kRequesting || !connection)
        return length;
    const int status = connection->getStatus();
    if (data && length > 0) {
        // The stored length never exceeds the limit, so the subtraction cannot wrap. 65536 bytes
        // in all are accepted, one more fails.
        if (static_cast<uint32_t>(length) > kMaxAnswerSize - m_receivedData.length()) {
            m_state = kFailed;
            updateCheckFailed();
            // The state is already kFailed, so an onData call caused by abort returns at the top.
            if (connection == m_connection)
                connection->abort();
            return length;
        }
        m_receivedData.append(reinterpret_cast<const char*>(data), static_cast<uint32_t>(length));
    }
    // Looked at after the data is stored, so bytes that come with the final status are part of the
    // answer.
    if (URLConnection::isFailure(status)) {
        m_state = kFailed;
        updateCheckFailed();
    } else if (status == URLConnection::kComplete) {
        m_state = kAnswered;
        processUpdateData();
    }
    return length;
}

void SVGAutoUpdate::processUpdateData()
{
    const MiniXMLParser answer(m_receivedData);
    bool newer;
    // Different texts are compared as numbers, and the build counts only when the texts are
    // identical: "3.010" with build 99 is not newer than "3.01". An answer without values has
    // version 0 and is not newer.
    if (answer.getVersionText() != XPString(kRunningVersion))
        newer = answer.getVersion() > XPReadNumber(kRunningVersion);
    else
        newer = answer.getBuild() > XPReadNumber(kRunningBuild);
    updateCheckSucceeded(newer, answer.getMinimumInterval(), answer.getInterval(),
                         answer.getURL(), answer.getSize());
}

void SVGAutoUpdate::updateCheckSucceeded(bool newerVersionAvailable, long minimumInterval,
                                         long interval, XPString url, unsigned long)
{
    // The schedule is settled before the user is asked, so it holds whatever the user does.
    // mayOpen comes before the question, so nobody is asked about a page that would not be opened.
    ResetBaseTime(interval, minimumInterval, true);
    if (newerVersionAvailable && m_context && mayOpen(url) && m_context->queryUserToUpgrade())
        m_context->gotoLocation(url, XPString("_top"));
}

bool SVGAutoUpdate::mayOpen(const XPString& url) const
{
    const XPString host = webHost(url);
    // Two unusable URLs would both give an empty host and match, hence the first test. Scheme and
    // port are not compared.
    return !host.empty() && host == webHost(m_queryURL);
}
