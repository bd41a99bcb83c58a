#pragma once
// What the particle sprites and the nine-part frame share: quad k of an object is subset k, a strip of
// two triangles over vertices 4k to 4k + 3 with indices 0 to 3, culled counter-clockwise.
#include "engine3d/object.h"

#include <gtest/gtest.h>

inline void ExpectQuadBatch(C3DObject* object, uint32_t k)
{
    SCOPED_TRACE("quad " + std::to_string(k));
    uint32_t firstVertex, vertexCount, firstIndex, indexCount, primitives, type, cull, id;
    ASSERT_EQ(object->GetBatch(k, &firstVertex, &vertexCount, &firstIndex, &indexCount, &primitives, &type,
                               &cull, &id),
              RESULT_OK);
    EXPECT_EQ(firstVertex, 4 * k);
    EXPECT_EQ(vertexCount, 4u);
    EXPECT_EQ(firstIndex, 4 * k);
    EXPECT_EQ(indexCount, 4u);
    EXPECT_EQ(primitives, 2u);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(cull, 1u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(object->GetIndex(4 * k + i), i);
}
