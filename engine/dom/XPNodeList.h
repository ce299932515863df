// DOM node lists: the abstract list, the shared list of nodes that cannot
// have children, and the live list of one node's children.
#ifndef XP_NODE_LIST_H
#define XP_NODE_LIST_H

#include <cstdint>

#include "SOMObject.h"

class XPContext;
class XPDocument;
class XPNode;

class XPNodeList : public SOMObjectImpl {
public:
    int getClass() const override { return 4; }
    // Lists are owned by their node or document.
    void cleanup() override {}

    virtual XPNode* item(uint32_t index) = 0;
    virtual uint32_t getLength() = 0;
};

class EmptyNodeList : public XPNodeList {
public:
    XPNode* item(uint32_t) override { return nullptr; }
    uint32_t getLength() override { return 0; }

    // The one instance every leaf node answers.
    static EmptyNodeList* shared();
};

class XPSibsList : public XPNodeList {
public:
    explicit XPSibsList(const XPNode* node);
    ~XPSibsList() override;

    XPNode* item(uint32_t index) override;
    uint32_t getLength() override;
    virtual XPDocument* getXPOwnerDocument() const;

    // The owning container calls this whenever a child comes or goes, so
    // the remembered position and count never outlive the children they
    // describe.
    void childrenChanged()
    {
        m_cachedChild = nullptr;
        m_cachedLength = kLengthUnknown;
    }

private:
    static constexpr uint32_t kLengthUnknown = UINT32_MAX;

    const XPNode* m_node;
    XPContext* m_context;
    // Scripts walk a child list by index, asking for the length each
    // time: the last child handed out and the count let each step go on
    // from there instead of from the first child.
    XPNode* m_cachedChild = nullptr;
    uint32_t m_cachedIndex = 0;
    uint32_t m_cachedLength = kLengthUnknown;
};

#endif // XP_NODE_LIST_H
