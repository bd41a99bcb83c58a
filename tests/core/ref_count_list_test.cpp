/*
 * Exercises CRefCountList, whose nodes each carry a flag and two separate counters, the first
 * starting at 1 and the second at 0. Counted calls find a node by its item pointer, or take the
 * cursor's node when given null. Removal without force lowers the first counter and drops the node
 * only when no user is left. Several checks depend on where the call before them left the cursor,
 * so their order matters.
 */
#include "core/ref_count_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class SharedList : public CRefCountList
{
public:
    // Forced removal ignores the counters, so each pass takes out the head and the loop ends even
    // when nodes are still shared. RemoveCurrent works on the cursor, hence the move to the head
    // first.
    ~SharedList() override
    {
        while (m_pHead != nullptr)
        {
            m_pCurrent = m_pHead;
            RemoveCurrent(true);
        }
    }

    CListNode* Cursor() const { return m_pCurrent; }
    bool Empty() const { return m_pHead == nullptr && m_pTail == nullptr && m_pCurrent == nullptr; }
};

int g_items[4];

void* Item(int i)
{
    return &g_items[i];
}

// Moves the cursor: the walk ends when GetNext returns null, which leaves the list with no current
// node. A test that needs the cursor must set it again afterwards.
std::vector<void*> Items(CList& list)
{
    std::vector<void*> items;
    for (void* item = list.GetFirst(); item != nullptr; item = list.GetNext())
        items.push_back(item);
    return items;
}
} // namespace

TEST(RefCountList, AddStoresFlagAndCountsOne)
{
    SharedList list;
    ASSERT_EQ(list.AddTail(Item(1), 5), RESULT_OK);
    // GetFlag reads the cursor's node, so getting 5 here shows that adding puts the cursor on the
    // new node.
    EXPECT_EQ(list.GetFlag(), 5);
    ASSERT_EQ(list.AddHead(Item(0), 9), RESULT_OK);
    EXPECT_EQ(list.GetFlag(), 9);

    EXPECT_EQ(Items(list), (std::vector<void*>{Item(0), Item(1)}));
    EXPECT_EQ(list.GetFlag(), 0); // no cursor
    list.GetLast();
    EXPECT_EQ(list.GetFlag(), 5);

    for (int i : {0, 1})
    {
        EXPECT_EQ(list.GetRefCount(Item(i)), 1u);
        EXPECT_EQ(list.GetRefCount2(Item(i)), 0u);
    }
}

TEST(RefCountList, CountersRiseAndFallAndStopAtZero)
{
    SharedList list;
    ASSERT_EQ(list.AddTail(Item(0), 0), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(1), 0), RESULT_OK);

    EXPECT_EQ(list.AddRef(Item(1)), 2u);
    EXPECT_EQ(list.AddRef(Item(1)), 3u);
    EXPECT_EQ(list.GetRefCount(Item(0)), 1u);
    // The count goes from 1 to 0 and then stays there instead of wrapping. The node itself remains
    // in the list, which is why AddRef2 below can still raise its other counter to 1.
    EXPECT_EQ(list.Release(Item(0)), 0u);
    EXPECT_EQ(list.Release(Item(0)), 0u);
    EXPECT_EQ(list.GetRefCount(Item(0)), 0u);

    EXPECT_EQ(list.AddRef2(Item(0)), 1u);
    EXPECT_EQ(list.Release2(Item(0)), 0u);
    EXPECT_EQ(list.Release2(Item(0)), 0u);
    EXPECT_EQ(list.GetRefCount2(Item(1)), 0u);
    EXPECT_EQ(list.GetRefCount(Item(1)), 3u); // the two counters are separate

    // Null stands for the cursor's node.
    list.GetFirst();
    EXPECT_EQ(list.AddRef(nullptr), 1u);
    EXPECT_EQ(list.GetRefCount(Item(0)), 1u);
}

TEST(RefCountList, CountedOperationsOnAnAbsentItemAnswerZero)
{
    SharedList list;
    EXPECT_EQ(list.AddRef(Item(0)), 0u);
    ASSERT_EQ(list.AddTail(Item(1), 0), RESULT_OK);
    EXPECT_EQ(list.AddRef(Item(3)), 0u);
    EXPECT_EQ(list.Release(Item(3)), 0u);
    EXPECT_EQ(list.GetRefCount(Item(3)), 0u);
    EXPECT_EQ(list.AddRef2(Item(3)), 0u);
    EXPECT_EQ(list.Release2(Item(3)), 0u);
    EXPECT_EQ(list.GetRefCount2(Item(3)), 0u);
    EXPECT_EQ(list.Remove(Item(3)), RESULT_FAIL);
    EXPECT_EQ(list.GetRefCount(Item(1)), 1u);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(1)}));
}

TEST(RefCountList, SharedNodeSurvivesOneRemovalAndGoesOnTheNext)
{
    SharedList list;
    ASSERT_EQ(list.AddTail(Item(0), 0), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(1), 0), RESULT_OK);
    ASSERT_EQ(list.AddRef(Item(0)), 2u);

    // Through the base class too: the counted removal is the one that runs.
    CList& base = list;
    base.GetFirst();
    EXPECT_EQ(base.RemoveCurrent(false), Item(1)); // stays, cursor moved on
    EXPECT_EQ(list.Cursor()->m_pItem, Item(1));
    EXPECT_EQ(list.GetRefCount(Item(0)), 1u);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(0), Item(1)}));

    // Items left no cursor, so it is set again. Item(0) is down to a count of 1, and this removal
    // takes it out.
    base.GetFirst();
    EXPECT_EQ(base.RemoveCurrent(false), Item(1)); // gone this time
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(1)}));

    base.GetFirst();
    EXPECT_EQ(base.RemoveCurrent(false), nullptr);
    EXPECT_TRUE(list.Empty());
}

TEST(RefCountList, ForcedRemovalIgnoresTheCount)
{
    SharedList list;
    ASSERT_EQ(list.AddTail(Item(0), 0), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(1), 0), RESULT_OK);
    list.AddRef(Item(1));
    list.AddRef(Item(1));

    list.Find(Item(1));
    // Item(1) has a count of 3 but goes at once. Null comes back because no node follows it.
    EXPECT_EQ(list.RemoveCurrent(true), nullptr);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(0)}));

    // A node whose count already is 0 goes even without force.
    list.Release(Item(0));
    list.GetFirst();
    EXPECT_EQ(list.RemoveCurrent(false), nullptr);
    EXPECT_TRUE(list.Empty());
}

TEST(RefCountList, RemoveLowersTheCountUntilTheLastUser)
{
    SharedList list;
    ASSERT_EQ(list.AddTail(Item(0), 0), RESULT_OK);
    ASSERT_EQ(list.AddTail(Item(1), 0), RESULT_OK);
    list.AddRef(Item(0));

    // A failure here does not mean that nothing happened: the count still drops from 2 to 1.
    EXPECT_EQ(list.Remove(Item(0)), RESULT_FAIL); // still in use
    EXPECT_EQ(list.GetRefCount(Item(0)), 1u);
    EXPECT_EQ(list.Remove(Item(0)), RESULT_OK);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(1)}));

    list.GetFirst();
    EXPECT_EQ(list.Remove(nullptr), RESULT_OK); // the cursor's node
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Remove(nullptr), RESULT_FAIL);
}

TEST(RefCountList, RemovingWalkTakesOnlyTheUnsharedNodes)
{
    SharedList list;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list.AddTail(Item(i), static_cast<uint8_t>(i)), RESULT_OK);
    list.AddRef(Item(2));

    std::vector<void*> visited;
    // RemoveCurrent returns the next item whether or not the node stayed, so it also advances the
    // walk. Calling GetNext as well would skip nodes.
    for (void* item = list.GetFirst(); item != nullptr; item = list.RemoveCurrent(false))
        visited.push_back(item);
    EXPECT_EQ(visited, (std::vector<void*>{Item(0), Item(1), Item(2), Item(3)}));
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(2)}));
    EXPECT_EQ(list.GetRefCount(Item(2)), 1u);
    // Relies on the check above: Items left no cursor, and GetRefCount put it on Item(2) while
    // looking it up.
    EXPECT_EQ(list.GetFlag(), 2);
}
