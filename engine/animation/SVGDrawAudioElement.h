// The extension elements audio and audio3d: timed like any animation
// element (begin, end and repeat events included), but instead of changing
// an attribute an interval schedules the playback of the sound file named
// by xlink:href. Inserted into an interactive document, the element
// fetches the file through the host's cache (the document's load waits for
// it like any external resource) and asks the host's audio engine for a
// track over it, which it keeps told of its start, lengths and values.
// Without an engine (every host here) there is no track and no sound; the
// duration is then dur, or indefinite.
#ifndef SVG_DRAW_AUDIO_ELEMENT_H
#define SVG_DRAW_AUDIO_ELEMENT_H

#include "CAnimationElement.h"
#include "CDrawThreadChecker.h"
#include "SVGAudioEngine.h"

class SVGAudioBuffer;
class URLConnection;

class SVGDrawAudioElement : public CAnimationElement,
                            public SVGAudioTrackOwner,
                            public CDrawThreadChecker {
public:
    explicit SVGDrawAudioElement(const SVGElementArguments& arguments);
    // A copy has fetched nothing yet.
    SVGDrawAudioElement(const SVGDrawAudioElement& other);
    // Stops a fetch in flight; deletes the buffer with its track.
    ~SVGDrawAudioElement() override;

    int getClass() const override { return 97; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawAudioElement(*this); }

    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void setElementChanged(bool changed, bool notifyParent) override;
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    // The element animates no attribute.
    void setTarget() override {}
    void updateAnimatorInterval(long time, bool discrete) override;
    // The track's length; indefinite without a track.
    long getInherentDuration() const override;
    void calculateTimes() override;

    // Fetches the file of the current href when it changed (nothing for
    // none, outside a document or in a document that is not interactive),
    // dropping the old track.
    void updateAudioTrack();
    // The file arrived (or failed): the track is made and the duration
    // read again.
    void audioTransferComplete();
    SVGAudioTrack* getAudioTrack();
    // Sends the track the element's times, unless they are the ones sent
    // last and `force` is clear.
    void reprogram(bool force);

    // The track's calls back.
    SVGAbstractTimeline* getTimeline() override;
    void reprogram() override;
    void updateAudioTrackValues() override;

    XPString getType() const;
    float getVolume() const;
    float getPan() const;
    float getX() const;
    float getY() const;
    float getZ() const;
    float getVX() const;
    float getVY() const;
    float getVZ() const;
    float getRolloffFactor() const;
    float getDopplerFactor() const;
    bool isAudio3D() const { return m_is3D; }
    const XPString& getCurrentURL() const { return m_currentURL; }
    bool isFetching() const { return m_connection != nullptr; }

private:
    float floatTrait(int atom, float fallback) const;
    // Aborts a fetch in flight; a wait for the file that the abort did not
    // end ends here.
    void cancelFetch();
    // Whether the element waits for the buffer's file.
    bool isWaitingForFile() const;

    SVGAudioBuffer* m_buffer;
    URLConnection* m_connection = nullptr;
    bool m_is3D;
    XPString m_currentURL;
    // The times last sent to the track.
    long m_sentStart = 0;
    long m_sentLength = 0;
    long m_sentSimpleDuration = 0;
    long m_sentZero = 0;
    long m_sentActiveLength = 0;
    bool m_inserted = false;
};

#endif // SVG_DRAW_AUDIO_ELEMENT_H
