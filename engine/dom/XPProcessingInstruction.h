// A processing instruction: a target and data, whose data can be read as
// name="value" pseudo-attributes.
#ifndef XP_PROCESSING_INSTRUCTION_H
#define XP_PROCESSING_INSTRUCTION_H

#include "XPContainerNode.h"

// One pseudo-attribute; the chain owns the pairs behind it.
class XPPseudoNameValuePair {
public:
    XPPseudoNameValuePair(const XPString& name, const XPString& value,
                          XPPseudoNameValuePair* next);
    XPPseudoNameValuePair(const XPPseudoNameValuePair& other);
    XPPseudoNameValuePair& operator=(const XPPseudoNameValuePair&) = delete;
    virtual ~XPPseudoNameValuePair();

    const XPString& getName() const { return m_name; }
    const XPString& getValue() const { return m_value; }
    XPPseudoNameValuePair* getNext() const { return m_next; }

private:
    XPString m_name;
    XPString m_value;
    XPPseudoNameValuePair* m_next;
};

class XPProcessingInstruction : public XPContainerNode {
public:
    XPProcessingInstruction(XPDocument* document, const XPString& target, const XPString& data);
    XPProcessingInstruction(const XPProcessingInstruction& other);
    ~XPProcessingInstruction() override;

    int getClass() const override { return 16; }
    XPString getNodeValue() const override { return getData(); }
    void setNodeValue(const XPString& value) override { setData(value); }
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPString getTarget() const { return getNodeName(); }
    virtual XPString getData() const;
    // Leaves the pseudo-attributes as they were until they are recomputed.
    virtual void setData(const XPString& data);
    virtual void computePseudoAttributeValues();
    // The first pair of that name; false when none (or never computed).
    virtual bool findPseudoAttributeValue(const XPString& name, XPString& value) const;
    virtual XPString findPseudoAttributeValue(const XPString& name) const;

private:
    XPPseudoNameValuePair* m_pseudoAttributes;
};

#endif // XP_PROCESSING_INSTRUCTION_H
