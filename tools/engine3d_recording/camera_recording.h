/*
 * Declares a camera whose overrides replace device work with log entries, leaving other behaviour
 * to C3DCamera.
 */
#pragma once
// Recording camera: the device operations go to the log.
#include "engine3d/camera.h"

class C3DRecordLog;

class C3DCameraRecording : public C3DCamera
{
public:
    C3DCameraRecording(CWorldPrivate* privateBlock, C3DRecordLog* log);

    ResultCode Set3DProjection() override;
    ResultCode Set2DProjection() override;
    ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    ResultCode DisableScissor() override;
    ResultCode SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;

private:
    // Not owned and used without a null check: the log must outlive the camera.
    C3DRecordLog* m_pLog;
};
