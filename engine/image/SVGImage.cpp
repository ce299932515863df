#include "SVGImage.h"

#include "SVGCache.h"
#include "SVGCacheItem.h"
#include "SVGImageRep.h"

SVGImage::SVGImage(const SVGImage& other) : m_rep(other.m_rep)
{
    if (m_rep) {
        m_rep->AddRef();
        lock(m_rep);
    }
}

SVGImage& SVGImage::operator=(const SVGImage& other)
{
    SVGImageRep* old = m_rep;
    if (old == other.m_rep)
        return *this;
    unlock(old);
    m_rep = other.m_rep;
    if (m_rep)
        m_rep->AddRef();
    if (old)
        old->Release();
    lock(m_rep);
    return *this;
}

SVGImage::~SVGImage()
{
    SVGImageRep* rep = m_rep;
    m_rep = nullptr;
    unlock(rep);
    if (rep)
        rep->Release();
}

void SVGImage::lock(SVGImageRep* rep)
{
    // Only a cached item's locks mean anything: they keep it out of the
    // cache's purge list.
    auto* item = dynamic_cast<SVGCacheItem*>(rep);
    if (item && item->getCache())
        item->getCache()->LockCacheItem(item->getCacheKey());
}

void SVGImage::unlock(SVGImageRep* rep)
{
    // The item's life follows its references, not its locks.
    if (auto* item = dynamic_cast<SVGCacheItem*>(rep))
        item->releaseLock();
}
