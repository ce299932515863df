/*
 * Builds mutation events and keeps their pointer to a related node from outliving that node's use.
 */
#include "XPMutationEvent.h"

XPMutationEvent::XPMutationEvent(const XPString& type, XPNode* target, bool bubbles)
    : XPEvent(type, target, bubbles, true)
    , m_relatedNode(nullptr)
{
}

XPMutationEvent::XPMutationEvent(const XPString& type, XPNode* target, XPNode* relatedNode)
    : XPEvent(type, target, true, true)
    , m_relatedNode(relatedNode)
{
}

XPMutationEvent::XPMutationEvent(const XPString& type, XPNode* target, const XPString&,
                                 const XPString&, const XPString&)
    : XPEvent(type, target, true, true)
    , m_relatedNode(nullptr)
{
}

XPMutationEvent::~XPMutationEvent() = default;

void XPMutationEvent::forgetNode(XPNode* node)
{
    XPEvent::forgetNode(node);
    // The event does not own the related node, so only the pointer is dropped; getRelatedNode
    // answers null from then on.
    if (m_relatedNode == node)
        m_relatedNode = nullptr;
}
