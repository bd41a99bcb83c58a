// The views of the title and menu states for every state, until the level camera is built: the
// background's uniform scale.
#include "core/math3d.h"
#include "game/hidden_objects_world.h"

#include <initializer_list>

void CHiddenObjectsWorld::ClampCamera(float*, float*, float, uint8_t, float*, uint8_t) {}

void CHiddenObjectsWorld::ApplyCamera()
{
    HiddenObjectsGameData* data = GameData();
    const float scale = GetBackgroundScale();
    C3DMath math;
    for (float* m : {data->m_mCamera, data->m_mFitClock, data->m_mFitView})
    {
        math.MatrixIdentity(m);
        math.MatrixScaleUniform(m, scale);
    }
}

void CHiddenObjectsWorld::UpdateCamera()
{
    ApplyCamera();
}
