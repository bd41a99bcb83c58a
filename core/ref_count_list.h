#pragma once
// A list of shared items: each node carries a flag byte, a use count and a
// second counter. A removal lowers the use count and takes the node out only
// when no user is left or when it is forced.
#include "core/list.h"

#include <cstdint>

struct CRefCountListNode : CListNode
{
    uint8_t m_bFlag;
    uint32_t m_nRefCount;
    uint32_t m_nRefCount2;
};

class CRefCountList : public CList
{
public:
    CRefCountList() = default;
    ~CRefCountList() override;

    // Unless forced, a node still in use after its count is lowered stays and the cursor moves on.
    void* RemoveCurrent(bool force) override;
    // 0 when the node went away, RESULT_FAIL when it is still in use or the item is absent.
    ResultCode Remove(void* item) override;
    size_t NodeSize() const override;

    using CList::AddHead;
    using CList::AddTail;
    // As in CList, then the flag stored, use count 1 and second counter 0.
    virtual ResultCode AddHead(void* item, uint8_t flag);
    virtual ResultCode AddTail(void* item, uint8_t flag);

    // The counted operations find the item (null: the cursor's node) from the head.
    // An item that is not listed answers 0 and changes nothing.
    virtual uint32_t AddRef(void* item);
    virtual uint32_t Release(void* item);
    virtual uint32_t GetRefCount(void* item);
    virtual uint32_t AddRef2(void* item);
    virtual uint32_t Release2(void* item);
    virtual uint32_t GetRefCount2(void* item);
    // Flag byte of the cursor's node (0 without a cursor).
    virtual uint8_t GetFlag();

private:
    CRefCountListNode* FindCounted(void* item);
    CRefCountListNode* Current() const;
    ResultCode InitCurrent(ResultCode added, uint8_t flag);
};
