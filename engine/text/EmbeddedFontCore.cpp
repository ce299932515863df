#include "EmbeddedFontCore.h"

#include <cstring>
#include <new>

#include "FontUtils.h"
#include "List.h"
#include "SVGContext.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGSmartBuffer.h"
#include "SVGZygPortStatics.h"
#include "URLConnection.h"
#include "XPZString.h"
#include "ZygLocker.h"

namespace {

const char kInvalidFontMessage[] = "$$$/Error/EmbeddedFont_InvalidFont=Invalid CEF font: ^1";
const char kFontNameKey[] = "$$$fontName=";

// Keeps a font from being deleted while it is inside a call that may
// reach the manager (observers laying out again, the host's abort).
class BusyScope {
public:
    explicit BusyScope(int& busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

bool endsTransfer(int status)
{
    return URLConnection::isFailure(status) || status == URLConnection::kComplete;
}

} // namespace

EmbeddedFontCore::EmbeddedFontCore(SVGContext* context, void* fontContext, const XPString& name,
                                   const XPString& url, EmbeddedFontMgr* manager)
    : m_name(name), m_url(url), m_fontContext(fontContext), m_manager(manager), m_context(context)
{
}

EmbeddedFontCore::~EmbeddedFontCore()
{
    // An end reported from within the abort finds the transfer over.
    m_ended = true;
    URLConnection::endAndForget(m_connection);
    dropData();
    if (m_font)
        SVGZygPortStatics::WynDeleteFont(m_fontContext, m_font);
    m_font = nullptr;
    // Text elements still waiting (only when the whole manager goes) must
    // not keep the font on their lists.
    Observer* observer = nullptr;
    while (getObserverCount() > 0 && GetObservers()->First(observer) && observer) {
        const int32_t before = getObserverCount();
        Detach(observer);
        if (getObserverCount() >= before)
            break;
    }
}

void EmbeddedFontCore::Attach(Observer* observer)
{
    URLReceiver::Attach(observer);
    if (auto* text = dynamic_cast<SVGDrawTextContainerElement*>(observer))
        text->addObservedSubject(this);
}

void EmbeddedFontCore::Detach(Observer* observer)
{
    URLReceiver::Detach(observer);
    if (auto* text = dynamic_cast<SVGDrawTextContainerElement*>(observer))
        text->removeObservedSubject(this);
}

int32_t EmbeddedFontCore::getObserverCount() const
{
    return GetObservers() ? GetObservers()->Count() : 0;
}

void EmbeddedFontCore::startDownload()
{
    if (m_connection || m_ended || !m_context)
        return;
    const BusyScope busy(m_busy);
    URLConnection* connection = m_context->getData(m_url, this);
    if (connection) {
        if (endsTransfer(connection->getStatus())) {
            // The transfer ended inside getData.
            connection->release();
        } else if (m_ended) {
            URLConnection::endAndForget(connection);
        } else {
            m_connection = connection;
        }
    }
    // No transfer, or one that ended without saying so: nothing more will
    // come, and the waiting text must not wait for ever.
    if (!m_connection && !m_ended)
        finishTransfer(false);
}

void EmbeddedFontCore::releaseConnection()
{
    URLConnection* connection = m_connection;
    m_connection = nullptr;
    if (connection)
        connection->release();
}

void EmbeddedFontCore::forgetContext()
{
    m_context = nullptr;
    if (m_ended)
        return;
    const BusyScope busy(m_busy);
    m_contextLost = true;
    URLConnection::endAndForget(m_connection);
    if (!m_ended)
        finishTransfer(false);
}

void EmbeddedFontCore::restart(SVGContext* context)
{
    if (!canRestart() || !context)
        return;
    m_context = context;
    m_contextLost = false;
    m_ended = false;
    m_lastStatus = 0;
    dropData();
    startDownload();
}

int EmbeddedFontCore::onData(URLConnection* connection, unsigned char* data, int length)
{
    if (m_ended || !connection)
        return length;
    const BusyScope busy(m_busy);
    const int status = connection->getStatus();
    m_lastStatus = status;
    if (length > 0 && data) {
        if (!m_data)
            m_data = new (std::nothrow) SVGSmartBuffer;
        const bool fits = m_data && uint32_t(length) <= kMaxFontFileSize - m_data->GetLength();
        if (!fits || !m_data->Append(reinterpret_cast<const char*>(data), uint32_t(length))) {
            // Too large for the font engine (or for memory): the rest is
            // not fetched, and the file counts as no usable font.
            m_ended = true;
            URLConnection* ours = m_connection;
            m_connection = nullptr;
            connection->abort();
            if (ours)
                ours->release();
            dropData();
            showInvalidFontMessage();
            Notify(false);
            return length;
        }
    }
    if (URLConnection::isFailure(status))
        finishTransfer(false);
    else if (status == URLConnection::kComplete)
        finishTransfer(true);
    return length;
}

void EmbeddedFontCore::finishTransfer(bool complete)
{
    m_ended = true;
    releaseConnection();
    bool made = false;
    if (complete) {
        made = m_data && createFontCEF(m_data->GetData(), m_data->GetLength());
        if (!made)
            showInvalidFontMessage();
    }
    // The font engine has read the whole file into its own memory.
    dropData();
    Notify(made);
}

bool EmbeddedFontCore::createFontCEF(const char* data, uint32_t length)
{
    if (!data || length < 4 || std::memcmp(data, "OTTO", 4) != 0)
        return false;
    if (FontUtils::IsBogusCMAP(data, length))
        return false;
    m_stream.proc = &EmWynStreamProc;
    m_stream.start = reinterpret_cast<const unsigned char*>(data);
    m_stream.position = m_stream.start;
    m_stream.length = int32_t(length);
    {
        const ZygLocker lock;
        m_font = SVGZygPortStatics::WynNewFont(m_fontContext, &m_stream, 0);
    }
    m_stream = _t_WynStream{};
    return m_font != nullptr;
}

bool EmbeddedFontCore::isInvalidFontStatus(const XPString& text)
{
    // The localised text with an empty name is the part every such
    // status starts with.
    XPZString message(kInvalidFontMessage, sizeof kInvalidFontMessage - 1);
    message.zstring().Replace(1, ZString(kFontNameKey, sizeof kFontNameKey - 1));
    const XPString prefix = message.xp_string();
    return !prefix.empty() && text.length() > prefix.length()
        && std::strncmp(text.c_str(), prefix.c_str(), prefix.length()) == 0;
}

void EmbeddedFontCore::showInvalidFontMessage() const
{
    if (!m_context)
        return;
    XPZString message(kInvalidFontMessage, sizeof kInvalidFontMessage - 1);
    XPString keyed(kFontNameKey);
    keyed += m_name;
    message.zstring().Replace(1, ZString(keyed.c_str(), keyed.length()));
    m_context->setDefaultStatus(message.unicode_str(), kInvalidFontPriority);
}

void EmbeddedFontCore::dropData()
{
    delete m_data;
    m_data = nullptr;
}

int32_t EmbeddedFontCore::EmWynStreamProc(_t_WynStream* stream, int32_t operation, void* buffer,
                                          int32_t* size)
{
    if (!stream || !size)
        return 0;
    // Positions are counted from the start; a position outside the bytes
    // (a seek out of range) reads nothing.
    const auto offsetOf = [stream](const unsigned char* position) -> int64_t {
        return position ? int64_t(position - stream->start) : -1;
    };
    switch (operation) {
    case kWynStreamRead: {
        const int64_t offset = stream->position ? offsetOf(stream->position) : -1;
        if (!buffer || *size <= 0 || offset < 0 || offset >= stream->length) {
            *size = 0;
            return 0;
        }
        const int64_t available = int64_t(stream->length) - offset;
        const int32_t count = int32_t(available < *size ? available : *size);
        std::memcpy(buffer, stream->position, size_t(count));
        stream->position += count;
        *size = count;
        return 0;
    }
    case kWynStreamSeek:
        stream->position =
            *size >= 0 && *size <= stream->length ? stream->start + *size : nullptr;
        return 0;
    case kWynStreamLength:
        *size = stream->length;
        return 0;
    default:
        return 0;
    }
}
