/*
 * Takes one named profile from request to tagged colour space. startDownload tries the installed
 * local profile, then asks the host, whose data reaches onData, possibly while getData is still
 * running. A profile goes on to installProfile, which tags its space and tells the observers; a
 * load that cannot happen goes to fail. Leaving the manager can drop the last lasting reference,
 * so the methods that lead there hold a KeptAlive.
 */
#include "SVGProfileLoader.h"

#include "SVGColorMgr.h"
#include "SVGColorSpace.h"
#include "SVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGSmartBuffer.h"
#include "URLConnection.h"

namespace {

// A reference held for the length of a call, so that a loader the call
// removes from the manager goes only once the call is over.
class KeptAlive {
public:
    explicit KeptAlive(SVGProfileLoader* loader) : m_loader(loader) { m_loader->AddRef(); }
    ~KeptAlive() { m_loader->Release(); }
    KeptAlive(const KeptAlive&) = delete;
    KeptAlive& operator=(const KeptAlive&) = delete;

private:
    SVGProfileLoader* m_loader;
};

} // namespace

SVGProfileLoader::SVGProfileLoader(SVGColorMgr* manager, SVGContext* context, const XPString& name,
                                   const XPString& source, const XPString& local,
                                   const XPString& intent)
    : m_context(context), m_source(source), m_name(name), m_intent(intent), m_local(local),
      m_manager(manager)
{
}

SVGProfileLoader::~SVGProfileLoader()
{
    releaseConnection();
    delete m_buffer;
}

void SVGProfileLoader::Release()
{
    // The count starts at 0, so someone must hold a reference before startDownload or onData runs:
    // on an unreferenced loader, the KeptAlive there would go from 1 back to 0 and destroy it.
    if (--m_refCount <= 0)
        delete this;
}

void SVGProfileLoader::ReleaseInstance(SVGProfileLoader* loader)
{
    if (loader)
        loader->Release();
}

void SVGProfileLoader::releaseConnection()
{
    URLConnection::endAndForget(m_connection);
}

void SVGProfileLoader::startDownload()
{
    KeptAlive kept(this);
    if (!m_local.empty()) {
        XPString local = m_local;
        if (SVGColorProfile* profile = m_manager->GetColorProfile(local, m_intent)) {
            installProfile(*profile);
            // Nothing was fetched and nothing is left to do, so the loader leaves at once, unlike
            // one whose download finished.
            m_manager->RemoveProfileLoader(m_name);
            return;
        }
    }
    if (m_connection)
        return;
    // Without a host, or when the host will never deliver, nothing is
    // coming: those waiting hear so now rather than wait for ever.
    if (!m_context) {
        fail();
        return;
    }
    if (!m_buffer)
        m_buffer = new SVGSmartBuffer;
    URLConnection* connection = m_context->getData(m_source, this);
    if (!connection) {
        // A status other than 0 means onData already ran inside getData; if it failed there,
        // failing again would tell the observers false twice.
        if (m_status == 0)
            fail();
        return;
    }
    if (connection->getStatus() == URLConnection::kAborted) {
        // onData may have stored this same connection. It is cleared first so that the destructor
        // does not end it a second time.
        if (m_connection == connection)
            m_connection = nullptr;
        URLConnection::endAndForget(connection);
        if (m_status == 0)
            fail();
        return;
    }
    m_connection = connection;
}

int SVGProfileLoader::onData(URLConnection* connection, unsigned char* data, int length)
{
    KeptAlive kept(this);
    // Delivery may come before getData has returned the connection.
    if (!m_connection)
        m_connection = connection;
    // A call without a connection counts as aborted, so it ends the load.
    m_status = connection ? connection->getStatus() : URLConnection::kAborted;
    if (length > 0 && data) {
        if (!m_buffer)
            m_buffer = new SVGSmartBuffer;
        // Bytes are kept before the status is acted on, because the last block can arrive together
        // with kComplete.
        m_buffer->Append(reinterpret_cast<const char*>(data), static_cast<unsigned long>(length));
    }
    switch (m_status) {
    case URLConnection::kFailedToOpen:
    case URLConnection::kAborted:
        fail();
        break;
    case URLConnection::kComplete: {
        SVGColorProfile* profile = nullptr;
        if (m_buffer) {
            profile = m_manager->CreateColorProfile(
                reinterpret_cast<unsigned char*>(const_cast<char*>(m_buffer->GetData())),
                m_buffer->GetLength(), m_intent);
        }
        // The loader may stay with the manager long after this, so the downloaded bytes are not
        // kept with it.
        delete m_buffer;
        m_buffer = nullptr;
        if (profile)
            installProfile(*profile);
        else
            Notify(false);
        break;
    }
    default:
        break;
    }
    return length;
}

void SVGProfileLoader::fail()
{
    // The observers are told while the manager still has the loader; after the removal, the
    // caller's KeptAlive may be the only reference left.
    Notify(false);
    m_manager->RemoveProfileLoader(m_name);
}

void SVGProfileLoader::installProfile(SVGColorProfile& profile)
{
    KeptAlive kept(this);
    SVGContext* context = m_context;
    if (context)
        context->beforeChange();
    if (SVGColorSpace* space = m_manager->CreateColorSpace(profile, true)) {
        // Tagged before Notify, so an element that looks the name up when told finds the space.
        // The tagging, the document's marks and the notices all fall between beforeChange and
        // afterChange.
        m_manager->AddCSByTag(m_name, space);
        SVGDocument* document = context ? context->getDocument() : nullptr;
        if (SVGElementImpl* root = document ? document->getSVGDocumentElement() : nullptr)
            root->setElementChanged(true, true);
        // A null document or one of another class gives null here and skips the animators and
        // sprites.
        if (auto* drawing = dynamic_cast<SVGDrawDocument*>(document)) {
            if (CDocumentAnimatorList* animators = drawing->getDocumentAnimatorList())
                animators->markAllAnimatorsForUpdate();
            drawing->resetAllSprites();
        }
    }
    Notify(true);
    if (context)
        context->afterChange();
}
