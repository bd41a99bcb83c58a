/*
 * A zero-filled byte block behind a reference count, made by D3DXCreateBuffer and freed by its
 * last Release.
 */
#include "platform/d3d8/d3dx8.h"

#include <new>
#include <vector>

namespace
{
class CBuffer final : public ID3DXBuffer
{
public:
    explicit CBuffer(DWORD size) : m_abData(size, 0) {}
    virtual ~CBuffer() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryAs(static_cast<ID3DXBuffer*>(this), riid, {&IID_ID3DXBuffer}, object);
    }
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override
    {
        return ReleaseReference(m_nRef, [this] { delete this; });
    }
    // The vector keeps its size from construction on, so the pointer stays valid until the last
    // Release.
    void* GetBufferPointer() override { return m_abData.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_abData.size()); }

private:
    // Starts at one: the creator already holds a reference and must release it.
    ULONG m_nRef = 1;
    std::vector<BYTE> m_abData;
};
} // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer)
{
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) CBuffer(size);
    return *buffer != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
