// A document animator list that notes what the document tells its
// animations (keys, removed targets, update requests) on top of doing it,
// for tests of the callers' side. Header only: no part of the library.
#ifndef RECORDING_ANIMATOR_LIST_H
#define RECORDING_ANIMATOR_LIST_H

#include <vector>

#include "CDocumentAnimatorList.h"

class RecordingAnimatorList : public CDocumentAnimatorList {
public:
    using CDocumentAnimatorList::CDocumentAnimatorList;

    void targetRemoved(SVGElementImpl* element) override
    {
        removedTargets.push_back(element);
        CDocumentAnimatorList::targetRemoved(element);
    }
    void markAllAnimatorsForUpdate() override
    {
        ++updateRequests;
        CDocumentAnimatorList::markAllAnimatorsForUpdate();
    }
    void keyPressed(char key, const SVGAnimationTime& time) override
    {
        keys.push_back(key);
        CDocumentAnimatorList::keyPressed(key, time);
    }

    std::vector<SVGElementImpl*> removedTargets;
    std::vector<char> keys;
    int updateRequests = 0;
};

#endif // RECORDING_ANIMATOR_LIST_H
