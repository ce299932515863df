// An ordered map kept balanced as a red-black tree: every path from the
// root to a leaf holds the same number of black nodes and no red node has
// a red child, so no path is more than twice as long as another and look-
// ups, insertions and removals take logarithmic time. Keys are unique and
// compared with <.
#ifndef RED_BLACK_TREE_H
#define RED_BLACK_TREE_H

#include <new>

#include "XPMemory.h"

template <class Key, class Value>
struct redblack_node : public XPAllocated {
    enum Color { kRed = 0, kBlack = 1 };

    redblack_node(const Key& k, const Value& v)
        : key(k)
        , value(v)
    {
    }

    bool isBlack() const { return color == kBlack; }
    void MakeBlack() { color = kBlack; }
    void MakeRed() { color = kRed; }

    redblack_node* left = nullptr;
    redblack_node* right = nullptr;
    redblack_node* parent = nullptr;
    int color = kRed;
    Key key;
    Value value;
};

template <class Value, class Key>
class redblack_tree {
public:
    typedef redblack_node<Key, Value> Node;

    redblack_tree() = default;
    redblack_tree(const redblack_tree&) = delete;
    redblack_tree& operator=(const redblack_tree&) = delete;
    ~redblack_tree() { clear(); }

    Node* root() const { return m_root; }

    Node* find(const Key& key) const
    {
        Node* node = m_root;
        while (node && (key < node->key || node->key < key))
            node = key < node->key ? node->left : node->right;
        return node;
    }

    // The new node; null when the key is present already or memory runs
    // out (the tree is then unchanged).
    Node* insert(const Key& key, const Value& value)
    {
        Node* parent = nullptr;
        Node** link = &m_root;
        while (*link) {
            parent = *link;
            if (key < parent->key)
                link = &parent->left;
            else if (parent->key < key)
                link = &parent->right;
            else
                return nullptr;
        }
        Node* node = new (std::nothrow) Node(key, value);
        if (!node)
            return nullptr;
        node->parent = parent;
        *link = node;
        rebalanceAfterInsert(node);
        return node;
    }

    // Takes the node out of the tree, which is whole again before the node
    // and its value are destroyed.
    void erase(Node* node)
    {
        unlink(node);
        delete node;
    }

    // Destroys every node.
    void clear()
    {
        Node* node = m_root;
        m_root = nullptr;
        // Leaves first, climbing back through the parents: no recursion.
        while (node) {
            if (node->left) {
                node = node->left;
            } else if (node->right) {
                node = node->right;
            } else {
                Node* parent = node->parent;
                if (parent)
                    (parent->left == node ? parent->left : parent->right) = nullptr;
                delete node;
                node = parent;
            }
        }
    }

private:
    static bool isBlack(const Node* node) { return !node || node->isBlack(); }
    static bool isRed(const Node* node) { return !isBlack(node); }

    static Node* minimum(Node* node)
    {
        while (node->left)
            node = node->left;
        return node;
    }

    // Puts `replacement` (possibly null) where `node` hangs.
    void transplant(Node* node, Node* replacement)
    {
        if (!node->parent)
            m_root = replacement;
        else if (node == node->parent->left)
            node->parent->left = replacement;
        else
            node->parent->right = replacement;
        if (replacement)
            replacement->parent = node->parent;
    }

    void rotateLeft(Node* node)
    {
        Node* pivot = node->right;
        node->right = pivot->left;
        if (pivot->left)
            pivot->left->parent = node;
        transplant(node, pivot);
        pivot->left = node;
        node->parent = pivot;
    }

    void rotateRight(Node* node)
    {
        Node* pivot = node->left;
        node->left = pivot->right;
        if (pivot->right)
            pivot->right->parent = node;
        transplant(node, pivot);
        pivot->right = node;
        node->parent = pivot;
    }

    void rebalanceAfterInsert(Node* node)
    {
        node->MakeRed();
        while (isRed(node->parent)) {
            Node* parent = node->parent;
            // A red parent is never the root, so the grandparent exists.
            Node* grandparent = parent->parent;
            const bool parentIsLeft = parent == grandparent->left;
            Node* uncle = parentIsLeft ? grandparent->right : grandparent->left;
            if (isRed(uncle)) {
                parent->MakeBlack();
                uncle->MakeBlack();
                grandparent->MakeRed();
                node = grandparent;
                continue;
            }
            if (node == (parentIsLeft ? parent->right : parent->left)) {
                node = parent;
                parentIsLeft ? rotateLeft(node) : rotateRight(node);
                parent = node->parent;
            }
            parent->MakeBlack();
            grandparent->MakeRed();
            parentIsLeft ? rotateRight(grandparent) : rotateLeft(grandparent);
        }
        m_root->MakeBlack();
    }

    // Moves nodes, never values, so each value stays in its own node.
    void unlink(Node* node)
    {
        Node* child;
        Node* childParent;
        int removedColor = node->color;
        if (!node->left) {
            child = node->right;
            childParent = node->parent;
            transplant(node, node->right);
        } else if (!node->right) {
            child = node->left;
            childParent = node->parent;
            transplant(node, node->left);
        } else {
            Node* successor = minimum(node->right);
            removedColor = successor->color;
            child = successor->right;
            if (successor->parent == node) {
                childParent = successor;
            } else {
                childParent = successor->parent;
                transplant(successor, successor->right);
                successor->right = node->right;
                successor->right->parent = successor;
            }
            transplant(node, successor);
            successor->left = node->left;
            successor->left->parent = successor;
            successor->color = node->color;
        }
        if (removedColor == Node::kBlack)
            rebalanceAfterErase(child, childParent);
        node->left = node->right = node->parent = nullptr;
    }

    // `node` (possibly null) carries an extra black; `parent` is its
    // parent.
    void rebalanceAfterErase(Node* node, Node* parent)
    {
        while (node != m_root && isBlack(node)) {
            const bool isLeft = node == parent->left;
            // The extra black means the sibling's side holds a black node.
            Node* sibling = isLeft ? parent->right : parent->left;
            if (isRed(sibling)) {
                sibling->MakeBlack();
                parent->MakeRed();
                isLeft ? rotateLeft(parent) : rotateRight(parent);
                sibling = isLeft ? parent->right : parent->left;
            }
            Node* nearNephew = isLeft ? sibling->left : sibling->right;
            Node* farNephew = isLeft ? sibling->right : sibling->left;
            if (isBlack(nearNephew) && isBlack(farNephew)) {
                sibling->MakeRed();
                node = parent;
                parent = node->parent;
                continue;
            }
            if (isBlack(farNephew)) {
                nearNephew->MakeBlack();
                sibling->MakeRed();
                isLeft ? rotateRight(sibling) : rotateLeft(sibling);
                sibling = isLeft ? parent->right : parent->left;
                farNephew = isLeft ? sibling->right : sibling->left;
            }
            sibling->color = parent->color;
            parent->MakeBlack();
            farNephew->MakeBlack();
            isLeft ? rotateLeft(parent) : rotateRight(parent);
            node = m_root;
        }
        if (node)
            node->MakeBlack();
    }

    Node* m_root = nullptr;
};

#endif // RED_BLACK_TREE_H
