#pragma once
// Recording shader and stencil shadow: the bases, counted while alive; shadows log their renders.
#include "engine3d/shader.h"
#include "engine3d/stencil_shadow.h"
#include "tools/engine3d_recording/recording_counters.h"

class C3DRecordLog;

class C3DShaderRecording : public C3DShader
{
public:
    C3DShaderRecording(CWorldPrivate* privateBlock, int* liveCounter)
        : C3DShader(privateBlock), m_Live(liveCounter)
    {
    }

private:
    C3DLiveCount m_Live;
};

class C3DStencilShadowRecording : public C3DStencilShadow
{
public:
    C3DStencilShadowRecording(CWorldPrivate* privateBlock, C3DRecordLog* log, int* liveCounter);

    ResultCode Render(uint32_t caster) override;

private:
    C3DRecordLog* m_pLog;
    C3DLiveCount m_Live;
};
