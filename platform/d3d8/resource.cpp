/*
 * Counts references and bindings separately: a resource is deleted once both are zero, and it
 * holds its device only while references remain.
 */
#include "platform/d3d8/resource.h"

#include "platform/d3d8/device.h"

CResource::CResource(CDirect3DDevice8* device, D3DPOOL pool) : m_pDevice(device), m_ePool(pool)
{
    m_pDevice->AddRef();
    m_pDevice->CountResource(pool, +1);
}

ULONG CResource::AddRefResource()
{
    if (m_nRef == 0)
    {
        m_pDevice->AddRef();
        m_pDevice->CountResource(m_ePool, +1);
    }
    return ++m_nRef;
}

ULONG CResource::ReleaseResource()
{
    if (m_nRef == 0)
        return 0;
    if (--m_nRef > 0)
        return m_nRef;
    // Deletion ends the member's life, so a local keeps the device, which is released last because
    // deletion still needs it.
    CDirect3DDevice8* device = m_pDevice;
    device->CountResource(m_ePool, -1);
    if (m_nBindings == 0)
    {
        device->MakeCurrent();
        delete this;
    }
    device->Release();
    return 0;
}

void CResource::Unbind()
{
    // A resource still referenced outlives its last binding.
    if (m_nBindings > 0 && --m_nBindings == 0 && m_nRef == 0)
    {
        m_pDevice->MakeCurrent();
        delete this;
    }
}

HRESULT CResource::GetDeviceOf(IDirect3DDevice8** device)
{
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return D3D_OK;
}
