/*
 * Keeps a doubly linked list whose insertions, walks, searches and removals all move one shared
 * cursor, m_pCurrent. The Get calls set or step that cursor and return its item, and the remove
 * calls unlink the node under it. Walking and removing can therefore be mixed, but a nested walk
 * or a Find in the middle of a loop moves the outer loop's place. Head and tail are both null
 * exactly when the list is empty.
 */
#include "core/list.h"

#include <cstring>
#include <new>

CList::CList() : m_pHead(nullptr), m_pTail(nullptr), m_pCurrent(nullptr) {}

CList::~CList() = default;

CListNode* CList::AllocateNode(void* item) const
{
    // A derived list may answer too small a size; the floor keeps room for the three base fields.
    size_t size = NodeSize();
    if (size < sizeof(CListNode))
        size = sizeof(CListNode);
    // Node types are plain structs: the zero-filled block serves as a node of the derived list's type.
    void* memory = ::operator new(size, std::nothrow);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, size);
    auto* node = static_cast<CListNode*>(memory);
    node->m_pItem = item;
    return node;
}

void CList::FreeNode(CListNode* node)
{
    ::operator delete(node);
}

ResultCode CList::AddHead(void* item)
{
    CListNode* node = AllocateNode(item);
    if (node == nullptr)
        return RESULT_FAIL;
    // m_pPrev is already null from the zero fill, so only the forward link is set here.
    node->m_pNext = m_pHead;
    if (m_pHead != nullptr)
        m_pHead->m_pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    m_pCurrent = node;
    return RESULT_OK;
}

ResultCode CList::AddTail(void* item)
{
    CListNode* node = AllocateNode(item);
    if (node == nullptr)
        return RESULT_FAIL;
    node->m_pPrev = m_pTail;
    if (m_pTail != nullptr)
        m_pTail->m_pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    m_pCurrent = node;
    return RESULT_OK;
}

void* CList::GetFirst()
{
    m_pCurrent = m_pHead;
    return m_pCurrent != nullptr ? m_pCurrent->m_pItem : nullptr;
}

void* CList::GetLast()
{
    m_pCurrent = m_pTail;
    return m_pCurrent != nullptr ? m_pCurrent->m_pItem : nullptr;
}

void* CList::GetNext()
{
    if (m_pCurrent == nullptr)
        return nullptr;
    m_pCurrent = m_pCurrent->m_pNext;
    return m_pCurrent != nullptr ? m_pCurrent->m_pItem : nullptr;
}

void* CList::GetPrev()
{
    if (m_pCurrent == nullptr)
        return nullptr;
    m_pCurrent = m_pCurrent->m_pPrev;
    return m_pCurrent != nullptr ? m_pCurrent->m_pItem : nullptr;
}

void CList::Unlink(CListNode* node, CListNode* cursorAfter)
{
    if (node->m_pPrev != nullptr)
        node->m_pPrev->m_pNext = node->m_pNext;
    else
        m_pHead = node->m_pNext;
    if (node->m_pNext != nullptr)
        node->m_pNext->m_pPrev = node->m_pPrev;
    else
        m_pTail = node->m_pPrev;
    m_pCurrent = cursorAfter;
    FreeNode(node);
}

void* CList::RemoveCurrent(bool /*force*/)
{
    CListNode* node = m_pCurrent;
    if (node == nullptr)
        return nullptr;
    // Read before Unlink, which frees the node. In A, B, C with the cursor on B, the cursor lands
    // on C and C's item is returned; a forward loop that also calls GetNext after this would skip
    // C.
    CListNode* next = node->m_pNext;
    Unlink(node, next);
    return next != nullptr ? next->m_pItem : nullptr;
}

void* CList::RemoveCurrentBack(bool /*force*/)
{
    CListNode* node = m_pCurrent;
    if (node == nullptr)
        return nullptr;
    CListNode* prev = node->m_pPrev;
    Unlink(node, prev);
    return prev != nullptr ? prev->m_pItem : nullptr;
}

CListNode* CList::Find(void* item)
{
    if (item == nullptr)
        return m_pCurrent;
    for (m_pCurrent = m_pHead; m_pCurrent != nullptr; m_pCurrent = m_pCurrent->m_pNext)
    {
        if (m_pCurrent->m_pItem == item)
            return m_pCurrent;
    }
    return nullptr;
}

ResultCode CList::Remove(void* item)
{
    if (Find(item) == nullptr)
        return RESULT_FAIL;
    // Find has left the cursor on the node; the qualified call bypasses a derived override of
    // RemoveCurrent.
    CList::RemoveCurrent(false);
    return RESULT_OK;
}

size_t CList::NodeSize() const
{
    return sizeof(CListNode);
}
