#pragma once
// A working table of the model readers: plain entries that grow by a fixed step, zero-filled, with a
// failed growth answered instead of thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T, size_t STEP = 256> class CModelTable
{
    static_assert(std::is_trivially_copyable<T>::value, "table entries are plain data");

public:
    CModelTable() = default;
    ~CModelTable() { std::free(m_pItems); }
    CModelTable(const CModelTable&) = delete;
    CModelTable& operator=(const CModelTable&) = delete;

    // A new zero-filled entry at the end, or null when the table cannot grow.
    T* Append()
    {
        if (m_nCount == m_nCapacity && !Grow())
            return nullptr;
        return &m_pItems[m_nCount++];
    }
    bool Append(const T& item)
    {
        T* entry = Append();
        if (entry == nullptr)
            return false;
        *entry = item;
        return true;
    }

    size_t Count() const { return m_nCount; }
    T& operator[](size_t i) { return m_pItems[i]; }
    const T& operator[](size_t i) const { return m_pItems[i]; }
    T* Last() { return m_nCount != 0 ? &m_pItems[m_nCount - 1] : nullptr; }

private:
    bool Grow()
    {
        const size_t capacity = m_nCapacity + STEP;
        if (capacity > SIZE_MAX / sizeof(T))
            return false;
        void* grown = std::realloc(m_pItems, capacity * sizeof(T));
        if (grown == nullptr)
            return false;
        std::memset(static_cast<uint8_t*>(grown) + m_nCapacity * sizeof(T), 0, STEP * sizeof(T));
        m_pItems = static_cast<T*>(grown);
        m_nCapacity = capacity;
        return true;
    }

    T* m_pItems = nullptr;
    size_t m_nCount = 0;
    size_t m_nCapacity = 0;
};
