/*
 * Keeps the fetched cache entry and makes the audio track from it on demand.
 */
#include "SVGAudioBuffer.h"

#include "CacheEntry.h"
#include "SVGAudioEngine.h"
#include "SVGDrawAudioElement.h"

namespace {

// What the connection may read into at once.
const int kReadBlock = 10240;

} // namespace

SVGAudioBuffer::~SVGAudioBuffer()
{
    releaseAudioTrack();
}

unsigned char* SVGAudioBuffer::onDataAvail(URLConnection*, int* length)
{
    if (length)
        *length = kReadBlock;
    return nullptr;
}

int SVGAudioBuffer::onData(URLConnection*, unsigned char*, int)
{
    return 0;
}

void SVGAudioBuffer::onData(URLConnection*, CacheEntry* entry)
{
    // A repeated transfer replaces the earlier entry, which the buffer owns.
    delete m_entry;
    m_entry = entry;
    m_owner->audioTransferComplete();
    Notify(true);
}

SVGAudioTrack* SVGAudioBuffer::getAudioTrack()
{
    if (m_track)
        return m_track;
    SVGAudioEngine* engine = SVGAudioEngine::of(m_owner->getSVGContext(), true);
    // Without an engine or entry the flag stays false and a later call tries again; once
    // createTrack has run, even a null result is final until releaseAudioTrack.
    if (engine && m_entry && !m_trackMade) {
        m_track = engine->createTrack(m_owner, m_entry, m_owner->isAudio3D());
        m_trackMade = true;
    }
    return m_track;
}

void SVGAudioBuffer::releaseAudioTrack()
{
    // The track was made over the entry, so it goes first.
    if (m_track)
        m_track->release();
    m_track = nullptr;
    delete m_entry;
    m_entry = nullptr;
    m_trackMade = false;
}
