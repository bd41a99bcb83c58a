/*
 * Passes the world's projection, view and viewport to the Direct3D device and builds the gamma
 * ramp from the world's gamma settings. The device is looked up through the world's renderer block
 * on each call, so the camera holds no device pointer that could go stale. Without a device the
 * projection calls fail, while the gamma and viewport calls still report success.
 */
#include "render_d3d8/camera_dx81.h"

#include "core/world_private.h"
#include "render_d3d8/device_result.h"
#include "render_d3d8/engine_dx81_data.h"

#include <cmath>
#include <cstring>

namespace
{
// Both pointers must lead to 16 floats, because sizeof(D3DMATRIX), 64 bytes, is copied from each.
ResultCode SetMatrices(IDirect3DDevice8* device, const float* projection, const float* view)
{
    if (device == nullptr)
        return RESULT_FAIL;
    D3DMATRIX matrix;
    std::memcpy(&matrix, projection, sizeof(matrix));
    device->SetTransform(D3DTS_PROJECTION, &matrix);
    std::memcpy(&matrix, view, sizeof(matrix));
    return DeviceResult(device->SetTransform(D3DTS_VIEW, &matrix));
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

ResultCode C3DCameraDX81::Set3DProjection()
{
    return SetMatrices(DX81Device(m_pPrivate), m_pPrivate->m_mPerspective, m_pPrivate->m_mView);
}

ResultCode C3DCameraDX81::Set2DProjection()
{
    return SetMatrices(DX81Device(m_pPrivate), m_pPrivate->m_m2DProjection, kIdentity);
}

ResultCode C3DCameraDX81::SetGammaRamp()
{
    const ResultCode base = C3DCamera::SetGammaRamp();
    if (Failed(base))
        return base;
    // The values are stored unsigned but read as signed, so a correction of 0xFFFFFFF6 counts as
    // -10. The 64-bit sum cannot overflow.
    const CWorldPrivate* p = m_pPrivate;
    const uint32_t corrections[3] = {p->m_nGammaCorrectRed, p->m_nGammaCorrectGreen, p->m_nGammaCorrectBlue};
    for (int channel = 0; channel < 3; ++channel)
    {
        // Sums outside 1..255 are held to that range.
        int64_t gamma = static_cast<int64_t>(static_cast<int32_t>(p->m_nGammaInitial)) +
                        static_cast<int32_t>(corrections[channel]);
        gamma = gamma < 1 ? 1 : (gamma > 255 ? 255 : gamma);
        // The exponent is chosen so that an input of 0.5 comes out as gamma / 255. Gamma 128 gives
        // about 0.99, nearly a straight line; 64 gives about 1.99 and darkens the middle; 255
        // gives 0, which makes the whole channel 65535. The lower bound of 1 keeps the logarithm
        // finite.
        const double exponent = std::log(static_cast<double>(gamma) / 255.0) / std::log(0.5);
        for (int i = 0; i < 256; ++i)
        {
            const float x = static_cast<float>(i) / 255.0f;
            m_aGammaRamp[channel * 256 + i] = static_cast<uint16_t>(std::pow(x, exponent) * 65535.0);
        }
    }
    // Without a device the ramp is still computed and kept in m_aGammaRamp.
    if (IDirect3DDevice8* device = DX81Device(m_pPrivate))
    {
        D3DGAMMARAMP ramp;
        std::memcpy(ramp.red, m_aGammaRamp, sizeof ramp.red);
        std::memcpy(ramp.green, m_aGammaRamp + 256, sizeof ramp.green);
        std::memcpy(ramp.blue, m_aGammaRamp + 512, sizeof ramp.blue);
        device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    }
    return RESULT_OK;
}

ResultCode C3DCameraDX81::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    if (IDirect3DDevice8* device = DX81Device(m_pPrivate))
    {
        D3DVIEWPORT8 viewport = {x, y, width, height, m_pPrivate->m_fViewNear, m_pPrivate->m_fViewFar};
        device->SetViewport(&viewport);
    }
    return RESULT_OK;
}

ResultCode C3DCameraDX81::SetScissor(uint16_t, uint16_t, uint16_t, uint16_t)
{
    return RESULT_FAIL;
}
