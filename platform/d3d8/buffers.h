#pragma once
// Vertex and index buffers of every pool and usage: readable memory with an
// OpenGL copy for drawing.
#include "platform/d3d8/buffer_storage.h"
#include "platform/d3d8/resource.h"

// Gives the device back the storage's OpenGL buffer when the storage has one of its own.
void ForgetOwnBuffer(CDirect3DDevice8* device, const CBufferStorage& storage);

// What a vertex and an index buffer share: the resource's references and the
// storage that locks hand out.
template <class Interface> class TBuffer : public Interface, public CResource
{
public:
    ULONG AddRef() override { return AddRefResource(); }
    ULONG Release() override { return ReleaseResource(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceOf(device); }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override
    {
        return m_storage.Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return m_storage.Unlock(); }

    CBufferStorage& Storage() { return m_storage; }

protected:
    TBuffer(CDirect3DDevice8* device, DWORD usage, D3DPOOL pool) : CResource(device, pool), m_nUsage(usage) {}
    ~TBuffer() override { ForgetOwnBuffer(Device(), m_storage); }

    CBufferStorage m_storage;
    DWORD m_nUsage;
};

class CVertexBuffer final : public TBuffer<IDirect3DVertexBuffer8>
{
public:
    CVertexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

private:
    DWORD m_nFvf;
};

class CIndexBuffer final : public TBuffer<IDirect3DIndexBuffer8>
{
public:
    CIndexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    D3DFORMAT Format() const { return m_eFormat; }
    UINT IndexSize() const { return m_eFormat == D3DFMT_INDEX32 ? 4 : 2; }

private:
    D3DFORMAT m_eFormat;
};
