/*
 * Adds counting to CList. An add relies on the base leaving the new node under the cursor, whose
 * counters are then set, and the counted calls find a node and apply one small operation to one
 * counter. The casts to CRefCountListNode rest on NodeSize reporting the larger node. Release only
 * lowers the count and leaves the node listed even at 0; RemoveCurrent and Remove take nodes out.
 */
#include "core/ref_count_list.h"

namespace
{
uint32_t Increment(uint32_t& count)
{
    return ++count;
}

// Stops at 0, because an unsigned count would otherwise wrap to 4294967295 and keep the node in
// use.
uint32_t Decrement(uint32_t& count)
{
    if (count > 0)
        --count;
    return count;
}

// Takes a non-const reference only to fit the operation type that OnCounter expects.
uint32_t Read(uint32_t& count)
{
    return count;
}

// op applied to one counter of the node; 0 without a node.
uint32_t OnCounter(CRefCountListNode* node, uint32_t CRefCountListNode::*counter, uint32_t (*op)(uint32_t&))
{
    return node != nullptr ? op(node->*counter) : 0;
}
} // namespace

CRefCountList::~CRefCountList() = default;

size_t CRefCountList::NodeSize() const
{
    return sizeof(CRefCountListNode);
}

CRefCountListNode* CRefCountList::Current() const
{
    return static_cast<CRefCountListNode*>(m_pCurrent);
}

CRefCountListNode* CRefCountList::FindCounted(void* item)
{
    return static_cast<CRefCountListNode*>(Find(item));
}

// A failed add returns before the cursor is used, since resetting its node would overwrite the
// counts of another item.
ResultCode CRefCountList::InitCurrent(ResultCode added, uint8_t flag)
{
    if (Failed(added))
        return added;
    CRefCountListNode* node = Current();
    node->m_bFlag = flag;
    node->m_nRefCount = 1;
    node->m_nRefCount2 = 0;
    return RESULT_OK;
}

ResultCode CRefCountList::AddHead(void* item, uint8_t flag)
{
    return InitCurrent(CList::AddHead(item), flag);
}

ResultCode CRefCountList::AddTail(void* item, uint8_t flag)
{
    return InitCurrent(CList::AddTail(item), flag);
}

void* CRefCountList::RemoveCurrent(bool force)
{
    CRefCountListNode* node = Current();
    if (node == nullptr)
        return nullptr;
    // The count drops even when forced. From 2, an unforced call leaves 1 and moves on; from 1 or
    // 0 the node is removed.
    if (Decrement(node->m_nRefCount) > 0 && !force)
        return CList::GetNext();
    return CList::RemoveCurrent(force);
}

ResultCode CRefCountList::Remove(void* item)
{
    CRefCountListNode* node = FindCounted(item);
    if (node == nullptr || Decrement(node->m_nRefCount) > 0)
        return RESULT_FAIL;
    // The base removes the node at the cursor, so this relies on Find having moved the cursor to
    // the item.
    CList::RemoveCurrent(true);
    return RESULT_OK;
}

uint32_t CRefCountList::AddRef(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount, Increment);
}

uint32_t CRefCountList::Release(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount, Decrement);
}

uint32_t CRefCountList::GetRefCount(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount, Read);
}

// The second counter does not hold a node in the list: both removals test the use count alone.
uint32_t CRefCountList::AddRef2(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount2, Increment);
}

uint32_t CRefCountList::Release2(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount2, Decrement);
}

uint32_t CRefCountList::GetRefCount2(void* item)
{
    return OnCounter(FindCounted(item), &CRefCountListNode::m_nRefCount2, Read);
}

uint8_t CRefCountList::GetFlag()
{
    CRefCountListNode* node = Current();
    return node != nullptr ? node->m_bFlag : 0;
}
