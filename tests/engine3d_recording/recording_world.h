#pragma once
// A minimal world for engine tests: a zero-filled private block with the math object, an 800 x 600
// virtual and real size at scale 1, the camera settings' defaults, and a loaded recording engine.
#include "core/math3d.h"
#include "core/world_private.h"
#include "tests/engine3d_recording/engine_recording.h"

#include <memory>

class CRecordingWorld
{
public:
    CRecordingWorld();
    ~CRecordingWorld();
    CRecordingWorld(const CRecordingWorld&) = delete;
    CRecordingWorld& operator=(const CRecordingWorld&) = delete;

    CWorldPrivate* Private() { return m_pPrivate.get(); }
    C3DEngineRecording* Engine() { return m_pEngine.get(); }
    C3DMath* Math() { return &m_Math; }

private:
    C3DMath m_Math;
    std::unique_ptr<CWorldPrivate> m_pPrivate;
    std::unique_ptr<C3DEngineRecording> m_pEngine;
};
