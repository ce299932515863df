// The timing shared by every animation element: it turns begin, end, dur,
// repeatCount, repeatDur, fill and restart into intervals on the timeline
// of its nearest svg element, processes the instants at which an interval
// begins, repeats and ends (raising the begin, end and repeat events),
// and binds the animation to its target element and attribute.
//
// Syncbase and event items of the begin and end lists become synchronisers
// the element owns; the element in turn keeps the ring of other elements'
// synchronisers that wait for its own begin, end and repeat instants.
#ifndef C_ANIMATION_ELEMENT_H
#define C_ANIMATION_ELEMENT_H

#include <vector>

#include "CAnimatorEntry.h"
#include "CTraitList.h"
#include "SVGAnimationLinkTarget.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGSpecifiedTime.h"

class CBeginEndSynchronizer;
class CDocumentAnimatorList;
class CSynchronizer;
template <class T>
class SVGObjectArray;

class CAnimationElement : public SVGElementImpl,
                          public CAnimatorEntry,
                          public SVGAnimationLinkTarget {
public:
    // The trait kinds an animator is asked for.
    enum AnimatorKind : unsigned {
        kAnimatorKindAnimate = 8,
        kAnimatorKindTransform = 16,
        kAnimatorKindColor = 32
    };
    enum Fill : int32_t { kFillRemove = 0, kFillFreeze = 1 };
    enum Restart : int32_t { kRestartAlways = 0, kRestartNever = 1, kRestartWhenNotActive = 2 };
    // setTrait's atom for joining the target's list without an attribute.
    static const int kNoAttribute = -3;

    CAnimationElement(const SVGElementArguments& arguments, unsigned animatorKind);
    CAnimationElement(const CAnimationElement& other);
    ~CAnimationElement() override;

    int getClass() const override { return 97; }
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    // A changed attribute of the animation: its settings are read again.
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Chooses the key interval holding the local time and configures the
    // entry and its animator.
    virtual void updateAnimatorInterval(long time, bool discrete) = 0;
    virtual void signalBegin(long time);
    // The simple duration without dur: indefinite.
    virtual long getInherentDuration() const;
    virtual void setTarget();
    virtual void calculateTimes();

    // The entry's part.
    void updateSettings(const CParentLink* link) override;
    long nextChangeTime(long time) override;

    // New instants (document times) from links, keys and scripts; false
    // when the restart rule or the current interval refuses them.
    bool setBeginTime(const SVGAnimationTime& time);
    bool setEndTime(long documentTime);
    // Reads the begin and end lists (keeping the current instants after
    // the first read) and computes the interval.
    void setTimingParameters();

    // The list driver's part: the iteration and key begin of a local time
    // (clamped to the active end), the next key instant after a document
    // time, and the processing of one instant.
    void setIntervalBeginTime(long& time, unsigned& iteration);
    long getNextKeyTime(long time, bool& needsApply);
    void processKeyTimes(long time);
    void signalEnd(long time);
    void signalRepeat(long time, unsigned iteration);
    void keyPressed(char key, const SVGAnimationTime& time);
    void doLink() override;
    // The target's traits were released: the entry waits in the parking
    // list until its settings find a target again.
    void parkEntry();

    // Script control; seconds from now. The begin (end) list must hold
    // "indefinite"; an instant beyond the 32-bit range is refused.
    bool beginElement() { return beginElementAt(0); }
    bool beginElementAt(float seconds);
    bool endElement() { return endElementAt(0); }
    bool endElementAt(float seconds);

    // Synchronisation. A synchroniser of another element that waits for
    // this one's instants joins its ring of dependents, made on first use.
    void addSynchronizer(CBeginEndSynchronizer* synchronizer);
    // One of this element's synchronisers was deleted by others: its slot
    // is cleared.
    void synchronizerDeleted(CSynchronizer* synchronizer);
    // The nearest preceding (following) sibling element that is an
    // animation, or null.
    CAnimationElement* getPrevAnimationSibling() const;
    CAnimationElement* getNextAnimationSibling() const;
    CBeginEndSynchronizer* getDependents() const { return m_dependents; }
    const std::vector<CSynchronizer*>& getBeginSynchronizers() const
    {
        return m_beginSynchronizers;
    }
    const std::vector<CSynchronizer*>& getEndSynchronizers() const { return m_endSynchronizers; }

    // Binds the entry to (target, atom): the target is prepared for
    // animation and asked for an animator unless the atom is kNoAttribute.
    // True when an animator exists.
    bool setTrait(int atom, SVGAttributeType type, bool discrete);
    // Joins the list of the target (null included) for no attribute, as an
    // entry that animates nothing: without animator, replacing and
    // discrete. The audio elements time themselves this way.
    void setAnonymousTrait();
    // The atom of an attribute name in a namespace type: 1, 3, 4, 5, 6 and
    // 64 are plain names (xlink:href is href), 65 the extension namespace;
    // -1 otherwise.
    static int getNamespaceAtomID(const XPString& name, long namespaceType);

    CDocumentAnimatorList* getDocumentClock() const;
    long getSimpleDuration() const { return m_simpleDuration; }
    long getActiveDuration() const { return m_activeDuration; }
    const SVGAnimationTime& getCurrentBegin() const { return m_currentBegin; }
    const std::vector<long>& getBeginOffsets() const { return m_beginOffsets; }

    // Trait getters.
    XPString getHRef() const;
    const SVGObjectArray<SVGSpecifiedTime>* getBegin() const;
    const SVGObjectArray<SVGSpecifiedTime>* getEnd() const;
    SVGSpecifiedTime getDur() const;
    float getRepeatCount() const;
    SVGSpecifiedTime getRepeatDur() const;
    int32_t getAnimateFill() const;
    int32_t getRestart() const;
    int32_t enumTrait(int atom, int32_t fallback) const;
    XPString textTrait(int atom) const;

protected:
    // The element named by xlink:href, or the parent SVG element without
    // one.
    SVGElementImpl* findTarget() const;
    // Whether anyone would see a repeat instant: a key-point animation,
    // or a repeat listener on the element or an ancestor once the load
    // event has fired. Unseen repeats are not visited one by one.
    bool repeatsAreObserved() const;
    bool restartAllowsBegin(long local) const;
    // The first begin offset at or after `local` other than `except`;
    // INT_MAX for none.
    long firstBeginOffsetFrom(long local, long except) const;
    void dispatchTimeEvent(const char* type, int32_t detail = 0);
    // The dependents waiting for this kind of instant are told of it.
    void tellDependents(unsigned which, long time, unsigned iteration);
    void joinTimeline();
    void leaveTimeline();

    unsigned m_animatorKind;
    SVGAnimationTime m_currentBegin;
    SVGAnimationTime m_currentEnd;
    long m_simpleDuration;
    long m_activeDuration;
    std::vector<long> m_beginOffsets;
    std::vector<long> m_endOffsets;
    std::vector<CSynchronizer*> m_beginSynchronizers;
    std::vector<CSynchronizer*> m_endSynchronizers;
    CBeginEndSynchronizer* m_dependents = nullptr;

private:
    // Reads one list into its offsets, its synchronisers (the list's kind
    // is CSynchronizer::kBeginList or kEndList) and the current instant.
    void readTimeList(int atom, unsigned kind, std::vector<long>& offsets,
                      std::vector<CSynchronizer*>& synchronizers, SVGAnimationTime& current,
                      long defaultTime, bool keepCurrent);
    static void removeSynchronizers(std::vector<CSynchronizer*>& synchronizers);
    // Ends the synchronisation both ways: this element's synchronisers
    // and its ring of dependents, whose members lose their base.
    void stopSynchronizing();
    bool listHoldsIndefinite(int atom) const;
};

#endif // C_ANIMATION_ELEMENT_H
