// The sound file of an audio element: the host fetches it into its cache
// and hands over the cache entry, over which the host's audio engine (if
// any) makes the element's track. Whatever waits for the file (the
// element's pending-resource count) waits on the buffer as a Subject.
#ifndef SVG_AUDIO_BUFFER_H
#define SVG_AUDIO_BUFFER_H

#include "CacheEntryReceiver.h"
#include "URLReceiver.h"

class CacheEntry;
class SVGAudioTrack;
class SVGDrawAudioElement;

class SVGAudioBuffer : public CacheEntryReceiver, public URLReceiver {
public:
    explicit SVGAudioBuffer(SVGDrawAudioElement* owner) : m_owner(owner) {}
    SVGAudioBuffer(const SVGAudioBuffer&) = delete;
    SVGAudioBuffer& operator=(const SVGAudioBuffer&) = delete;
    // Releases the track and the cache entry.
    ~SVGAudioBuffer() override;

    // The bytes arrive through the host's cache, not here.
    unsigned char* onDataAvail(URLConnection* connection, int* length) override;
    int onData(URLConnection* connection, unsigned char* data, int length) override;
    // The transfer ended: the entry (null when it failed) is kept, the
    // owner told, and the waits on the file end.
    void onData(URLConnection* connection, CacheEntry* entry) override;

    // The track, made once over the cache entry when the host context has
    // an audio engine; null otherwise.
    SVGAudioTrack* getAudioTrack();
    void releaseAudioTrack();

    SVGAudioTrack* getTrack() const { return m_track; }
    CacheEntry* getCacheEntry() const { return m_entry; }

private:
    CacheEntry* m_entry = nullptr;
    bool m_trackMade = false;
    SVGDrawAudioElement* m_owner;
    SVGAudioTrack* m_track = nullptr;
};

#endif // SVG_AUDIO_BUFFER_H
