/*
 * Puts the Direct3D 8 buffer interfaces on top of CBufferStorage: the constructors choose the
 * alignment, and locking and reference counting come from TBuffer. TBuffer's destructor calls
 * ForgetOwnBuffer while the storage still exists, since the storage deletes its GL buffer only
 * afterwards.
 */
#include "platform/d3d8/buffers.h"

#include "platform/d3d8/device.h"
#include "platform/d3d8/vertex_layout.h"

void ForgetOwnBuffer(CDirect3DDevice8* device, const CBufferStorage& storage)
{
    // An arena buffer also serves other storages, so its name stays valid when this one goes.
    if (storage.OwnsBuffer())
        device->ForgetGlBuffer(storage.Name());
}

CVertexBuffer::CVertexBuffer(CDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : TBuffer(device, usage, pool), m_nFvf(fvf)
{
    // Aligned to the vertex size, a buffer's first vertex is a whole vertex
    // of the shared buffer.
    CVertexLayout layout;
    // With a stride of 24, a range at offset 120 begins at vertex 5. A format that cannot be
    // decoded falls back to 4 bytes.
    m_storage.Create(length, device->Arena(), DecodeVertexFormat(fvf, &layout) ? layout.m_nStride : 4);
}

HRESULT CVertexBuffer::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DVertexBuffer8*>(this), riid,
                   {&IID_IDirect3DVertexBuffer8, &IID_IDirect3DResource8}, object);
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
    : TBuffer(device, usage, pool), m_eFormat(format)
{
    // IndexSize reads the format, which the initialiser list has already set.
    m_storage.Create(length, device->Arena(), IndexSize());
}

HRESULT CIndexBuffer::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DIndexBuffer8*>(this), riid,
                   {&IID_IDirect3DIndexBuffer8, &IID_IDirect3DResource8}, object);
}

// The size reported is the length asked for, not that of the shared GL buffer.
HRESULT CIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = D3DINDEXBUFFER_DESC{m_eFormat, D3DRTYPE_INDEXBUFFER, m_nUsage, Pool(), m_storage.Length()};
    return D3D_OK;
}
