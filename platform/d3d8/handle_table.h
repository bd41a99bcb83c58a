#pragma once
// DWORD handles of objects kept in a table: the slot index with a use count
// of the slot, so that a handle of a deleted object is refused even after
// its slot holds another one. Handle 0 is never given.
#include "platform/win32/win32_types.h"

#include <memory>
#include <vector>

template <class T> class CHandleTable
{
public:
    DWORD Add(std::unique_ptr<T> object)
    {
        size_t index;
        if (!m_listFree.empty())
        {
            index = m_listFree.back();
            m_listFree.pop_back();
        }
        else
        {
            if (m_listSlots.size() >= kIndexMask)
                return 0;
            index = m_listSlots.size();
            m_listSlots.push_back(CSlot{});
        }
        CSlot& slot = m_listSlots[index];
        slot.m_pObject = std::move(object);
        return (slot.m_nGeneration << kIndexBits) | static_cast<DWORD>(index + 1);
    }

    T* Find(DWORD handle) const
    {
        const DWORD index = (handle & kIndexMask);
        if (index == 0 || index > m_listSlots.size())
            return nullptr;
        const CSlot& slot = m_listSlots[index - 1];
        if (slot.m_pObject == nullptr || slot.m_nGeneration != (handle >> kIndexBits))
            return nullptr;
        return slot.m_pObject.get();
    }

    // The object of the handle, taken out of the table; null when unknown.
    std::unique_ptr<T> Remove(DWORD handle)
    {
        if (Find(handle) == nullptr)
            return nullptr;
        const DWORD index = (handle & kIndexMask) - 1;
        CSlot& slot = m_listSlots[index];
        std::unique_ptr<T> object = std::move(slot.m_pObject);
        slot.m_nGeneration = slot.m_nGeneration % kGenerationMax + 1;
        m_listFree.push_back(index);
        return object;
    }

    void Clear()
    {
        for (size_t i = 0; i < m_listSlots.size(); ++i)
            if (m_listSlots[i].m_pObject != nullptr)
                Remove((m_listSlots[i].m_nGeneration << kIndexBits) | static_cast<DWORD>(i + 1));
    }

private:
    static constexpr DWORD kIndexBits = 20;
    static constexpr DWORD kIndexMask = (1u << kIndexBits) - 1;
    static constexpr DWORD kGenerationMax = (1u << (32 - kIndexBits)) - 1;

    struct CSlot
    {
        std::unique_ptr<T> m_pObject;
        DWORD m_nGeneration = 1;
    };
    std::vector<CSlot> m_listSlots;
    std::vector<size_t> m_listFree;
};
