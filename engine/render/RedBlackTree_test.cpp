// The balanced tree under the render cache: order, balance and removal in
// every position.
#include "RedBlackTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

typedef redblack_tree<int, int> Tree;
typedef Tree::Node Node;

// The black height of the subtree; fails the test on any broken rule.
int checkSubtree(const Node* node, const Node* parent, const int* low, const int* high)
{
    // An empty subtree counts 1, so a lone red node has black height 1 and a lone black node 2.
    if (!node)
        return 1;
    EXPECT_EQ(parent, node->parent);
    // The bounds come down from all ancestors, not just the parent: a key in the left subtree's
    // right branch must still be below the root's key. Null means unbounded on that side.
    if (low) {
        EXPECT_LT(*low, node->key);
    }
    if (high) {
        EXPECT_LT(node->key, *high);
    }
    if (!node->isBlack()) {
        EXPECT_TRUE(!node->left || node->left->isBlack());
        EXPECT_TRUE(!node->right || node->right->isBlack());
    }
    const int left = checkSubtree(node->left, node, low, &node->key);
    const int right = checkSubtree(node->right, node, &node->key, high);
    EXPECT_EQ(left, right);
    return left + (node->isBlack() ? 1 : 0);
}

void checkTree(const Tree& tree, const std::set<int>& keys)
{
    if (tree.root()) {
        EXPECT_TRUE(tree.root()->isBlack());
    }
    checkSubtree(tree.root(), nullptr, nullptr, nullptr);
    for (int key : keys) {
        const Node* node = tree.find(key);
        ASSERT_NE(nullptr, node);
        // Values are ten times their keys, so a value that ended up in another key's node shows
        // here.
        EXPECT_EQ(key * 10, node->value);
    }
}

TEST(RedBlackTree, StaysOrderedAndBalancedThroughInsertionsAndRemovals)
{
    // The fixed seed makes the shuffled orders repeat from run to run.
    std::mt19937 random(7);
    for (bool ascending : {true, false}) {
        Tree tree;
        std::set<int> keys;
        std::vector<int> order(2000);
        for (int i = 0; i < 2000; ++i)
            order[i] = i;
        if (!ascending)
            std::shuffle(order.begin(), order.end(), random);
        for (int key : order) {
            ASSERT_NE(nullptr, tree.insert(key, key * 10));
            keys.insert(key);
        }
        // Key 5 is present with value 50; the refused insertion must not overwrite it, which the
        // check below confirms.
        EXPECT_EQ(nullptr, tree.insert(5, 0));
        checkTree(tree, keys);

        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i = 0; i < order.size(); ++i) {
            tree.erase(tree.find(order[i]));
            keys.erase(order[i]);
            EXPECT_EQ(nullptr, tree.find(order[i]));
            // The whole tree is walked only at every 97th removal, from 0 to 1940, 21 times in
            // all; the lookup above runs after each one.
            if (i % 97 == 0)
                checkTree(tree, keys);
        }
        EXPECT_EQ(nullptr, tree.root());
    }
}

TEST(RedBlackTree, WithoutMemoryTheTreeIsUnchanged)
{
    Tree tree;
    tree.insert(1, 10);
    // Key 1 is already in, so the allocation that fails is the one for key 2's node.
    svgFailNthAllocation(1);
    EXPECT_EQ(nullptr, tree.insert(2, 20));
    svgFailNthAllocation(0);
    EXPECT_EQ(nullptr, tree.find(2));
    checkTree(tree, {1});
}

} // namespace
