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

private:
    const XPNode* m_node;
    XPContext* m_context;
};

#endif // XP_NODE_LIST_H
