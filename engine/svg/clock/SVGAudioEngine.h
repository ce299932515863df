// The audio engine a host context may provide (getAudioEngine) and the
// tracks it plays: an audio element owns a track over the file it fetched
// and keeps it told of its times; timelines and the document ask the
// engine to follow clock changes and muting. No host context of this
// system provides an engine, so these calls are made only where an engine
// exists, which is never: audio is silent.
#ifndef SVG_AUDIO_ENGINE_H
#define SVG_AUDIO_ENGINE_H

#include "SVGContext.h"

class CacheEntry;
class SVGAbstractTimeline;
class SVGElementImpl;

// How a track calls back the element it plays for.
class SVGAudioTrackOwner {
public:
    virtual SVGAbstractTimeline* getTimeline() = 0;
    // Recomputes the times and sends them to the track again.
    virtual void reprogram() = 0;
    // Has the track read the element's values (volume, pan, position).
    virtual void updateAudioTrackValues() = 0;
    virtual ~SVGAudioTrackOwner() = default;
};

class SVGAudioTrack {
public:
    // Reads the element's current values.
    virtual void updateValues(SVGElementImpl* element) = 0;
    // Plays from `start` (document time, INT_MAX for not now) for the
    // given lengths in ms.
    virtual void schedule(long start, long length, long simpleDuration, long zero,
                          long activeLength) = 0;
    virtual void stop(long time) = 0;
    // Frees the track.
    virtual void release() = 0;
    // The sound's length in ms.
    virtual long getLength() = 0;

protected:
    virtual ~SVGAudioTrack() = default;
};

class SVGAudioEngine {
public:
    // A new track over the cached file.
    virtual SVGAudioTrack* createTrack(SVGAudioTrackOwner* owner, CacheEntry* entry,
                                       bool is3D) = 0;
    // The tracks of the timeline (null: all) follow a change of its time.
    virtual void resync(SVGAbstractTimeline* timeline) = 0;
    virtual void setMute(bool muted) = 0;

    // The engine of the context, made when `create` asks; null without one.
    static SVGAudioEngine* of(SVGContext* context, bool create)
    {
        return context ? static_cast<SVGAudioEngine*>(context->getAudioEngine(create)) : nullptr;
    }

protected:
    virtual ~SVGAudioEngine() = default;
};

#endif // SVG_AUDIO_ENGINE_H
