#pragma once
// Reference counting of the objects a device hands out (buffers, listeners):
// each holds a reference on the device from its construction and gives it back
// after deleting itself, when its own count reaches zero.
#include "platform/dsound/sound_device.h"

template <typename Self, typename... Interfaces> class TDeviceObject : public Interfaces...
{
public:
    ULONG AddRef() override { return ++m_nRefs; }

    ULONG Release() override
    {
        const ULONG refs = --m_nRefs;
        if (refs == 0)
        {
            CDirectSound8* device = m_pDevice;
            delete static_cast<Self*>(this);
            device->Release();
        }
        return refs;
    }

protected:
    explicit TDeviceObject(CDirectSound8* device) : m_pDevice(device) { m_pDevice->AddRef(); }
    ~TDeviceObject() = default;

    CDirectSound8* const m_pDevice;

private:
    ULONG m_nRefs = 1;
};
