/*
 * Checks a doubly linked list of untyped pointers that keeps a cursor inside the list object.
 * Walking and finding move the cursor, adding sets it on the new node, and removing takes a node
 * out and moves the cursor to a neighbour, so what a call answers depends on the calls before it.
 * ProbeList opens the head, tail and cursor to the tests. Forward and Backward compare the
 * contents in both directions, which checks the next and previous links separately.
 */
#include "core/list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
class ProbeList : public CList
{
public:
    using CList::m_pCurrent;
    using CList::m_pHead;
    using CList::m_pTail;

    // Lets a test end with items still in the list. RemoveCurrent acts on the cursor, so the
    // cursor is put on the head before each call.
    ~ProbeList() override
    {
        while (m_pHead != nullptr)
        {
            m_pCurrent = m_pHead;
            CList::RemoveCurrent(true);
        }
    }

    // The three pointers have to be null together; a tail or cursor left behind would point to a
    // removed node.
    bool Empty() const { return m_pHead == nullptr && m_pTail == nullptr && m_pCurrent == nullptr; }
};

// Only the addresses count: the tests compare pointers and never look at the values.
int g_items[8];

void* Item(int i)
{
    return &g_items[i];
}

// Null marks the end, so the walk works only for lists without null items. It also moves the
// cursor off the list; a test that still needs the cursor has to set it again.
std::vector<void*> Forward(CList& list)
{
    std::vector<void*> items;
    for (void* item = list.GetFirst(); item != nullptr; item = list.GetNext())
        items.push_back(item);
    return items;
}

std::vector<void*> Backward(CList& list)
{
    std::vector<void*> items;
    for (void* item = list.GetLast(); item != nullptr; item = list.GetPrev())
        items.push_back(item);
    return items;
}
} // namespace

TEST(List, EmptyListAnswersNullEverywhere)
{
    ProbeList list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetPrev(), nullptr);
    EXPECT_EQ(list.RemoveCurrent(false), nullptr);
    EXPECT_EQ(list.RemoveCurrentBack(false), nullptr);
    EXPECT_EQ(list.Find(Item(0)), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    EXPECT_EQ(list.Remove(Item(0)), RESULT_FAIL);
    EXPECT_EQ(list.Remove(nullptr), RESULT_FAIL);
    EXPECT_TRUE(list.Empty());
}

TEST(List, AddsAtBothEndsWithTheNewNodeAsCursor)
{
    ProbeList list;
    ASSERT_EQ(list.AddTail(Item(1)), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(2)), RESULT_OK);
    ASSERT_EQ(list.AddHead(Item(0)), RESULT_OK);
    EXPECT_EQ(list.GetNext(), Item(1)); // cursor stood on the new head
    ASSERT_EQ(list.AddTail(Item(3)), RESULT_OK);
    EXPECT_EQ(list.GetPrev(), Item(2)); // cursor stood on the new tail

    EXPECT_EQ(Forward(list), (std::vector<void*>{Item(0), Item(1), Item(2), Item(3)}));
    EXPECT_EQ(Backward(list), (std::vector<void*>{Item(3), Item(2), Item(1), Item(0)}));
    EXPECT_EQ(list.m_pCurrent, nullptr); // a walk past the end leaves no cursor
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST(List, RemovingTheOnlyNodeEmptiesTheList)
{
    // With a single node there is no neighbour on either side, so both removals answer null.
    for (bool back : {false, true})
    {
        ProbeList list;
        ASSERT_EQ(list.AddHead(Item(0)), RESULT_OK);
        EXPECT_EQ(back ? list.RemoveCurrentBack(false) : list.RemoveCurrent(false), nullptr);
        EXPECT_TRUE(list.Empty());
        // Head and tail were reset: the list is usable again.
        ASSERT_EQ(list.AddTail(Item(1)), RESULT_OK);
        EXPECT_EQ(Forward(list), (std::vector<void*>{Item(1)}));
        EXPECT_EQ(Backward(list), (std::vector<void*>{Item(1)}));
    }
}

TEST(List, RemovingWalksVisitEveryItemOnce)
{
    ProbeList list;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(list.AddTail(Item(i)), RESULT_OK);

    std::vector<void*> visited;
    // RemoveCurrent answers the item after the removed one and so takes the place of GetNext.
    // Calling both would step over every second item.
    for (void* item = list.GetFirst(); item != nullptr; item = list.RemoveCurrent(false))
        visited.push_back(item);
    EXPECT_EQ(visited, (std::vector<void*>{Item(0), Item(1), Item(2), Item(3), Item(4)}));
    EXPECT_TRUE(list.Empty());

    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(list.AddTail(Item(i)), RESULT_OK);
    visited.clear();
    for (void* item = list.GetLast(); item != nullptr; item = list.RemoveCurrentBack(false))
        visited.push_back(item);
    EXPECT_EQ(visited, (std::vector<void*>{Item(4), Item(3), Item(2), Item(1), Item(0)}));
    EXPECT_TRUE(list.Empty());
}

TEST(List, RemovingInsideAWalkKeepsTheOthers)
{
    ProbeList list;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(list.AddTail(Item(i)), RESULT_OK);

    // Remove the odd items while walking forward.
    void* item = list.GetFirst();
    // When item 1 goes, the cursor already stands on item 2 and the call answers it, so GetNext
    // must not be called in that turn.
    while (item != nullptr)
        item = (item == Item(1) || item == Item(3)) ? list.RemoveCurrent(false) : list.GetNext();
    EXPECT_EQ(Forward(list), (std::vector<void*>{Item(0), Item(2), Item(4)}));

    // Removing the tail backwards moves the cursor to the new tail.
    list.GetLast();
    // The cursor stood on item 4. The answer is 2 because item 3 went in the walk above.
    EXPECT_EQ(list.RemoveCurrentBack(false), Item(2));
    EXPECT_EQ(list.m_pTail, list.m_pCurrent);
    EXPECT_EQ(Backward(list), (std::vector<void*>{Item(2), Item(0)}));

    // Removing the head moves the head.
    list.GetFirst();
    EXPECT_EQ(list.RemoveCurrent(false), Item(2));
    EXPECT_EQ(list.m_pHead, list.m_pCurrent);
    // The new head must not point back, or a backward walk would go on into the removed node.
    EXPECT_EQ(list.m_pHead->m_pPrev, nullptr);
    EXPECT_EQ(Backward(list), (std::vector<void*>{Item(2)}));
}

TEST(List, FindAndRemoveByItem)
{
    ProbeList list;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list.AddTail(Item(i)), RESULT_OK);

    CListNode* node = list.Find(Item(2));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_pItem, Item(2));
    EXPECT_EQ(list.m_pCurrent, node);
    EXPECT_EQ(list.Find(nullptr), node); // null stands for the cursor's node
    EXPECT_EQ(list.GetNext(), Item(3));

    // Removing by item moves the cursor: it stood on item 3 after GetNext, and ends on the node
    // that followed item 1.
    EXPECT_EQ(list.Remove(Item(1)), RESULT_OK);
    EXPECT_EQ(list.m_pCurrent->m_pItem, Item(2)); // the cursor moved to the next node
    EXPECT_EQ(list.Remove(nullptr), RESULT_OK);   // removes that cursor node
    EXPECT_EQ(Forward(list), (std::vector<void*>{Item(0), Item(3)}));

    // Item 7 was never added and item 1 is already gone. A failed removal leaves the items as they
    // were.
    EXPECT_EQ(list.Remove(Item(7)), RESULT_FAIL);
    EXPECT_EQ(list.Remove(Item(1)), RESULT_FAIL);
    EXPECT_EQ(Forward(list), (std::vector<void*>{Item(0), Item(3)}));
}

namespace
{
// The larger node of a derived list: its own data follows the base node's fields.
struct WideNode : CListNode
{
    uint64_t m_anExtra[6];
};

class WideList : public ProbeList
{
public:
    // The list makes its nodes by this size, so an override is all that a derived list needs to
    // get room for its own fields.
    size_t NodeSize() const override { return sizeof(WideNode); }
};
} // namespace

TEST(List, NodesHaveTheSizeTheListAnswers)
{
    WideList list;
    ASSERT_EQ(list.AddHead(Item(0)), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(1)), RESULT_OK);
    for (void* item = list.GetFirst(); item != nullptr; item = list.GetNext())
    {
        // The cursor stands on the node whose item was just answered. The cast holds only because
        // NodeSize gave the size of WideNode when the node was made.
        auto* node = static_cast<WideNode*>(list.m_pCurrent);
        // The list knows the size of the node but not its type, so the alignment that the 64-bit
        // fields need is checked separately.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % alignof(WideNode), 0u);
        for (uint64_t extra : node->m_anExtra)
            EXPECT_EQ(extra, 0u); // zero-filled
        // The sanitizer build catches a node smaller than the list answers.
        std::memset(node->m_anExtra, 0xAB, sizeof(node->m_anExtra));
    }
    EXPECT_EQ(Forward(list), (std::vector<void*>{Item(0), Item(1)}));
}
