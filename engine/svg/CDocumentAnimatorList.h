// Stand-in for the document's animation timeline until animation exists:
// it keeps no animators and only remembers which elements it was told to
// forget, so that the value lists' side of the contract can be checked.
#ifndef C_DOCUMENT_ANIMATOR_LIST_H
#define C_DOCUMENT_ANIMATOR_LIST_H

#include <vector>

#include "XPMemory.h"

class SVGElementImpl;

class CDocumentAnimatorList : public XPAllocated {
public:
    // An animated element left the document: its animators go.
    void targetRemoved(SVGElementImpl* element);

    const std::vector<SVGElementImpl*>& getRemovedTargets() const { return m_removedTargets; }

private:
    std::vector<SVGElementImpl*> m_removedTargets;
};

#endif // C_DOCUMENT_ANIMATOR_LIST_H
