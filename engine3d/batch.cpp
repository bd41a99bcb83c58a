/*
 * Converts index counts to primitive counts; incomplete trailing primitives are dropped, so 7 list
 * indices make 2 triangles.
 */
#include "engine3d/batch.h"

uint32_t PrimitiveCountForIndices(uint32_t primitiveType, uint32_t indexCount)
{
    switch (primitiveType)
    {
    case PRIMITIVE_TRIANGLE_STRIP:
    case PRIMITIVE_TRIANGLE_FAN:
        // Without the test, 1 - 2 would wrap to 0xFFFFFFFF.
        return indexCount < 3 ? 0 : indexCount - 2;
    case PRIMITIVE_TRIANGLE_LIST:
        return indexCount / 3;
    case PRIMITIVE_LINE_LIST:
        return indexCount / 2;
    case PRIMITIVE_LINE_STRIP:
        return indexCount < 2 ? 0 : indexCount - 1;
    case PRIMITIVE_POINT_LIST:
        return indexCount;
    default:
        return 0;
    }
}
