#pragma once
// A world's private block for programs that drive a renderer without the game (demos, benchmarks,
// pixel tests): zero-filled, with the math object, the given virtual and real size at scale 1, 32-bit
// colour, the camera settings' defaults, the lighting, alpha and depth switches on and both lights off.
#include "core/math3d.h"
#include "core/world_private.h"

#include <memory>

class CRenderWorld
{
public:
    CRenderWorld(int width, int height);
    CRenderWorld(const CRenderWorld&) = delete;
    CRenderWorld& operator=(const CRenderWorld&) = delete;

    CWorldPrivate* Private() { return m_pPrivate.get(); }
    C3DMath* Math() { return &m_Math; }

private:
    C3DMath m_Math;
    std::unique_ptr<CWorldPrivate> m_pPrivate;
};
