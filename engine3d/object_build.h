#pragma once
// Steps shared by the operations that rebuild a whole mesh: checked counts, the render-flag cull modes, the
// start and end of a rebuild and the shapes' triangle index writer.
#include "core/result.h"
#include "engine3d/vector.h"

#include <cstdint>

class C3DObject;

constexpr double SHAPE_PI = 3.14159265358979323846;
constexpr double SHAPE_TWO_PI = 2.0 * SHAPE_PI;

// The cull mode of a generated or merged batch: 0 for render flag 0x40, else 2 for 0x100, else 1 for
// 0x80, else `otherwise`.
uint32_t RenderFlagCullMode(uint32_t renderFlags, uint32_t otherwise);
// The loader's order: 0 for 0x40, else 1 for 0x80, else 2 for 0x100, else the record's own.
uint32_t LoadedCullMode(uint32_t renderFlags, uint32_t own);

// a x b, or the largest value when that does not fit 64 bits (which no count fits).
uint64_t CountProduct(uint64_t a, uint64_t b);

// Clears the pending normal requests when asked, then Create and Lock. RESULT_FAIL, with nothing changed,
// when a count does not fit 32 bits; RESULT_FAIL when Create fails.
ResultCode BeginMesh(C3DObject* object, uint32_t subsetCount, uint64_t vertexCount, uint64_t indexCount,
                     bool clearNormalRequests);

// The end of a generated shape: one batch over the whole mesh with the render flags' cull mode (else
// none), then Unlock (1). Always 0.
ResultCode EndShape(C3DObject* object, uint32_t vertexCount, uint32_t indexCount, uint32_t primitiveCount,
                    uint32_t primitiveType);

// Sets the indices of one triangle after another, from position 0.
class CTriangleIndices
{
public:
    explicit CTriangleIndices(C3DObject* object) : m_pObject(object), m_nPosition(0) {}
    void operator()(uint32_t a, uint32_t b, uint32_t c);

private:
    C3DObject* m_pObject;
    uint32_t m_nPosition;
};

// The facing of a flat shape's axis (0, 1 or 2).
C3DVector3 AxisNormal(uint32_t axis);
