#include "SOMURLConnection.h"

#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "URLReceiver.h"

namespace {

// The rows of class DataSink.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&SOMURLConnection::reportHeaderField>(332),
    SOMBind<&SOMURLConnection::onData>(333),
    SOMBind<&SOMURLConnection::close>(334),
};

} // namespace

size_t SOMURLConnection::installBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}

SOMURLConnection::SOMURLConnection(const XPString& url, URLReceiver* receiver, URLLoader* loader)
    : m_receiver(receiver), m_loader(loader), m_url(url)
{
    if (m_loader)
        SOMAddRef(m_loader);
}

SOMURLConnection::~SOMURLConnection()
{
    retirePeers();
}

void SOMURLConnection::cleanup()
{
    if (!m_receiver && !m_loader && !hasPeers())
        delete this;
}

void SOMURLConnection::abort()
{
    URLLoader* loader = m_loader;
    if (!loader)
        return;
    // Dropped first: the host may report the end (close) before abort
    // returns, and that must not release the loader a second time.
    m_loader = nullptr;
    SOMAddRef(this);
    // Stopping is all the engine asks: a host that has gone, or fails the
    // call, has nothing left to stop.
    try {
        loader->abort(this);
    } catch (...) {
    }
    SOMRelease(loader);
    SOMRelease(this);
}

void SOMURLConnection::release()
{
    m_receiver = nullptr;
    cleanup();
}

void SOMURLConnection::reportHeaderField(const XPString& name, const XPString& value)
{
    if (m_receiver)
        m_receiver->reportHeaderField(name, value);
}

void SOMURLConnection::onData(SOMBinary_s bytes)
{
    // Data after the end changes nothing.
    if (isFinished())
        return;
    m_status = kRunning;
    if (m_receiver && bytes.data && bytes.length > 0) {
        // The receiver may not keep the bytes; they are the host's.
        const int length = bytes.length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(bytes.length);
        m_receiver->onData(this, static_cast<unsigned char*>(const_cast<void*>(bytes.data)), length);
    }
}

void SOMURLConnection::close(bool failed)
{
    if (isFinished())
        return;
    m_status = failed ? kAborted : kComplete;
    URLLoader* loader = m_loader;
    m_loader = nullptr;
    // Held across the receiver's last call, which may release this
    // connection.
    SOMAddRef(this);
    if (m_receiver)
        m_receiver->onData(this, nullptr, 0);
    if (loader)
        SOMRelease(loader);
    SOMRelease(this);
}

void SOMURLConnection::abandon()
{
    m_receiver = nullptr;
    URLLoader* loader = m_loader;
    m_loader = nullptr;
    if (loader)
        SOMRelease(loader);
    cleanup();
}
