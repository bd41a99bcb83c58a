#pragma once
// What every resource shares: its references, the device it holds, its pool,
// and the bindings through which the device keeps it while it is set.
#include "platform/d3d8/d3d8.h"

class CDirect3DDevice8;

class CResource
{
public:
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    // A bound resource whose references were all given back can be taken
    // again (GetTexture, say): it holds its device again.
    ULONG AddRefResource();
    // The last reference gives the device back; the object goes when no
    // binding keeps it either.
    ULONG ReleaseResource();
    void Bind() { ++m_nBindings; }
    void Unbind();

    CDirect3DDevice8* Device() const { return m_pDevice; }
    D3DPOOL Pool() const { return m_ePool; }
    HRESULT GetDeviceOf(IDirect3DDevice8** device);

protected:
    CResource(CDirect3DDevice8* device, D3DPOOL pool);
    virtual ~CResource() = default;

private:
    CDirect3DDevice8* m_pDevice;
    D3DPOOL m_ePool;
    ULONG m_nRef = 1;
    ULONG m_nBindings = 0;
};

// Keeps a resource bound while held; for state slots and state blocks.
template <class T> void Rebind(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value != nullptr)
        value->Bind();
    T* old = slot;
    slot = value;
    if (old != nullptr)
        old->Unbind();
}
