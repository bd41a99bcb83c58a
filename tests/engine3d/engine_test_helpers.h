#pragma once
// Fixtures shared by the engine tests.
#include "engine3d/object.h"
#include "tests/support/log_capture.h"
#include "tools/engine3d_recording/recording_world.h"

#include <cstdint>
#include <string>
#include <vector>

// A headerless ".raw" image: 256 x 256 pixels of R, G, B.
inline std::vector<uint8_t> RawImage(uint8_t value = 0x40)
{
    return std::vector<uint8_t>(256 * 256 * 3, value);
}

// An object of the format with quads subsets: 4 vertices and 4 indices (0 to 3) per quad, one strip batch of
// two triangles with cull mode 1 per quad; quad k spans x from k to k + 1.
inline C3DObject* MakeQuads(C3DEngine* engine, uint32_t quads, uint32_t format = 0x28010,
                            uint32_t renderFlags = 0x20C29)
{
    C3DObject* object = engine->CreateObject(format, renderFlags);
    if (object == nullptr || Failed(object->Create(quads, 4 * quads, 4 * quads)))
        return object;
    object->Lock();
    for (uint32_t k = 0; k < quads; ++k)
    {
        const float x = static_cast<float>(k);
        object->SetVertex(4 * k + 0, x, 0, 0, 0xFFFFFFFF, 0, 1, 0, 0, -1, 0);
        object->SetVertex(4 * k + 1, x, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, -1, 0);
        object->SetVertex(4 * k + 2, x + 1, 0, 0, 0xFFFFFFFF, 1, 1, 0, 0, -1, 0);
        object->SetVertex(4 * k + 3, x + 1, 1, 0, 0xFFFFFFFF, 1, 0, 0, 0, -1, 0);
        object->SetIndexRange(4 * k, 4);
        object->SetBatch(k, 4 * k, 4, 4 * k, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
    }
    object->Unlock(1);
    return object;
}
