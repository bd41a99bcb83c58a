#pragma once
// Doubly linked list of untyped item pointers with one built-in cursor.
// The list never owns its items: removing frees the node only.
#include "core/result.h"

#include <cstddef>

struct CListNode
{
    void* m_pItem;
    CListNode* m_pNext;
    CListNode* m_pPrev;
};

class CList
{
public:
    CList();
    // Frees no node: owners empty the list before it goes away.
    virtual ~CList();

    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    // The new node becomes the cursor. RESULT_FAIL when no node can be allocated.
    virtual ResultCode AddHead(void* item);
    virtual void* GetFirst();
    virtual void* GetNext();
    // Unlinks and frees the cursor node; the cursor moves to the next node, whose item is returned.
    virtual void* RemoveCurrent(bool force);
    virtual ResultCode AddTail(void* item);
    virtual void* GetLast();
    virtual void* GetPrev();
    // As RemoveCurrent, the cursor moving to the previous node.
    virtual void* RemoveCurrentBack(bool force);
    // Removes the node of the item (null: the cursor's node). RESULT_FAIL when absent.
    virtual ResultCode Remove(void* item);
    // The node of the item (null: the cursor's node), walking from the head; the cursor ends on it.
    virtual CListNode* Find(void* item);
    // Size of one node; a derived list answers the size of its larger node.
    virtual size_t NodeSize() const;

protected:
    // Unlinks and frees the node, leaving the cursor on the given node.
    void Unlink(CListNode* node, CListNode* cursorAfter);

    CListNode* m_pHead;
    CListNode* m_pTail;
    CListNode* m_pCurrent;

private:
    // A zero-filled node of NodeSize bytes holding the item, or null.
    CListNode* AllocateNode(void* item) const;
    static void FreeNode(CListNode* node);
};
