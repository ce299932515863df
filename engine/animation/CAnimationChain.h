// A document's animator lists: the live ones, in the order they were made
// (key-point lists first), and those that lost their last entry, kept
// until the end of the current animate so that a walk that still holds
// one never reads freed memory. It drives the lists through time for the
// document's clock: every begin, end, repeat and key instant between two
// samples is processed in time order before the values are applied.
#ifndef C_ANIMATION_CHAIN_H
#define C_ANIMATION_CHAIN_H

#include <vector>

#include "CAnimatorChain.h"
#include "CTraitList.h"

class CAnimationElement;
class CAnimatorEntry;
class CAnimatorList;
class SVGDocument;

class CAnimationChain : public CAnimatorChain {
public:
    CAnimationChain() = default;
    CAnimationChain(const CAnimationChain&) = delete;
    CAnimationChain& operator=(const CAnimationChain&) = delete;
    ~CAnimationChain() override;

    // The chain of a drawing document's clock, made on first request; null
    // for other documents.
    static CAnimationChain* of(SVGDocument* document);

    // The entry joins the live list of (target, attribute), made when
    // there is none; answers the list.
    CAnimatorList* addAnimatorToList(SVGElementImpl* target, int attribute, SVGAttributeType type,
                                     CAnimatorEntry* entry);
    // An emptied list moves to the retired lists.
    void removeEmptyAnimatorList(CAnimatorList* list);
    // Whether a live list other than `list` animates the target.
    bool hasOtherLiveList(const CAnimatorList* list, const SVGElementImpl* target) const;
    CAnimatorList* getLiveLists() const { return m_live; }

    bool applyAllAnimators(long from, long to, bool& settingsChanged) override;
    long nextAnimationChange(long time) override;
    long getAnimationDuration(long now) override;
    bool updateAnimatorSettings() override;
    void markAllAnimatorsForUpdate() override;
    void markAnimationTargets() override;
    void animationTargetRemoved(SVGElementImpl* element) override;
    bool traitIsAnimated(SVGElementImpl* element, int atom, bool isCSS) const override;
    void keyPressed(char key, const SVGAnimationTime& time) override;
    bool hasLiveLists() const override { return m_live != nullptr; }
    void freeRetiredLists() override;

    // How many instants the last applyAllAnimators processed (for tests of
    // long seeks).
    unsigned getInstantsProcessed() const { return m_instantsProcessed; }

private:
    std::vector<CAnimatorEntry*> resolvedEntries() const;
    // Processes one instant for the entries, each kept alive while its
    // events run and skipped once it left the live lists.
    void processInstant(const std::vector<CAnimatorEntry*>& entries, long time);
    bool isLive(const CAnimatorList* list) const;
    // Applies at `time` every list whose first resolved entry is a
    // key-point animation.
    void applyKeyPointLists(long time);

    CAnimatorList* m_live = nullptr;
    CAnimatorList* m_retired = nullptr;
    unsigned m_instantsProcessed = 0;
};

#endif // C_ANIMATION_CHAIN_H
