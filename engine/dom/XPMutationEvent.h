// A mutation event. Nothing in the engine sends one yet; the three texts a
// caller may pass are not kept and read as null strings.
#ifndef XP_MUTATION_EVENT_H
#define XP_MUTATION_EVENT_H

#include "XPEvent.h"

class XPMutationEvent : public XPEvent {
public:
    XPMutationEvent(const XPString& type, XPNode* target, bool bubbles);
    XPMutationEvent(const XPString& type, XPNode* target, XPNode* relatedNode);
    XPMutationEvent(const XPString& type, XPNode* target, const XPString& prevValue,
                    const XPString& newValue, const XPString& attrName);
    ~XPMutationEvent() override;

    int getClass() const override { return 25; }

    virtual XPNode* getRelatedNode() const { return m_relatedNode; }
    virtual XPString getPrevValue() const { return m_prevValue; }
    virtual XPString getNewValue() const { return m_newValue; }
    virtual XPString getAttrName() const { return m_attrName; }

protected:
    void forgetNode(XPNode* node) override;

private:
    XPNode* m_relatedNode;
    XPString m_prevValue;
    XPString m_newValue;
    XPString m_attrName;
};

#endif // XP_MUTATION_EVENT_H
