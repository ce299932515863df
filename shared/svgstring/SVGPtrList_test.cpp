/*
 * Tests the pointer list with the addresses of a few static ints as data, so no item needs
 * allocating or freeing. Tests that care about structure build a list and hand it to expectList,
 * which walks it in both directions and also compares the count and the two ends. The others look
 * at returned positions, callback arguments or copied arrays directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SVGPtrList.h"

namespace {

// Elements of one array have addresses that rise with the index, which the sorting test relies on.
int gItems[6];

void* item(int i)
{
    return &gItems[i];
}

std::vector<void*> contents(const SVGPtrList& list)
{
    std::vector<void*> out;
    SVGPtrList::Node* pos = list.GetHeadPosition();
    // The loop ends on pos and not on the data, so a node holding null would still show up in the
    // result.
    for (; pos != nullptr; list.GetNext(pos))
        out.push_back(list.GetAt(pos));
    return out;
}

std::vector<void*> backwards(const SVGPtrList& list)
{
    std::vector<void*> out;
    SVGPtrList::Node* pos = list.GetTailPosition();
    for (; pos != nullptr; list.GetPrev(pos))
        out.push_back(list.GetAt(pos));
    return out;
}

// Both directions agree, so every link and the head and tail are right.
void expectList(const SVGPtrList& list, std::vector<void*> expected)
{
    EXPECT_EQ(contents(list), expected);
    std::vector<void*> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(backwards(list), reversed);
    EXPECT_EQ(list.GetCount(), expected.size());
    EXPECT_EQ(list.GetHead(), expected.empty() ? nullptr : expected.front());
    EXPECT_EQ(list.GetTail(), expected.empty() ? nullptr : expected.back());
}

TEST(SVGPtrList, AddingAndInsertingKeepLinksAndIds)
{
    SVGPtrList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetNextID(), 1u);
    expectList(list, {});

    // This position stays valid through the insertions below, since nodes never move. The list
    // grows as 2, then 0 2, then 0 1 2, then 0 1 2 3, before the two null positions add 4 and 5 at
    // the ends.
    SVGPtrList::Node* two = list.AddTail(item(2));
    list.AddHead(item(0));
    list.InsertBefore(two, item(1));
    list.InsertAfter(two, item(3));
    list.InsertBefore(nullptr, item(4));  // null: at the head
    list.InsertAfter(nullptr, item(5));   // null: at the tail
    expectList(list, {item(4), item(0), item(1), item(2), item(3), item(5)});
    // Six nodes were added and ids start at 1, hence 7.
    EXPECT_EQ(list.GetNextID(), 7u);
}

TEST(SVGPtrList, PositionsAndIndices)
{
    SVGPtrList list;
    list.AddTail(item(0));
    list.AddTail(item(1));
    list.AddTail(item(2));

    // Valid indices are 1 to 3 here, so 0 and 4 fall just outside on either side.
    EXPECT_EQ(list.GetNth(0), nullptr);
    EXPECT_EQ(list.GetNth(1), item(0));
    EXPECT_EQ(list.GetNth(3), item(2));
    EXPECT_EQ(list.GetNth(4), nullptr);
    EXPECT_EQ(list.FindIndex(2), list.GetHeadPosition()->next);

    SVGPtrList::Node* pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), item(1));
    EXPECT_EQ(list.GetAt(pos), item(1));
    pos = list.GetTailPosition();
    EXPECT_EQ(list.GetNext(pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    // Stepping again from a null position is harmless and gives null, so a finished walk does not
    // restart at the head.
    EXPECT_EQ(list.GetNext(pos), nullptr);
    pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetPrev(pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(list.GetAt(nullptr), nullptr);

    list.SetAt(list.FindIndex(2), item(5));
    // A null position changes nothing, which the list check that follows confirms.
    list.SetAt(nullptr, item(4));
    expectList(list, {item(0), item(5), item(2)});
}

TEST(SVGPtrList, RemovingFixesHeadAndTail)
{
    SVGPtrList list;
    for (int i = 0; i < 5; ++i)
        list.AddTail(item(i));

    // The third of items 0 to 4 is item 2. Taking the head and the tail as well leaves 1 and 3.
    EXPECT_EQ(list.Remove(list.FindIndex(3)), item(2));
    EXPECT_EQ(list.RemoveHead(), item(0));
    EXPECT_EQ(list.RemoveTail(), item(4));
    EXPECT_EQ(list.RemoveAt(nullptr), nullptr);
    EXPECT_EQ(list.Remove(nullptr), nullptr);
    expectList(list, {item(1), item(3)});

    list.RemoveAll();
    expectList(list, {});
    // The emptied list has a null head and tail, and removing a null node returns null.
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    // Ids never go back.
    EXPECT_EQ(list.GetNextID(), 6u);
    list.AddTail(item(0));
    EXPECT_EQ(list.GetNextID(), 7u);
}

TEST(SVGPtrList, FindAndAddTailIfUnique)
{
    SVGPtrList list;
    SVGPtrList::Node* first = list.AddTail(item(1));
    SVGPtrList::Node* second = list.AddTail(item(1));
    list.AddTail(item(2));
    EXPECT_EQ(list.Find(item(1)), first);
    EXPECT_EQ(list.Find(item(1), second), second);
    // The tail holds item 2, and a search from there does not wrap round to the earlier matches.
    EXPECT_EQ(list.Find(item(1), list.GetTailPosition()), nullptr);
    EXPECT_EQ(list.Find(item(3)), nullptr);

    // The item is already present, so its existing node comes back and the count stays at 3.
    EXPECT_EQ(list.AddTailIfUnique(item(2)), list.GetTailPosition());
    EXPECT_EQ(list.GetCount(), 3u);
    SVGPtrList::Node* added = list.AddTailIfUnique(item(3));
    EXPECT_EQ(list.GetAt(added), item(3));
    EXPECT_EQ(list.GetCount(), 4u);
}

TEST(SVGPtrList, CopyingAnotherListKeepsOrderAndStopsAtNullData)
{
    SVGPtrList source;
    source.AddTail(item(1));
    source.AddTail(item(2));

    SVGPtrList target;
    target.AddTail(item(0));
    // The argument selects the list overload: adding const to the pointer is a better match than
    // converting it to void*.
    target.AddHead(&source);
    target.AddTail(&source);
    expectList(target, {item(1), item(2), item(0), item(1), item(2)});

    // A null data pointer ends the copy.
    SVGPtrList gappy;
    gappy.AddTail(item(3));
    // The cast is required, because a bare nullptr would fit both AddTail overloads equally well.
    gappy.AddTail(static_cast<void*>(nullptr));
    gappy.AddTail(item(4));
    SVGPtrList copy;
    copy.AddTail(&gappy);
    expectList(copy, {item(3)});
    copy.AddTail(static_cast<const SVGPtrList*>(nullptr));
    expectList(copy, {item(3)});
}

TEST(SVGPtrList, CopyingAListIntoItselfEnds)
{
    SVGPtrList list;
    list.AddTail(item(0));
    list.AddTail(item(1));
    list.AddTail(&list);
    expectList(list, {item(0), item(1), item(0), item(1)});
    list.AddHead(&list);
    // The four nodes double to eight, and the fifth is the old head, which holds item 0.
    EXPECT_EQ(list.GetCount(), 8u);
    EXPECT_EQ(list.GetNth(5), item(0));
}

TEST(SVGPtrList, ForEachStopsWhenToldAndCountsFromOne)
{
    SVGPtrList list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(item(i));
    struct Seen {
        std::vector<unsigned long> indices;
        std::vector<void*> data;
    } seen;
    // A lambda without captures converts to the plain function pointer, so its state has to travel
    // through context. It returns false on the third call, which leaves the fourth item unvisited.
    list.ForEach(
        [](void* data, unsigned long index, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->indices.push_back(index);
            s->data.push_back(data);
            return index < 3;
        },
        &seen);
    EXPECT_EQ(seen.indices, (std::vector<unsigned long>{1, 2, 3}));
    EXPECT_EQ(seen.data, (std::vector<void*>{item(0), item(1), item(2)}));
    list.ForEach(nullptr, nullptr);

    // The visited node may remove itself.
    SVGPtrList* self = &list;
    list.ForEach(
        [](void* data, unsigned long, void* context) {
            auto* l = static_cast<SVGPtrList*>(context);
            // The items are distinct, so Find returns the very node being visited.
            l->Remove(l->Find(data));
            return true;
        },
        self);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(SVGPtrList, DumpNeedsRoomForEveryPointer)
{
    SVGPtrList list;
    list.AddTail(item(0));
    list.AddTail(item(1));
    void* out[2] = {nullptr, nullptr};
    EXPECT_FALSE(list.Dump(nullptr, sizeof(out)));
    // One byte short leaves room for a single whole pointer, and the list has two.
    EXPECT_FALSE(list.Dump(out, sizeof(out) - 1));
    EXPECT_TRUE(list.Dump(out, sizeof(out)));
    EXPECT_EQ(out[0], item(0));
    EXPECT_EQ(out[1], item(1));
}

TEST(SVGPtrList, SortByAddressOrByComparator)
{
    SVGPtrList list;
    list.AddTail(item(3));
    list.AddTail(item(0));
    list.AddTail(item(5));
    list.AddTail(item(1));
    const uint32_t idBefore = list.GetNextID();
    list.Sort(nullptr);
    expectList(list, {item(0), item(1), item(3), item(5)});
    // Sorting four nodes advances the id by four, although no node is created.
    EXPECT_EQ(list.GetNextID(), idBefore + 4);

    // The signs are swapped relative to the default order, so higher addresses come first.
    list.Sort([](const void* a, const void* b) {
        void* left = *static_cast<void* const*>(a);
        void* right = *static_cast<void* const*>(b);
        return left == right ? 0 : (left < right ? 1 : -1);
    });
    expectList(list, {item(5), item(3), item(1), item(0)});

    SVGPtrList empty;
    empty.Sort(nullptr);
    // An empty list returns before anything is allocated or counted.
    EXPECT_EQ(empty.GetNextID(), 1u);
}

} // namespace
