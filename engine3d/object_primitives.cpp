// Procedural shapes: the dispatch by kind, spheres, discs and cones, grid planes and boxes. Every
// triangle is wound so that (P1 - P0) x (P2 - P0) points out of the shape (or along its facing), which
// cull mode 1 keeps.
#include "engine3d/object_build.h"
#include "engine3d/object_private.h"
#include "engine3d/primitives.h"

#include <algorithm>
#include <cmath>

// Builds meshes for procedural shapes from a parameter struct chosen by a kind number. The
// dispatcher refuses a null pointer once for all builders, then casts it to the struct belonging
// to the kind, so the caller must pair the two correctly. The builders here check or clamp their
// counts, reserve room with BeginMesh, write vertices and indices into the object and finish with
// EndShape, except that the box sets its six batches itself. The reserved counts must match what
// the loops write, so changing a loop means changing its count formula too.
ResultCode C3DObjectPrivate::CreatePrimitive(uint32_t kind, void* parameters)
{
    if (parameters == nullptr)
        return RESULT_FAIL;
    switch (kind)
    {
    // Both sphere kinds share one struct. It is passed non-const because the clamped segment count
    // is written back to the caller.
    case PRIMITIVE_KIND_SPHERE:
        return CreateSphere(static_cast<C3DPrimitiveSphere*>(parameters));
    case PRIMITIVE_KIND_HALF_SPHERE:
        return CreateHalfSphere(static_cast<C3DPrimitiveSphere*>(parameters));
    case PRIMITIVE_KIND_DISC:
        return CreateDisc(static_cast<C3DPrimitiveDisc*>(parameters));
    case PRIMITIVE_KIND_PLANE:
        return CreatePlane(static_cast<const C3DPrimitivePlane*>(parameters));
    case PRIMITIVE_KIND_BOX:
        return CreateBox(static_cast<const C3DPrimitiveBox*>(parameters));
    case PRIMITIVE_KIND_AXES:
        return CreateAxes(static_cast<const C3DPrimitiveAxes*>(parameters));
    case PRIMITIVE_KIND_PYRAMID:
        return CreatePyramid(static_cast<const C3DPrimitivePyramid*>(parameters));
    case PRIMITIVE_KIND_TERRAIN:
        return CreateTerrain(static_cast<const C3DPrimitiveTerrain*>(parameters));
    case PRIMITIVE_KIND_TUBE:
        return CreateTube(static_cast<C3DPrimitiveTube*>(parameters));
    case PRIMITIVE_KIND_DISH:
        return CreateDish(static_cast<const C3DPrimitiveDish*>(parameters));
    default:
        return RESULT_FAIL;
    }
}

ResultCode C3DObjectPrivate::CreateSphere(C3DPrimitiveSphere* parameters)
{
    return CreateUVSphere(parameters, false);
}

// Uses the same vertex and index counts as the full sphere; only the angle step and the mirror
// sign differ.
ResultCode C3DObjectPrivate::CreateHalfSphere(C3DPrimitiveSphere* parameters)
{
    return CreateUVSphere(parameters, true);
}

// Poles of n copies (one per texture column) and n - 1 rings of n + 1 vertices whose last meets the first
// at u = 1. The half sphere spans each ring over half a turn, mirrored to z >= 0.
ResultCode C3DObjectPrivate::CreateUVSphere(C3DPrimitiveSphere* parameters, bool half)
{
    // Fewer than 3 segments enclose no volume. At the upper limit of 255 the formula below gives
    // 65534 vertices.
    parameters->m_nSegments = std::clamp<uint32_t>(parameters->m_nSegments, 3, 255);
    const uint32_t n = parameters->m_nSegments;
    // North pole copies, rings, south pole copies, in that order. For n = 3 this is 3 + 2 * 4 + 3
    // = 14 vertices.
    const uint32_t vertexCount = n + (n - 1) * (n + 1) + n;
    // Each pole has n triangles and each of the n - 2 bands between rings has 2n, together 2n(n -
    // 1). For n = 3 that makes 12 triangles and 36 indices.
    const uint32_t indexCount = 6 * n * (n - 1);
    if (Failed(BeginMesh(this, 1, vertexCount, indexCount, true)))
        return RESULT_FAIL;

    const double radius = parameters->m_fRadius;
    const uint32_t diffuse = parameters->m_nDiffuse;
    const uint32_t specular = parameters->m_nSpecular;
    const float r = parameters->m_fRadius;
    uint32_t vertex = 0;
    for (uint32_t i = 0; i < n; ++i)
        SetVertex(vertex++, 0.0f, r, 0.0f, diffuse, static_cast<float>(static_cast<double>(i) / n), 0.0f,
                  0.0f, 1.0f, 0.0f, specular);

    const float phiStep = static_cast<float>(SHAPE_PI / n);
    float thetaStep = static_cast<float>(SHAPE_TWO_PI / n);
    if (half)
        thetaStep *= 0.5f;
    // Negating x and z together is a half turn about y, not a reflection, so the winding stays the
    // same and one index list serves both shapes.
    const double mirror = half ? -1.0 : 1.0;
    // Starts at the north pole and is advanced before use, so ring 1 lies one step below the pole.
    // From here to the south pole the cosine is negative, which puts the first vertex of a full
    // sphere's ring on the -x side.
    float phi = static_cast<float>(SHAPE_PI / 2.0);
    for (uint32_t j = 1; j < n; ++j)
    {
        phi += phiStep;
        const double cosPhi = std::cos(static_cast<double>(phi));
        const double sinPhi = std::sin(static_cast<double>(phi));
        float theta = 0.0f;
        for (uint32_t k = 0; k <= n; ++k)
        {
            // The unit direction serves as the normal, and scaled by the radius as the position.
            const double nx = mirror * std::cos(static_cast<double>(theta)) * cosPhi;
            const double nz = mirror * std::sin(static_cast<double>(theta)) * cosPhi;
            SetVertex(vertex++, static_cast<float>(radius * nx), static_cast<float>(radius * sinPhi),
                      static_cast<float>(radius * nz), diffuse,
                      static_cast<float>(static_cast<double>(k) / n),
                      static_cast<float>(static_cast<double>(j) / n), static_cast<float>(nx),
                      static_cast<float>(sinPhi), static_cast<float>(nz), specular);
            theta += thetaStep;
        }
    }
    for (uint32_t i = 0; i < n; ++i)
        SetVertex(vertex++, 0.0f, -r, 0.0f, diffuse, static_cast<float>(static_cast<double>(i) / n), 1.0f,
                  0.0f, -1.0f, 0.0f, specular);

    // Ring j's vertex i and the south pole's copy i.
    const auto ring = [n](uint32_t j, uint32_t i) { return (n + 1) * j - 1 + i; };
    // The n pole copies and (n - 1)(n + 1) ring vertices come first. For n = 3, ring 1 starts at
    // 3, ring 2 at 7 and the south pole at 11.
    const auto south = [n](uint32_t i) { return n * n + n - 1 + i; };
    CTriangleIndices triangle(this);
    // North cap: pole copy i joins vertices i and i + 1 of ring 1, which starts at number n. Using
    // copy i keeps the pole's u next to that of its column.
    for (uint32_t i = 0; i < n; ++i)
        triangle(i, n + i + 1, n + i);
    // Bands between neighbouring rings, two triangles per cell. The last ring is left out as an
    // upper edge because the south cap follows it. No wrap is needed at i + 1 = n, since each ring
    // has its own closing vertex.
    for (uint32_t j = 1; j + 1 < n; ++j)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            triangle(ring(j, i), ring(j + 1, i + 1), ring(j + 1, i));
            triangle(ring(j, i), ring(j, i + 1), ring(j + 1, i + 1));
        }
    }
    for (uint32_t i = 0; i < n; ++i)
        triangle(ring(n - 1, i), ring(n - 1, i + 1), south(i));

    return EndShape(this, vertexCount, indexCount, indexCount / 3, PRIMITIVE_TRIANGLE_LIST);
}

ResultCode C3DObjectPrivate::CreateDisc(C3DPrimitiveDisc* parameters)
{
    const uint32_t axis = parameters->m_nAxis;
    if (axis > PRIMITIVE_AXIS_XZ)
        return RESULT_FAIL;
    // Written back to the caller, like the sphere's count, but without an upper limit.
    parameters->m_nSegments = std::max<uint32_t>(parameters->m_nSegments, 3);
    const uint32_t n = parameters->m_nSegments;
    // One centre and n + 1 rim vertices, the last repeating the first to close the fan. Widened
    // first, because n + 2 could overflow 32 bits.
    const uint64_t count = static_cast<uint64_t>(n) + 2;
    if (Failed(BeginMesh(this, 1, count, count, true)))
        return RESULT_FAIL;
    SetSequentialIndices();

    const C3DVector3 normal = AxisNormal(axis);
    const uint32_t diffuse = parameters->m_nDiffuse;
    const uint32_t specular = parameters->m_nSpecular;
    const double halfHeight = parameters->m_fHeight / 2.0;
    const double rim = parameters->m_fDiameter / 2.0;
    // With a higher texture mode the rim vertices get the coordinates (0, 0).
    const bool mapped = parameters->m_nTextureMode <= 1;
    SetVertex(0, 0.0f, static_cast<float>(halfHeight), 0.0f, diffuse, 0.5f, 0.5f, normal.x, normal.y,
              normal.z, specular);
    const float step = static_cast<float>(SHAPE_TWO_PI / n);
    float theta = 0.0f;
    for (uint32_t k = 0; k <= n; ++k)
    {
        // Advanced before use: the rim starts one step in and ends one step past a full turn, at
        // the starting point again apart from rounding.
        theta += step;
        const double s = std::sin(static_cast<double>(theta)) * rim;
        const double c = std::cos(static_cast<double>(theta)) * rim;
        // Sine and cosine are assigned per axis so that the rim runs in the direction that makes
        // the fan face -z, +x or +y. Swapping them would turn the disc over.
        double x = s, y = c, z = -halfHeight;
        if (axis == PRIMITIVE_AXIS_YZ)
        {
            x = -halfHeight;
            y = c;
            z = s;
        }
        else if (axis == PRIMITIVE_AXIS_XZ)
        {
            x = s;
            y = -halfHeight;
            z = c;
        }
        float u = 0.0f, v = 0.0f;
        if (mapped)
        {
            // The quarter turn makes u follow the sine and v the negated cosine, so the texture
            // lies flat on the disc. At scale 1 the rim touches the texture's edges; a scale of
            // 0.5 keeps it within 0.25 to 0.75.
            u = static_cast<float>(0.5 + 0.5 * parameters->m_fUScale * std::cos(theta - SHAPE_PI / 2.0));
            v = static_cast<float>(0.5 + 0.5 * parameters->m_fVScale * std::sin(theta - SHAPE_PI / 2.0));
        }
        SetVertex(k + 1, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), diffuse, u, v,
                  normal.x, normal.y, normal.z, specular);
    }

    const uint32_t vertexCount = static_cast<uint32_t>(count);
    return EndShape(this, vertexCount, vertexCount, n, PRIMITIVE_TRIANGLE_FAN);
}

ResultCode C3DObjectPrivate::CreatePlane(const C3DPrimitivePlane* parameters)
{
    const uint32_t axis = parameters->m_nAxis;
    const uint32_t columns = parameters->m_nColumns;
    const uint32_t rows = parameters->m_nRows;
    // No cells: nothing to divide the sizes by.
    if (axis > PRIMITIVE_AXIS_XZ || columns == 0 || rows == 0)
        return RESULT_FAIL;
    const uint64_t vertexCount =
        CountProduct(static_cast<uint64_t>(columns) + 1, static_cast<uint64_t>(rows) + 1);
    // The 64-bit factor keeps 6 * columns from wrapping before the product is formed.
    const uint64_t indexCount = CountProduct(6ull * columns, rows);
    if (Failed(BeginMesh(this, 1, vertexCount, indexCount, true)))
        return RESULT_FAIL;

    const C3DVector3 normal = AxisNormal(axis);
    const float cellWidth = static_cast<float>(static_cast<double>(parameters->m_fWidth) / columns);
    const float cellHeight = static_cast<float>(static_cast<double>(parameters->m_fHeight) / rows);
    // Taken from the rounded cell size rather than the given width, so that the grid stays
    // centred. Width 10 in 4 columns gives cells of 2.5 and positions from -5 to 5.
    const double halfWidth = columns * static_cast<double>(cellWidth) * 0.5;
    const double halfHeight = rows * static_cast<double>(cellHeight) * 0.5;
    for (uint32_t r = 0; r <= rows; ++r)
    {
        for (uint32_t c = 0; c <= columns; ++c)
        {
            const float a = static_cast<float>(c * static_cast<double>(cellWidth) - halfWidth);
            // Negated so that row 0 is the upper edge, where v is 0.
            const float b = static_cast<float>(-(r * static_cast<double>(cellHeight) - halfHeight));
            float x = a, y = b, z = 0.0f;
            if (axis == PRIMITIVE_AXIS_YZ)
            {
                x = 0.0f;
                z = a;
            }
            else if (axis == PRIMITIVE_AXIS_XZ)
            {
                y = 0.0f;
                z = b;
            }
            // v by the column count too: square cells get square texels.
            const float u = static_cast<float>(static_cast<double>(c) / columns * parameters->m_fUScale);
            const float v = static_cast<float>(static_cast<double>(r) / columns * parameters->m_fVScale);
            SetVertex(r * (columns + 1) + c, x, y, z, parameters->m_nDiffuse, u, v, normal.x, normal.y,
                      normal.z, parameters->m_nSpecular);
        }
    }

    const auto grid = [columns](uint32_t r, uint32_t c) { return r * (columns + 1) + c; };
    uint32_t position = 0;
    for (uint32_t c = 0; c < columns; ++c)
    {
        for (uint32_t r = 0; r < rows; ++r)
        {
            // Two triangles sharing the diagonal from (r + 1, c) to (r, c + 1). With 2 columns,
            // the first cell gives 3, 0, 1 and 3, 1, 4.
            const uint32_t corners[6] = {grid(r + 1, c), grid(r, c),     grid(r, c + 1),
                                         grid(r + 1, c), grid(r, c + 1), grid(r + 1, c + 1)};
            for (uint32_t corner : corners)
                SetIndex(position++, corner);
        }
    }

    const uint32_t indices = static_cast<uint32_t>(indexCount);
    return EndShape(this, static_cast<uint32_t>(vertexCount), indices, indices / 3, PRIMITIVE_TRIANGLE_LIST);
}

namespace
{
// One box corner: signs of the position and low (0) or high (1) texture coordinates, for modes 0 and 1
// (one position, two mappings) and for mode 2.
struct BoxCorner
{
    // Signs that multiply the half sizes. Modes 0 and 1 share them.
    int8_t m_aOutside[3];
    uint8_t m_aMode0[2];
    uint8_t m_aMode1[2];
    // Mode 2 has its own corner order, because its faces are wound to be seen from within.
    int8_t m_aInside[3];
    uint8_t m_aMode2[2];
};

// Four corners per face, in strip order.
constexpr BoxCorner BOX_CORNERS[24] = {
    {{-1, 1, 1}, {1, 0}, {0, 1}, {1, 1, -1}, {1, 0}},   {{-1, -1, 1}, {1, 1}, {0, 0}, {1, -1, -1}, {1, 1}},
    {{1, 1, 1}, {0, 0}, {1, 1}, {1, 1, 1}, {0, 0}},     {{1, -1, 1}, {0, 1}, {1, 0}, {1, -1, 1}, {0, 1}},
    {{1, 1, -1}, {1, 0}, {1, 0}, {-1, 1, 1}, {1, 0}},   {{1, -1, -1}, {1, 1}, {1, 1}, {-1, -1, 1}, {1, 1}},
    {{-1, 1, -1}, {0, 0}, {0, 0}, {-1, 1, -1}, {0, 0}}, {{-1, -1, -1}, {0, 1}, {0, 1}, {-1, -1, -1}, {0, 1}},
    {{1, 1, 1}, {1, 0}, {0, 0}, {1, 1, 1}, {1, 0}},     {{1, -1, 1}, {1, 1}, {1, 0}, {1, -1, 1}, {1, 1}},
    {{1, 1, -1}, {0, 0}, {0, 1}, {-1, 1, 1}, {0, 0}},   {{1, -1, -1}, {0, 1}, {1, 1}, {-1, -1, 1}, {0, 1}},
    {{-1, 1, 1}, {0, 0}, {1, 0}, {1, 1, -1}, {0, 0}},   {{-1, 1, -1}, {1, 0}, {1, 1}, {-1, 1, -1}, {1, 0}},
    {{-1, -1, 1}, {0, 1}, {0, 0}, {1, -1, -1}, {0, 1}}, {{-1, -1, -1}, {1, 1}, {0, 1}, {-1, -1, -1}, {1, 1}},
    {{-1, -1, 1}, {0, 1}, {0, 0}, {1, -1, -1}, {0, 0}}, {{-1, -1, -1}, {0, 0}, {1, 0}, {-1, -1, -1}, {1, 0}},
    {{1, -1, 1}, {1, 1}, {0, 1}, {1, -1, 1}, {0, 1}},   {{1, -1, -1}, {1, 0}, {1, 1}, {-1, -1, 1}, {1, 1}},
    {{-1, 1, 1}, {0, 0}, {0, 1}, {1, 1, -1}, {0, 0}},   {{1, 1, 1}, {1, 0}, {0, 0}, {1, 1, 1}, {1, 0}},
    {{-1, 1, -1}, {0, 1}, {1, 1}, {-1, 1, -1}, {0, 1}}, {{1, 1, -1}, {1, 1}, {1, 0}, {-1, 1, 1}, {1, 1}},
};

// Face normals seen from outside (modes 0 and 1) and from inside (mode 2).
constexpr int8_t BOX_OUTSIDE_NORMALS[6][3] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                              {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
// Follows the face order of the inside corners, which differs from the outside one: face 0 lies at
// +x here but at +z in the outside table. A batch number therefore names different sides in mode 2
// and in modes 0 and 1.
constexpr int8_t BOX_INSIDE_NORMALS[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1},
                                             {0, 0, 1},  {0, 1, 0}, {0, -1, 0}};
} // namespace

ResultCode C3DObjectPrivate::CreateBox(const C3DPrimitiveBox* parameters)
{
    if (Failed(BeginMesh(this, 6, 24, 24, true)))
        return RESULT_FAIL;
    // Indices restart at 0 for each face, as they count from the first vertex of the face's batch.
    // Face 5 uses 0 to 3 for vertices 20 to 23.
    for (uint32_t i = 0; i < 24; ++i)
        SetIndex(i, i % 4);

    const uint32_t mode = parameters->m_nMode;
    if (mode <= 2)
    {
        const float half[3] = {parameters->m_fHalfWidth, parameters->m_fHalfHeight, parameters->m_fHalfDepth};
        const float bounds[2] = {parameters->m_fLow, parameters->m_fHigh};
        for (uint32_t i = 0; i < 24; ++i)
        {
            const BoxCorner& corner = BOX_CORNERS[i];
            const int8_t* sign = mode == 2 ? corner.m_aInside : corner.m_aOutside;
            // The two entries pick low or high from the bounds for u and v, so {1, 0} becomes
            // (m_fHigh, m_fLow).
            const uint8_t* uv = mode == 0 ? corner.m_aMode0 : mode == 1 ? corner.m_aMode1 : corner.m_aMode2;
            const int8_t* normal = mode == 2 ? BOX_INSIDE_NORMALS[i / 4] : BOX_OUTSIDE_NORMALS[i / 4];
            SetVertex(i, sign[0] * half[0], sign[1] * half[1], sign[2] * half[2], parameters->m_nDiffuse,
                      bounds[uv[0]], bounds[uv[1]], normal[0], normal[1], normal[2], parameters->m_nSpecular);
        }
    }

    const uint32_t cull = RenderFlagCullMode(m_nRenderFlags, CULL_NONE);
    // One strip of four vertices, hence two triangles, per face. EndShape is given the counts of a
    // single batch, so the box sets its batches and unlocks by itself.
    for (uint32_t face = 0; face < 6; ++face)
        SetBatch(face, 4 * face, 4, 4 * face, 4, 2, PRIMITIVE_TRIANGLE_STRIP, cull, -1);
    Unlock(1);
    return RESULT_OK;
}
