#include "URLImage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "DataProtocolDecoder.h"
#include "ExternalResourceObserver.h"
#include "HTChunk8.h"
#include "ImageSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGSVGImage.h"
#include "SVGCache.h"
#include "SVGContext.h"
#include "SVGDecimalText.h"
#include "SVGImageObserver.h"
#include "URLConnection.h"

namespace {

// The images elements hold that are in no cache, by URL: a URL asked for
// again while one is held shares it, whether or not a render cache keeps
// images.
std::unordered_map<std::string, URLImage*>& listedImages()
{
    static std::unordered_map<std::string, URLImage*> images;
    return images;
}

} // namespace

URLImage::URLImage(const XPString& url, SVGContext* context,
                   ExternalResourceObserver* resourceObserver)
    : SVGCacheItem(kHeldByMaker)
    , m_url(url)
    , m_context(context)
{
    if (resourceObserver) {
        Attach(resourceObserver);
        resourceObserver->IncrementAncestors();
    }
}

URLImage::~URLImage()
{
    if (m_listed)
        listedImages().erase(std::string(m_url.c_str(), m_url.length()));
    DecodedImageBudget::shared().release(this);
    HTChunk8_delete(m_buffer);
    URLConnection* connection = m_connection;
    m_connection = nullptr;
    if (connection) {
        // The transfer's end, reported from within abort, finds the image
        // done and takes nothing.
        m_status = kAborted;
        connection->abort();
        connection->release();
    }
    while (ObserverNode* node = m_observers) {
        m_observers = node->next;
        svg_free(node);
    }
}

SVGImage URLImage::getImage(const XPString& url, SVGContext* context,
                            ExternalResourceObserver* resourceObserver, SVGCache* cache,
                            SVGDrawImage*)
{
    SVGCacheItem* found = cache ? cache->LockCacheItem(url) : nullptr;
    // The lock the look-up took is the handle's.
    if (auto* image = dynamic_cast<URLImage*>(found))
        return image->shareWith(resourceObserver);
    if (found)
        cache->UnLockCacheItem(found->getCacheKey());

    const std::string key(url.c_str(), url.length());
    if (!found) {
        const auto listed = listedImages().find(key);
        if (listed != listedImages().end())
            return listed->second->shareWith(resourceObserver);
    }

    if (context)
        DecodedImageBudget::shared().setLimit(budgetPreference(context));
    auto* image = new URLImage(url, context, resourceObserver);
    if (cache && !found && !DataProtocolDecoder::URLIsDataProtocol(url)
        && cache->AddCacheItem(image, url, kCacheOverhead) != SVGCacheKey::kNone) {
        // The cache's own reference; its first lock is the handle's, so
        // the maker's goes back.
        image->AddRef();
        image->releaseLock();
    } else if (!found) {
        listedImages()[key] = image;
        image->m_listed = true;
    }
    return SVGImage(image);
}

SVGImage URLImage::shareWith(ExternalResourceObserver* resourceObserver)
{
    if (!isDone() && resourceObserver) {
        Attach(resourceObserver);
        resourceObserver->IncrementAncestors();
    }
    AddRef();
    return SVGImage(this);
}

uint64_t URLImage::budgetPreference(const SVGContext* context)
{
    const XPString text =
        context->getPreferenceString(XPString("Cache"), XPString("MaxDecodedImageMB"));
    const long megabytes = text.empty() ? 0 : SVGReadLong(text);
    if (megabytes <= 0)
        return DecodedImageBudget::kDefaultLimit;
    // Past a terabyte the number means no limit a machine reaches.
    return uint64_t(std::min(megabytes, 1L << 20)) << 20;
}

unsigned char* URLImage::getData(SVGImageObserver* observer)
{
    if (!isDone() && observer)
        addObserver(observer);
    if (m_status != kNotRequested)
        return m_data;

    m_status = kLoading;
    SVGContext* context = m_context;
    // The context belongs to a document that may close before the image
    // goes: it only starts the transfer.
    m_context = nullptr;
    // Whatever the transfer does, the image lives through this call.
    AddRef();
    URLConnection* connection = context ? context->getData(m_url, this) : nullptr;
    if (connection) {
        const int status = connection->getStatus();
        if (status == URLConnection::kFailedToOpen || status == URLConnection::kAborted
            || status == URLConnection::kComplete) {
            // The transfer ended inside getData.
            connection->release();
        } else if (isDone()) {
            URLConnection::endAndForget(connection);
        } else {
            m_connection = connection;
        }
    }
    // No transfer, or one that ended without telling the image, fails it:
    // nothing more will come.
    if (m_status == kLoading && !m_connection)
        finish(kFailed, false);
    unsigned char* data = m_data;
    Release();
    return data;
}

bool URLImage::appendBytes(const unsigned char* data, int length, int connectionStatus)
{
    if (!m_buffer) {
        const size_t first = connectionStatus == URLConnection::kComplete || length >= kBufferStep
            ? size_t(length)
            : size_t(kBufferStep);
        m_buffer = HTChunk8_new(first, kBufferStep);
        if (!m_buffer)
            return false;
    }
    if (size_t(length) > kMaxResourceSize - m_buffer->size)
        return false;
    return HTChunk8_putb(m_buffer, data, size_t(length));
}

int URLImage::onData(URLConnection* connection, unsigned char* data, int length)
{
    // A transfer already settled takes nothing more.
    if (isDone() || !connection)
        return length;
    int status = connection->getStatus();
    if (length > 0 && data && !appendBytes(data, length, status)) {
        status = URLConnection::kFailedToOpen;
        // The abort may report the end at once: the image is failed first.
        AddRef();
        URLConnection* open = m_connection;
        m_connection = nullptr;
        finish(kFailed, false);
        connection->abort();
        if (open)
            open->release();
        Release();
        return length;
    }
    AddRef();
    switch (status) {
    case URLConnection::kAborted:
        finish(kAborted, false);
        break;
    case URLConnection::kFailedToOpen:
        finish(kFailed, false);
        break;
    case URLConnection::kComplete:
        if (!m_buffer || m_buffer->size == 0)
            finish(kFailed, false);
        else
            decode();
        break;
    default:
        break;
    }
    Release();
    return length;
}

void URLImage::finish(int32_t status, bool finished)
{
    m_status = status;
    int64_t bytes;
    if (m_imageSource == kSourceSVG && m_buffer && m_buffer->size > 0) {
        bytes = int64_t(m_buffer->size);
    } else {
        // A decoded raster keeps its bytes to decode them again after its
        // pixels were given up for others, or to decode them when drawn.
        if (!m_data && !m_pixelsGivenUp) {
            HTChunk8_delete(m_buffer);
            m_buffer = nullptr;
        }
        bytes = m_data ? rasterBytes(m_height, m_byteWidth, m_bitDepth) : 0;
    }
    if (SVGCache* cache = getCache())
        cache->chgCacheItemSize(getCacheKey(), accountedSize(bytes));

    // Observers may change the list while they hear: each is told only
    // while it is still registered.
    std::vector<SVGImageObserver*> told;
    for (ObserverNode* node = m_observers; node; node = node->next)
        told.push_back(node->observer);
    for (SVGImageObserver* observer : told) {
        if (hasObserver(observer))
            observer->imageUpdate(*this, status, 0, 0, m_width, m_height);
    }

    URLConnection* connection = m_connection;
    m_connection = nullptr;
    if (connection)
        connection->release();
    // Every waiting element stops counting the image, whatever became of
    // it.
    Notify(finished);
}

int32_t URLImage::rasterBytes(int32_t height, int32_t byteWidth, int32_t bitDepth)
{
    if (height <= 0 || byteWidth <= 0 || bitDepth <= 0)
        return 0;
    const int64_t bytes = int64_t(height) * int64_t(byteWidth) * int64_t(bitDepth) / 8;
    return bytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : int32_t(bytes);
}

int32_t URLImage::accountedSize(int64_t bytes)
{
    const int64_t total = bytes + kCacheOverhead;
    return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : int32_t(total);
}

bool URLImage::detachObservers(Observer* resourceObserver, SVGImageObserver* imageObserver)
{
    if (imageObserver)
        removeObserver(imageObserver);
    if (!resourceObserver)
        return false;
    List<Observer*>* attached = GetObservers();
    const bool waiting = attached && attached->Includes(resourceObserver);
    Detach(resourceObserver);
    return waiting;
}

void URLImage::addObserver(SVGImageObserver* observer)
{
    if (hasObserver(observer))
        return;
    auto* node = static_cast<ObserverNode*>(svg_malloc(sizeof(ObserverNode)));
    if (!node)
        throw std::bad_alloc();
    node->observer = observer;
    node->next = m_observers;
    m_observers = node;
}

void URLImage::removeObserver(SVGImageObserver* observer)
{
    for (ObserverNode** link = &m_observers; *link; link = &(*link)->next) {
        if ((*link)->observer == observer) {
            ObserverNode* node = *link;
            *link = node->next;
            svg_free(node);
            return;
        }
    }
}

bool URLImage::hasObserver(SVGImageObserver* observer) const
{
    for (const ObserverNode* node = m_observers; node; node = node->next) {
        if (node->observer == observer)
            return true;
    }
    return false;
}

void URLImage::LoadSVGImage(SVGDrawImage* drawImage, SVGSVGImage* svgImage, SVGContext* parent)
{
    if (!m_buffer || !svgImage)
        return;
    svgImage->m_needsLoad = false;
    svgImage->m_context = new ImageSVGContext(parent, drawImage, m_url);
    try {
        svgImage->m_document = new SVGDrawDocument(svgImage->m_context);
    } catch (const std::bad_alloc&) {
        delete svgImage->m_context;
        svgImage->m_context = nullptr;
        return;
    }
    SVGDrawDocument* document = svgImage->m_document;
    // Parsed at once and whole: the bytes are all there.
    if (document->createParser()) {
        document->parse(reinterpret_cast<const char*>(m_buffer->data), int(m_buffer->size), true);
        document->destroyParser();
    }
}
