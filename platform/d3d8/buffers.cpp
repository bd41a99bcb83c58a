#include "platform/d3d8/buffers.h"

#include "platform/d3d8/device.h"
#include "platform/d3d8/vertex_layout.h"

CVertexBuffer::CVertexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : CResource(device, pool), m_nUsage(usage), m_nFvf(fvf)
{
    // Aligned to the vertex size, a buffer's first vertex is a whole vertex
    // of the shared buffer.
    CVertexLayout layout;
    m_storage.Create(length, device->Arena(), DecodeVertexFormat(fvf, &layout) ? layout.m_nStride : 4);
}

CVertexBuffer::~CVertexBuffer()
{
    if (m_storage.OwnsBuffer())
        Device()->ForgetGlBuffer(m_storage.Name());
}

HRESULT CVertexBuffer::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DVertexBuffer8*>(this), riid,
                   {&IID_IDirect3DVertexBuffer8, &IID_IDirect3DResource8}, object);
}

HRESULT CVertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    return m_storage.Lock(offset, size, data, flags);
}

HRESULT CVertexBuffer::Unlock()
{
    return m_storage.Unlock();
}

HRESULT CVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = D3DVERTEXBUFFER_DESC{D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, m_nUsage,
                                 Pool(),         m_storage.Length(),    m_nFvf};
    return D3D_OK;
}

CIndexBuffer::CIndexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : CResource(device, pool), m_nUsage(usage), m_eFormat(format)
{
    m_storage.Create(length, device->Arena(), IndexSize());
}

CIndexBuffer::~CIndexBuffer()
{
    if (m_storage.OwnsBuffer())
        Device()->ForgetGlBuffer(m_storage.Name());
}

HRESULT CIndexBuffer::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DIndexBuffer8*>(this), riid,
                   {&IID_IDirect3DIndexBuffer8, &IID_IDirect3DResource8}, object);
}

HRESULT CIndexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    return m_storage.Lock(offset, size, data, flags);
}

HRESULT CIndexBuffer::Unlock()
{
    return m_storage.Unlock();
}

HRESULT CIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = D3DINDEXBUFFER_DESC{m_eFormat, D3DRTYPE_INDEXBUFFER, m_nUsage, Pool(), m_storage.Length()};
    return D3D_OK;
}
