// Stand-in for the document's animation timeline until animation exists:
// it keeps no animators, only remembers which elements it was told to
// forget and how often its animators were to be brought up to date, so
// that the callers' side of the contract can be checked, and its clock
// stands still at the time it was last set (0 at first).
#ifndef C_DOCUMENT_ANIMATOR_LIST_H
#define C_DOCUMENT_ANIMATOR_LIST_H

#include <cstdint>
#include <vector>

#include "XPMemory.h"

class SVGElementImpl;

class CDocumentAnimatorList : public XPAllocated {
public:
    // An animated element left the document: its animators go.
    void targetRemoved(SVGElementImpl* element);

    const std::vector<SVGElementImpl*>& getRemovedTargets() const { return m_removedTargets; }

    // Every animator recomputes its settings (after a colour profile
    // arrived); there are none here, so only the request is counted.
    void markAllAnimatorsForUpdate() { ++m_updateRequests; }
    int updateRequestCount() const { return m_updateRequests; }

    // The document time in milliseconds.
    int32_t getMainTimelineTime() const { return m_time; }
    void setMainTimelineTime(int32_t time) { m_time = time; }

private:
    std::vector<SVGElementImpl*> m_removedTargets;
    int32_t m_time = 0;
    int m_updateRequests = 0;
};

#endif // C_DOCUMENT_ANIMATOR_LIST_H
