#pragma once
// Vertex and index buffers of every pool and usage: readable memory with an
// OpenGL copy for drawing.
#include "platform/d3d8/buffer_storage.h"
#include "platform/d3d8/resource.h"

class CVertexBuffer final : public IDirect3DVertexBuffer8, public CResource
{
public:
    CVertexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~CVertexBuffer() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return AddRefResource(); }
    ULONG Release() override { return ReleaseResource(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceOf(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    CBufferStorage& Storage() { return m_storage; }

private:
    CBufferStorage m_storage;
    DWORD m_nUsage;
    DWORD m_nFvf;
};

class CIndexBuffer final : public IDirect3DIndexBuffer8, public CResource
{
public:
    CIndexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~CIndexBuffer() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return AddRefResource(); }
    ULONG Release() override { return ReleaseResource(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceOf(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    CBufferStorage& Storage() { return m_storage; }
    D3DFORMAT Format() const { return m_eFormat; }
    UINT IndexSize() const { return m_eFormat == D3DFMT_INDEX32 ? 4 : 2; }

private:
    CBufferStorage m_storage;
    DWORD m_nUsage;
    D3DFORMAT m_eFormat;
};
