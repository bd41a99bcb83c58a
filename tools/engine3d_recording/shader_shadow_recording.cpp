/*
 * Logs shadow renders without drawing anything.
 */
#include "tools/engine3d_recording/shader_shadow_recording.h"

#include "tools/engine3d_recording/recording_log.h"

C3DStencilShadowRecording::C3DStencilShadowRecording(CWorldPrivate* privateBlock, C3DRecordLog* log,
                                                     int* liveCounter)
    : C3DStencilShadow(privateBlock), m_pLog(log), m_Live(liveCounter)
{
}

ResultCode C3DStencilShadowRecording::Render(uint32_t caster)
{
    // Add returns the stored event itself, so the caster number lands in the log, not in a copy.
    m_pLog->Add(C3DRecordKind::ShadowRender).m_nValue = caster;
    return RESULT_OK;
}
