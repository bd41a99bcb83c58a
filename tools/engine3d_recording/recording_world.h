#pragma once
// A minimal world for engine tests: the render kit's world of 800 x 600 with 2,048-texel textures and
// identity projections, and a loaded recording engine.
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/render_kit/render_world.h"

#include <memory>

class CRecordingWorld
{
public:
    CRecordingWorld();
    ~CRecordingWorld();
    CRecordingWorld(const CRecordingWorld&) = delete;
    CRecordingWorld& operator=(const CRecordingWorld&) = delete;

    CWorldPrivate* Private() { return m_World.Private(); }
    C3DEngineRecording* Engine() { return m_pEngine.get(); }
    C3DMath* Math() { return m_World.Math(); }

private:
    CRenderWorld m_World;
    std::unique_ptr<C3DEngineRecording> m_pEngine;
};
