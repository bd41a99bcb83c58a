/*
 * Turns the camera's device calls into log events, so the order and arguments of projection,
 * viewport and scissor changes can be read back later. Each call appends one event and reports
 * success; no device is touched.
 */
#include "tools/engine3d_recording/camera_recording.h"

#include "tools/engine3d_recording/recording_log.h"

C3DCameraRecording::C3DCameraRecording(CWorldPrivate* privateBlock, C3DRecordLog* log)
    : C3DCamera(privateBlock), m_pLog(log)
{
}

ResultCode C3DCameraRecording::Set3DProjection()
{
    m_pLog->Add(C3DRecordKind::Set3DProjection);
    return RESULT_OK;
}

ResultCode C3DCameraRecording::Set2DProjection()
{
    m_pLog->Add(C3DRecordKind::Set2DProjection);
    return RESULT_OK;
}

namespace
{
// Viewport and scissor rectangles share m_anViewport in the order x, y, width, height; only the
// event's kind tells them apart.
void AddRectangle(C3DRecordLog* log, C3DRecordKind kind, uint16_t x, uint16_t y, uint16_t width,
                  uint16_t height)
{
    C3DRecordEvent& event = log->Add(kind);
    event.m_anViewport[0] = x;
    event.m_anViewport[1] = y;
    event.m_anViewport[2] = width;
    event.m_anViewport[3] = height;
}
} // namespace

// The rectangle is logged as given, with no clipping or range check.
ResultCode C3DCameraRecording::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    AddRectangle(m_pLog, C3DRecordKind::SetViewport, x, y, width, height);
    return RESULT_OK;
}

ResultCode C3DCameraRecording::DisableScissor()
{
    m_pLog->Add(C3DRecordKind::DisableScissor);
    return RESULT_OK;
}

ResultCode C3DCameraRecording::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    AddRectangle(m_pLog, C3DRecordKind::SetScissor, x, y, width, height);
    return RESULT_OK;
}
