// The procedural shapes: counts, batches, winding and normals over a range of parameters, spot vertices,
// the cull modes from the render flags, pending normal requests, refusals and degenerate parameters.
#include "core/math3d.h"
#include "core/random.h"
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "engine3d/primitives.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/shape_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t DIFFUSE = 0xFF204060u;
constexpr uint32_t SPECULAR = 0xFF0A0B0Cu;
constexpr uint32_t LIT = OBJECT_FORMAT_LIT;

using Builder = std::function<ResultCode(C3DObject*)>;

// Packs a shape's kind and parameters into a function that can be run on objects later. The record
// is captured by value, and the lambda is mutable because CreatePrimitive takes a non-const record
// and writes clamped values back; that lands in the lambda's own copy. Nothing but the kind says
// what the record is, so kind and Record must belong together.
template <typename Record> Builder Build(uint32_t kind, Record record)
{
    return [kind, record](C3DObject* object) mutable { return object->CreatePrimitive(kind, &record); };
}

Builder Sphere(float radius, uint32_t segments, bool half = false)
{
    return Build(half ? PRIMITIVE_KIND_HALF_SPHERE : PRIMITIVE_KIND_SPHERE,
                 C3DPrimitiveSphere{radius, segments, DIFFUSE, SPECULAR});
}
// A height other than 0 makes a cone: in the spot test, height 1 puts the apex at y = 0.5.
Builder Disc(float diameter, uint32_t segments, float height, uint32_t axis, uint32_t mode = 0)
{
    return Build(PRIMITIVE_KIND_DISC,
                 C3DPrimitiveDisc{diameter, segments, height, axis, mode, DIFFUSE, SPECULAR, 1.0f, 1.0f});
}
Builder Plane(float width, float height, uint32_t columns, uint32_t rows, uint32_t axis, float vScale = 1.0f)
{
    return Build(PRIMITIVE_KIND_PLANE,
                 C3DPrimitivePlane{width, height, columns, rows, axis, DIFFUSE, SPECULAR, 1.0f, vScale});
}
Builder Box(float hx, float hy, float hz, uint32_t mode)
{
    return Build(PRIMITIVE_KIND_BOX, C3DPrimitiveBox{hx, hy, hz, mode, DIFFUSE, SPECULAR, 0.25f, 0.75f});
}
Builder Axes(float length)
{
    return Build(PRIMITIVE_KIND_AXES, C3DPrimitiveAxes{length, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
}
Builder Pyramid(uint32_t sides, float offset, float length, float spread)
{
    return Build(PRIMITIVE_KIND_PYRAMID,
                 C3DPrimitivePyramid{sides, offset, length, spread, 0xFFFFFFFFu, 0x80FFFFFFu});
}
// low and high bound the random heights. keepEdges 0 flattens the border, as the last test shows.
Builder Terrain(float size, uint32_t cells, uint8_t keepEdges, float low = 0.0f, float high = 10.0f)
{
    return Build(PRIMITIVE_KIND_TERRAIN,
                 C3DPrimitiveTerrain{size, cells, low, high, keepEdges, 0, 0, 1.0f, 1.0f});
}
// The 0 after height is m_nFlag, and the last two values scale u and v: 0.8 is why the tube's
// bottom edge is expected at v = 0.8.
Builder Tube(float top, float bottom, float height, uint32_t segments, uint32_t axis, uint32_t mode = 0)
{
    return Build(PRIMITIVE_KIND_TUBE, C3DPrimitiveTube{top, bottom, height, 0, segments, axis, mode, DIFFUSE,
                                                       SPECULAR, 1.0f, 0.8f});
}
Builder Dish(float diameter, uint32_t segments, float depth, float growth, uint32_t rings, uint32_t axis)
{
    return Build(PRIMITIVE_KIND_DISH,
                 C3DPrimitiveDish{diameter, segments, depth, growth, rings, axis, DIFFUSE, SPECULAR});
}

// Which way a triangle's (P1 - P0) x (P2 - P0) must point.
enum class Facing
{
    FromCentre,    // away from the origin
    TowardsCentre, // a box seen from inside
    AlongNormals,  // with the corners' normals
    Up,            // +y
    FromYAxis,     // away from the y axis
    FromZAxis,     // away from the z axis
    Unculled       // drawn with both faces: no winding to keep
};

// Gives a direction to hold a face's winding against. Its length doesn't matter because the caller
// uses the sign of the dot product alone, so centroids and normal sums stay unnormalised. The
// centroid works as an outward direction because spheres, boxes and cones sit around the origin;
// for tubes the part along the axis is dropped.
Vec3 OutwardOf(Facing facing, const Vec3& centroid, const Vec3& normalSum)
{
    switch (facing)
    {
    case Facing::FromCentre:
        return centroid;
    case Facing::TowardsCentre:
        return Vec3{0, 0, 0} - centroid;
    case Facing::AlongNormals:
        return normalSum;
    case Facing::Up:
        return {0, 1, 0};
    case Facing::FromYAxis:
        return {centroid.x, 0, centroid.z};
    case Facing::FromZAxis:
        return {centroid.x, centroid.y, 0};
    // Gives the zero vector, whose dot product is never above 0. A caller counting such faces
    // would see them all as inward, so unculled shapes have to be skipped first.
    case Facing::Unculled:
        break;
    }
    return {0, 0, 0};
}

class ShapesTest : public ::testing::Test
{
protected:
    // Terrain heights come from the world's random numbers; a fixed seed makes them the same in
    // each run.
    ShapesTest() { SeedRandom(m_World.Private(), 4242); }

    C3DEngineRecording* Engine() { return m_World.Engine(); }
    // Cull mode 1 is the default because the winding checks are about the faces that this mode
    // keeps. The cast holds since the recording engine makes recording objects.
    C3DObjectRecording* NewObject(uint32_t format = LIT, uint32_t renderFlags = RENDER_CULL_MODE_1)
    {
        return static_cast<C3DObjectRecording*>(Engine()->CreateObject(format, renderFlags));
    }

    CRecordingWorld m_World;
};

// Checks go from cheap to deep: counts, then batch and index ranges, then the geometry of the
// drawn triangles. The count checks are ASSERTs because the later loops run up to the expected
// counts and would read past a smaller mesh.
TEST_F(ShapesTest, EveryShapeHasItsCountsWindsOutwardAndHasUnitNormals)
{
    struct Case
    {
        std::string m_szName;
        Builder m_Build;
        uint32_t m_nVertices;
        uint32_t m_nIndices;
        uint32_t m_nSubsets;
        uint32_t m_nType;
        uint32_t m_nPrimitivesPerBatch;
        Facing m_Facing;
    };
    const uint32_t LIST = PRIMITIVE_TRIANGLE_LIST, STRIP = PRIMITIVE_TRIANGLE_STRIP,
                   FAN = PRIMITIVE_TRIANGLE_FAN;
    // A sphere of n segments has n copies of each pole and n - 1 rings of n + 1 vertices, n * n +
    // 2n - 1 in all: 14 for 3, 65534 for the cap of 255, where 256 would give 66047, more than
    // 16-bit indices can number. Its indices are 6n(n - 1). A disc or pyramid has n + 2 vertices,
    // its rim closed by a repeated one. A tube is a strip of n columns with 2n vertices and 2n - 2
    // triangles.
    const std::vector<Case> cases = {
        {"sphere n=2 raised to 3", Sphere(1.0f, 2), 14, 36, 1, LIST, 12, Facing::FromCentre},
        {"sphere n=4", Sphere(2.5f, 4), 23, 72, 1, LIST, 24, Facing::FromCentre},
        {"sphere n=7", Sphere(1.0f, 7), 62, 252, 1, LIST, 84, Facing::FromCentre},
        {"sphere n=16", Sphere(0.5f, 16), 287, 1440, 1, LIST, 480, Facing::FromCentre},
        {"sphere n=1000 cut to 255", Sphere(3.0f, 1000), 65534, 388620, 1, LIST, 129540, Facing::FromCentre},
        {"half sphere n=3", Sphere(1.0f, 3, true), 14, 36, 1, LIST, 12, Facing::FromCentre},
        {"half sphere n=8", Sphere(2.0f, 8, true), 79, 336, 1, LIST, 112, Facing::FromCentre},
        {"disc axis 0", Disc(2.0f, 5, 0.0f, 0), 7, 7, 1, FAN, 5, Facing::AlongNormals},
        {"disc axis 1 n=1 raised to 3", Disc(3.0f, 1, 0.0f, 1), 5, 5, 1, FAN, 3, Facing::AlongNormals},
        {"disc axis 2", Disc(1.0f, 32, 0.0f, 2), 34, 34, 1, FAN, 32, Facing::AlongNormals},
        {"cone axis 2", Disc(2.0f, 12, 1.5f, 2), 14, 14, 1, FAN, 12, Facing::FromCentre},
        {"plane 1x1 axis 0", Plane(1.0f, 1.0f, 1, 1, 0), 4, 6, 1, LIST, 2, Facing::AlongNormals},
        {"plane 2x1 axis 2", Plane(2.0f, 1.0f, 2, 1, 2), 6, 12, 1, LIST, 4, Facing::AlongNormals},
        {"plane 3x5 axis 1", Plane(3.0f, 4.0f, 3, 5, 1), 24, 90, 1, LIST, 30, Facing::AlongNormals},
        {"box mode 0", Box(1.0f, 2.0f, 3.0f, 0), 24, 24, 6, STRIP, 2, Facing::FromCentre},
        {"box mode 1", Box(0.5f, 0.5f, 0.5f, 1), 24, 24, 6, STRIP, 2, Facing::FromCentre},
        {"box mode 2", Box(2.0f, 1.0f, 1.5f, 2), 24, 24, 6, STRIP, 2, Facing::TowardsCentre},
        {"axes", Axes(2.0f), 6, 6, 1, PRIMITIVE_LINE_LIST, 3, Facing::Unculled},
        {"pyramid 4 sides", Pyramid(4, 1.0f, 10.0f, 0.7853982f), 6, 6, 1, FAN, 4, Facing::Unculled},
        {"pyramid 6 sides", Pyramid(6, 0.5f, 2.0f, 1.0f), 8, 8, 1, FAN, 6, Facing::Unculled},
        {"terrain 2 cells", Terrain(4.0f, 2, 0), 9, 24, 1, LIST, 8, Facing::Up},
        {"terrain 5 cells", Terrain(10.0f, 5, 1), 36, 150, 1, LIST, 50, Facing::Up},
        {"tube axis 0", Tube(2.0f, 1.0f, 3.0f, 4, 0), 8, 8, 1, STRIP, 6, Facing::FromYAxis},
        {"tube axis 1 texture mode 1", Tube(1.0f, 2.0f, 1.0f, 9, 1, 1), 18, 18, 1, STRIP, 16,
         Facing::FromYAxis},
        {"tube axis 2", Tube(1.0f, 1.0f, 2.0f, 24, 2), 48, 48, 1, STRIP, 46, Facing::FromZAxis},
        {"dish 1 ring", Dish(2.0f, 4, 1.0f, 0.5f, 1, 2), 9, 12, 1, LIST, 4, Facing::AlongNormals},
        {"dish 3 rings axis 0", Dish(4.0f, 6, 1.0f, 0.5f, 3, 0), 25, 90, 1, LIST, 30, Facing::AlongNormals},
        {"dish 5 rings axis 1", Dish(3.0f, 16, 2.0f, 0.3f, 5, 1), 97, 432, 1, LIST, 144,
         Facing::AlongNormals},
    };
    // Planes and terrains have (columns + 1)(rows + 1) vertices and 6 indices a cell: 3 by 5 gives
    // 24 and 90. A dish of n segments and r rings has 1 + n(r + 1) vertices, one ring more than
    // its triangles use, and 3n(2r - 1) indices: 6 segments and 3 rings give 25 and 90.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        C3DObjectRecording* object = NewObject();
        ASSERT_EQ(c.m_Build(object), RESULT_OK);
        ASSERT_EQ(object->GetVertexCount(), c.m_nVertices);
        ASSERT_EQ(object->GetIndexBuffer()->GetIndexCount(), c.m_nIndices);
        ASSERT_EQ(object->GetSubsetCount(), c.m_nSubsets);
        // Written inside Lock ... Unlock, in range, and the render states recorded.
        EXPECT_FALSE(object->m_bLocked);
        EXPECT_EQ(object->m_nUnlockedAccessCount, 0u);
        EXPECT_EQ(object->m_nBadVertexCount, 0u);
        EXPECT_GE(object->m_nRecordStatesCount, 1u);

        const bool unculled = c.m_Facing == Facing::Unculled;
        for (uint32_t s = 0; s < c.m_nSubsets; ++s)
        {
            C3DBatch batch{};
            ASSERT_EQ(object->GetBatchRecord(s, &batch), RESULT_OK);
            EXPECT_EQ(batch.m_nId, s);
            EXPECT_EQ(batch.m_nPrimitiveType, c.m_nType);
            EXPECT_EQ(batch.m_nPrimitiveCount, c.m_nPrimitivesPerBatch);
            EXPECT_EQ(batch.m_nCullMode, unculled ? 0xFFFFFFFFu : static_cast<uint32_t>(CULL_CCW));
            // Widened to 64 bits so that a huge first index can't wrap round and pass.
            EXPECT_LE(static_cast<uint64_t>(batch.m_nFirstIndex) + batch.m_nIndexCount, c.m_nIndices);
            EXPECT_LE(static_cast<uint64_t>(batch.m_nFirstVertex) + batch.m_nVertexCount, c.m_nVertices);
        }
        for (uint32_t i = 0; i < c.m_nIndices; ++i)
            ASSERT_LT(object->GetIndex(i), c.m_nVertices) << "index " << i;
        if (unculled)
            continue;

        // Cull mode 1 keeps exactly the faces whose winding points out (see the projection test below).
        const std::vector<MeshTriangle> triangles = DrawnTriangles(object);
        ASSERT_FALSE(triangles.empty());
        // Counted instead of reported one by one: the largest sphere has 129540 triangles.
        uint32_t inward = 0;
        for (const MeshTriangle& t : triangles)
        {
            const C3DRecordingVertex* v[3];
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_LT(t.m_aCorners[k], object->m_aVertices.size());
                v[k] = &object->m_aVertices[t.m_aCorners[k]];
                // Reached through the drawn corners, so a dish's unwritten vertices, whose normals
                // are zero, don't take part.
                EXPECT_NEAR(Length(NormalOf(*v[k])), 1.0, 1e-5) << "vertex " << t.m_aCorners[k];
            }
            const Vec3 p0 = PositionOf(*v[0]), p1 = PositionOf(*v[1]), p2 = PositionOf(*v[2]);
            const Vec3 winding = Cross(p1 - p0, p2 - p0);
            const Vec3 centroid{(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3, (p0.z + p1.z + p2.z) / 3};
            const Vec3 normals = NormalOf(*v[0]) + NormalOf(*v[1]) + NormalOf(*v[2]);
            // Written as a negation so that NaN and zero-area triangles count as inward too; a
            // plain <= 0 would let NaN through.
            if (!(Dot(winding, OutwardOf(c.m_Facing, centroid, normals)) > 0.0))
                ++inward;
        }
        EXPECT_EQ(inward, 0u) << "of " << triangles.size() << " triangles";
        Engine()->ReleaseObject(object);
    }
}

// An outward-wound face seen from outside is clockwise on the screen, which cull mode 1 keeps; the face
// turned away is counter-clockwise, which it culls.
TEST_F(ShapesTest, OutwardWindingIsClockwiseOnTheScreenFromOutside)
{
    C3DObjectRecording* box = NewObject();
    ASSERT_EQ(Box(1.0f, 1.0f, 1.0f, 0)(box), RESULT_OK);
    C3DMath* math = m_World.Math();
    float world[16], view[16], projection[16];
    math->MatrixIdentity(world);
    math->MatrixIdentity(view);
    // The box then spans z = 4 to 6, well between the near plane at 0.5 and the far plane at 100.
    math->SetTranslationXYZ(world, 0.0f, 0.0f, 5.0f); // in front of a camera at the origin looking along +z
    math->MatrixPerspectiveLH(projection, 0.785f, 4.0f / 3.0f, 0.5f, 100.0f);
    // Twice the signed area of the projected triangle. Corners (0, 0), (1, 0), (0, 1) give 1 * 1 -
    // 0 * 0 = 1: right, then down the screen, which is clockwise.
    const auto screenTurn = [&](const MeshTriangle& t)
    {
        float s[3][3];
        for (int k = 0; k < 3; ++k)
            math->Vec3Project(s[k], 800, 600, world, view, projection,
                              box->m_aVertices[t.m_aCorners[k]].m_vPosition);
        // With y growing downwards a positive turn is clockwise.
        return (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[1][1] - s[0][1]) * (s[2][0] - s[0][0]);
    };
    for (const MeshTriangle& t : DrawnTriangles(box))
    {
        if (t.m_nSubset == 1) // z = -1, facing the camera
        {
            EXPECT_GT(screenTurn(t), 0.0f);
        }
        if (t.m_nSubset == 0) // z = +1, turned away
        {
            EXPECT_LT(screenTurn(t), 0.0f);
        }
    }
}

TEST_F(ShapesTest, SpotVertices)
{
    // Fields left empty aren't compared, and a NAN coordinate is skipped, so a case can pin down
    // just what it is about. The terrain's corner needs this because its height is random.
    struct Case
    {
        std::string m_szName;
        Builder m_Build;
        uint32_t m_nVertex;
        Vec3 m_vPosition;
        std::optional<Vec3> m_vNormal;
        std::optional<std::pair<float, float>> m_UV;
        std::optional<uint32_t> m_nColor;
    };
    // s2 is the sine of 45 degrees, s3 that of 60. A sphere of 3 segments has its first ring 60
    // degrees from the pole, at y = 0.5 with radius s3.
    const double s2 = std::sqrt(0.5), s3 = std::sqrt(3.0) / 2;
    // In a sphere of 3 segments, vertices 0 to 2 are the north pole, 3 to 6 the first ring and 11
    // to 13 the south pole; 3 and 6 share a position but have u = 0 and u = 1, so the texture can
    // wrap. The plane divides v by its columns: row 1 of 2 columns with v scale 3 gives 3 * 1 / 2
    // = 1.5. The pyramid's 9.4281 is 7.0711 times 4 / 3.
    const std::vector<Case> cases = {
        {"sphere ring 1 first vertex",
         Sphere(1.0f, 3),
         3,
         {-s3, 0.5, 0},
         Vec3{-s3, 0.5, 0},
         {{0.0f, 1.0f / 3}},
         DIFFUSE},
        {"sphere north pole copy", Sphere(2.0f, 3), 2, {0, 2, 0}, Vec3{0, 1, 0}, {{2.0f / 3, 0.0f}}, {}},
        {"sphere ring seam at u = 1", Sphere(1.0f, 3), 6, {-s3, 0.5, 0}, {}, {{1.0f, 1.0f / 3}}, {}},
        {"sphere south pole copy", Sphere(1.0f, 3), 13, {0, -1, 0}, Vec3{0, -1, 0}, {{2.0f / 3, 1.0f}}, {}},
        {"half sphere covers z >= 0",
         Sphere(1.0f, 4, true),
         6,
         {0, s2, s2},
         Vec3{0, s2, s2},
         {{0.5f, 0.25f}},
         {}},
        {"disc centre", Disc(2.0f, 4, 0.0f, 2), 0, {0, 0, 0}, Vec3{0, 1, 0}, {{0.5f, 0.5f}}, {}},
        {"disc first rim vertex", Disc(2.0f, 4, 0.0f, 2), 1, {1, 0, 0}, Vec3{0, 1, 0}, {{1.0f, 0.5f}}, {}},
        {"disc rim closes", Disc(2.0f, 4, 0.0f, 2), 5, {1, 0, 0}, Vec3{0, 1, 0}, {}, {}},
        {"disc other texture mode", Disc(2.0f, 4, 0.0f, 2, 2), 1, {1, 0, 0}, {}, {{0.0f, 0.0f}}, {}},
        {"cone apex above any axis", Disc(2.0f, 4, 1.0f, 0), 0, {0, 0.5, 0}, Vec3{0, 0, -1}, {}, {}},
        {"cone axis 1 rim", Disc(2.0f, 4, 1.0f, 1), 1, {-0.5, 0, 1}, Vec3{1, 0, 0}, {}, {}},
        {"plane first vertex",
         Plane(2.0f, 1.0f, 2, 1, 2, 3.0f),
         0,
         {-1, 0, 0.5},
         Vec3{0, 1, 0},
         {{0.0f, 0.0f}},
         {}},
        {"plane second row v by columns",
         Plane(2.0f, 1.0f, 2, 1, 2, 3.0f),
         3,
         {-1, 0, -0.5},
         {},
         {{0.0f, 1.5f}},
         {}},
        {"plane last vertex", Plane(2.0f, 1.0f, 2, 1, 2), 5, {1, 0, -0.5}, {}, {{1.0f, 0.5f}}, {}},
        {"plane axis 0", Plane(2.0f, 1.0f, 2, 1, 0), 5, {1, -0.5, 0}, Vec3{0, 0, -1}, {}, {}},
        {"box mode 0 corner",
         Box(1.0f, 2.0f, 3.0f, 0),
         0,
         {-1, 2, 3},
         Vec3{0, 0, 1},
         {{0.75f, 0.25f}},
         SPECULAR},
        {"box mode 1 mapping", Box(1.0f, 2.0f, 3.0f, 1), 9, {1, -2, 3}, Vec3{1, 0, 0}, {{0.75f, 0.25f}}, {}},
        {"box mode 2 floor", Box(1.0f, 2.0f, 3.0f, 2), 19, {-1, -2, 3}, Vec3{0, 1, 0}, {{0.75f, 0.75f}}, {}},
        {"box mode 7 writes no vertex",
         Box(1.0f, 2.0f, 3.0f, 7),
         0,
         {0, 0, 0},
         Vec3{0, 0, 0},
         {{0.0f, 0.0f}},
         0u},
        {"axes y end", Axes(2.0f), 3, {0, 2, 0}, Vec3{0, 0, 0}, {}, 0xFF00FF00u},
        {"pyramid 4 sides in the window's proportions",
         Pyramid(4, 1.0f, 10.0f, 0.7853982f),
         1,
         {-7.0711, 9.4281, 9},
         {},
         {},
         0x80FFFFFFu},
        {"pyramid apex", Pyramid(4, 1.0f, 10.0f, 0.7853982f), 0, {0, 0, -1}, {}, {}, 0xFFFFFFFFu},
        {"pyramid 6 sides", Pyramid(6, 0.5f, 2.0f, 1.0f), 1, {-s3, 0.5, 1.5}, {}, {}, {}},
        {"pyramid rim closes", Pyramid(6, 0.5f, 2.0f, 1.0f), 7, {-s3, 0.5, 1.5}, {}, {}, {}},
        {"terrain first corner", Terrain(4.0f, 2, 1), 0, {-2, NAN, -2}, {}, {{0.0f, 1.0f}}, 0xFFFFFFFFu},
        {"tube top at 0", Tube(2.0f, 4.0f, 3.0f, 3, 0), 0, {0, 1.5, 1}, Vec3{0, 1, 0}, {{1.0f, 0.0f}}, {}},
        {"tube bottom at pi", Tube(2.0f, 4.0f, 3.0f, 3, 0), 3, {0, -1.5, -2}, {}, {{0.5f, 0.8f}}, {}},
        {"tube seam at 2 pi", Tube(2.0f, 4.0f, 3.0f, 3, 0), 4, {0, 1.5, 1}, {}, {{0.0f, 0.0f}}, {}},
        {"tube along z, mode 1", Tube(2.0f, 4.0f, 3.0f, 3, 2, 1), 1, {2, 0, -1.5}, {}, {{0.0f, 0.0f}}, {}},
        {"dish first ring", Dish(2.0f, 4, 1.0f, 0.5f, 1, 2), 1, {1, 0, 0}, Vec3{0, 1, 0}, {{1.0f, 0.5f}}, {}},
        {"dish unwritten vertex",
         Dish(2.0f, 4, 1.0f, 0.5f, 1, 2),
         6,
         {0, 0, 0},
         Vec3{0, 0, 0},
         {{0.0f, 0.0f}},
         0u},
        {"dish second ring rises", Dish(4.0f, 4, 1.0f, 0.5f, 2, 2), 5, {1.5, 0.5, 0}, {}, {}, {}},
    };
    // A tube's angle runs over n - 1 steps: with 3 segments the column pairs stand at 0, pi and 2
    // pi, top vertex before bottom, so vertex 3 is the bottom at pi and vertex 4 the top of the
    // seam. Diameters 2 and 4 become radii 1 and 2.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        C3DObjectRecording* object = NewObject();
        ASSERT_EQ(c.m_Build(object), RESULT_OK);
        ASSERT_LT(c.m_nVertex, object->m_aVertices.size());
        // Vertices that a shape leaves unwritten, as in a dish's extra ring or a box of mode 7,
        // read as zeros.
        const C3DRecordingVertex& v = object->m_aVertices[c.m_nVertex];
        const double expected[3] = {c.m_vPosition.x, c.m_vPosition.y, c.m_vPosition.z};
        for (int k = 0; k < 3; ++k)
        {
            if (!std::isnan(expected[k]))
            {
                EXPECT_NEAR(v.m_vPosition[k], expected[k], 1e-4) << "coordinate " << k;
            }
        }
        if (c.m_vNormal)
        {
            EXPECT_NEAR(v.m_vNormal[0], c.m_vNormal->x, 1e-5);
            EXPECT_NEAR(v.m_vNormal[1], c.m_vNormal->y, 1e-5);
            EXPECT_NEAR(v.m_vNormal[2], c.m_vNormal->z, 1e-5);
        }
        if (c.m_UV)
        {
            EXPECT_NEAR(v.m_vUV[0], c.m_UV->first, 1e-5);
            EXPECT_NEAR(v.m_vUV[1], c.m_UV->second, 1e-5);
        }
        if (c.m_nColor)
        {
            // The table has one colour column and doesn't say which field it is for: the box
            // corner expects SPECULAR, the sphere DIFFUSE.
            EXPECT_TRUE(v.m_nDiffuse == *c.m_nColor || v.m_nSpecular == *c.m_nColor);
        }
        Engine()->ReleaseObject(object);
    }
}

// CreatePrimitive works on the caller's record, so after the call it holds the number of segments
// really used. Spheres of both kinds are held to 3 to 255; discs and tubes have the lower limit of
// 3, and a disc's 300 passes unchanged.
TEST_F(ShapesTest, SegmentClampsAreWrittenBack)
{
    struct Case
    {
        uint32_t m_nKind;
        uint32_t m_nSegments;
        uint32_t m_nAfter;
    };
    for (const Case& c : {Case{1, 2, 3}, Case{1, 1000, 255}, Case{2, 0, 3}, Case{1, 40, 40}, Case{3, 1, 3},
                          Case{3, 300, 300}, Case{9, 2, 3}})
    {
        C3DObjectRecording* object = NewObject();
        C3DPrimitiveSphere sphere{1.0f, c.m_nSegments, 0, 0};
        C3DPrimitiveDisc disc{1.0f, c.m_nSegments, 0.0f, 2, 0, 0, 0, 1.0f, 1.0f};
        C3DPrimitiveTube tube{1.0f, 1.0f, 1.0f, 7, c.m_nSegments, 0, 0, 0, 0, 1.0f, 1.0f};
        // The record travels as void* and is read according to the kind, so the pointer has to
        // come from the matching struct. Building all three and passing one keeps the table to
        // plain numbers.
        void* record = c.m_nKind <= 2   ? static_cast<void*>(&sphere)
                       : c.m_nKind == 3 ? static_cast<void*>(&disc)
                                        : static_cast<void*>(&tube);
        ASSERT_EQ(object->CreatePrimitive(c.m_nKind, record), RESULT_OK);
        const uint32_t after = c.m_nKind <= 2   ? sphere.m_nSegments
                               : c.m_nKind == 3 ? disc.m_nSegments
                                                : tube.m_nSegments;
        EXPECT_EQ(after, c.m_nAfter) << c.m_nKind << " " << c.m_nSegments;
        if (c.m_nKind == 9)
        {
            // The flag went in as 7 and is brought down to 1, in the caller's record too.
            EXPECT_EQ(tube.m_nFlag, 1u);
        }
        Engine()->ReleaseObject(object);
    }
}

TEST_F(ShapesTest, RenderFlagsChooseTheCullMode)
{
    struct Case
    {
        uint32_t m_nRenderFlags;
        uint32_t m_nGenerated; // spheres to dishes
        uint32_t m_nTerrain;   // loaded as a mesh: 0x80 before 0x100, else the record's 1
    };
    // Generated shapes start at 0 and take 0x100 over 0x80, while terrain starts from its record's
    // 1 and takes 0x80 first, so 0x80 | 0x100 gives 2 and 1. 0x40 beats 0x100 in both.
    const Case cases[] = {
        {0, 0, 1}, {0x40, 0, 0}, {0x80, 1, 1}, {0x100, 2, 2}, {0x40 | 0x100, 0, 0}, {0x80 | 0x100, 2, 1},
    };
    // The builders are run again for each set of flags. The record kept inside one doesn't disturb
    // that, since 5 segments are within the limits and come back unchanged.
    const std::vector<Builder> generated = {Sphere(1.0f, 5),
                                            Sphere(1.0f, 5, true),
                                            Disc(1.0f, 5, 0.0f, 2),
                                            Plane(1.0f, 1.0f, 2, 2, 2),
                                            Box(1.0f, 1.0f, 1.0f, 0),
                                            Tube(1.0f, 1.0f, 1.0f, 5, 0),
                                            Dish(1.0f, 5, 1.0f, 0.5f, 2, 2)};
    for (const Case& c : cases)
    {
        for (size_t k = 0; k < generated.size(); ++k)
        {
            C3DObjectRecording* object = NewObject(LIT, c.m_nRenderFlags);
            ASSERT_EQ(generated[k](object), RESULT_OK);
            for (uint32_t s = 0; s < object->GetSubsetCount(); ++s)
                EXPECT_EQ(object->GetBatchCullMode(s), c.m_nGenerated) << c.m_nRenderFlags << " shape " << k;
            Engine()->ReleaseObject(object);
        }
        C3DObjectRecording* terrain = NewObject(LIT, c.m_nRenderFlags);
        ASSERT_EQ(Terrain(2.0f, 3, 1)(terrain), RESULT_OK);
        EXPECT_EQ(terrain->GetBatchCullMode(0), c.m_nTerrain) << c.m_nRenderFlags;
        Engine()->ReleaseObject(terrain);
    }
    // Lines and the view pyramid draw both faces whatever the flags; renderers treat that as no culling.
    C3DObjectRecording* axes = NewObject(LIT, 0x100);
    // 0x100 gives the generated shapes mode 2; here it has no effect.
    ASSERT_EQ(Axes(1.0f)(axes), RESULT_OK);
    EXPECT_EQ(axes->GetBatchCullMode(0), 0xFFFFFFFFu);
    EXPECT_EQ(EffectiveCullMode(axes->GetBatchCullMode(0)), static_cast<uint32_t>(CULL_NONE));
}

// Counts the normal generators that run on it.
class CountingObject : public C3DObjectRecording
{
public:
    using C3DObjectRecording::C3DObjectRecording;
    // Runs the base generator as well as counting, so the normals are really written and the tube
    // check at the end can read them.
    ResultCode ComputeNormals() override
    {
        ++m_nPlain;
        return C3DObjectRecording::ComputeNormals();
    }
    ResultCode ComputeSmoothNormals() override
    {
        ++m_nSmooth;
        return C3DObjectRecording::ComputeSmoothNormals();
    }
    int m_nPlain = 0;
    int m_nSmooth = 0;
};

TEST_F(ShapesTest, AxesPyramidsTubesAndDishesKeepPendingNormalRequests)
{
    // Generator runs (plain, smooth) with 0x2000 pending and with 0x4000 pending.
    struct Case
    {
        std::string m_szName;
        Builder m_Build;
        std::pair<int, int> m_WithPlain;
        std::pair<int, int> m_WithSmooth;
    };
    // The first four write proper normals and drop a request, so no generator runs. Terrain
    // computes plain normals itself whichever kind was asked for. The last four leave the request
    // pending, and Unlock then runs the kind that was asked for.
    const std::vector<Case> cases = {
        {"sphere", Sphere(1.0f, 4), {0, 0}, {0, 0}},
        {"disc", Disc(1.0f, 4, 0.0f, 2), {0, 0}, {0, 0}},
        {"plane", Plane(1.0f, 1.0f, 1, 1, 2), {0, 0}, {0, 0}},
        {"box", Box(1.0f, 1.0f, 1.0f, 0), {0, 0}, {0, 0}},
        {"terrain computes its own", Terrain(2.0f, 2, 1), {1, 0}, {1, 0}},
        {"axes", Axes(1.0f), {1, 0}, {0, 1}},
        {"pyramid", Pyramid(3, 0.0f, 1.0f, 1.0f), {1, 0}, {0, 1}},
        {"tube", Tube(1.0f, 1.0f, 1.0f, 5, 0), {1, 0}, {0, 1}},
        {"dish", Dish(1.0f, 5, 1.0f, 0.5f, 2, 2), {1, 0}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        for (uint32_t request : {0x2000u, 0x4000u})
        {
            SCOPED_TRACE(c.m_szName + (request == 0x2000u ? " plain" : " smooth"));
            // The request bit goes in with RegisterObject; the constructor takes the bare vertex
            // format.
            CountingObject* object = new CountingObject(m_World.Private(), Engine(), LIT);
            ASSERT_EQ(Engine()->RegisterObject(object, LIT | request, 0), RESULT_OK);
            ASSERT_EQ(c.m_Build(object), RESULT_OK);
            const std::pair<int, int> runs(object->m_nPlain, object->m_nSmooth);
            EXPECT_EQ(runs, request == 0x2000u ? c.m_WithPlain : c.m_WithSmooth);
            EXPECT_EQ(object->GetFormat() & 0x6000u, 0u);
            Engine()->ReleaseObject(object);
        }
    }
    // A tube's computed normals replace its flat (0, 1, 0): its side faces outwards.
    CountingObject* tube = new CountingObject(m_World.Private(), Engine(), LIT);
    ASSERT_EQ(Engine()->RegisterObject(tube, LIT | 0x2000u, 0), RESULT_OK);
    ASSERT_EQ(Tube(2.0f, 2.0f, 2.0f, 9, 0)(tube), RESULT_OK);
    // Equal diameters make the side vertical, so a computed normal has no y part; the flat one
    // would read 1 here.
    EXPECT_NEAR(tube->m_aVertices[2].m_vNormal[1], 0.0f, 1e-5);
    EXPECT_NEAR(Length(NormalOf(tube->m_aVertices[2])), 1.0, 1e-5);
    Engine()->ReleaseObject(tube);
}

// A refusal has to come before the object is touched: parameters and counts must be checked before
// Create swaps the index buffer and before Lock. A sphere built first gives the object something
// to lose.
TEST_F(ShapesTest, RefusalsChangeNothing)
{
    C3DPrimitiveSphere sphere{1.0f, 8, 0, 0};
    struct Case
    {
        std::string m_szName;
        uint32_t m_nKind;
        Builder m_Build;
    };
    // The large counts overflow in different places. 70001 * 70001 vertices are about 4.9 billion.
    // 30000 squared cells have 900 million vertices, which fit, but 5.4 billion indices, which
    // don't. 65537 * 65537 is over 2^32, and 2 * 2^31 is exactly 2^32, which wraps to 0. A disc of
    // 2^32 - 1 segments needs 2 vertices more, which would wrap to 1.
    const std::vector<Case> cases = {
        {"kind 0", 0, [&](C3DObject* o) { return o->CreatePrimitive(0, &sphere); }},
        {"kind 11", 11, [&](C3DObject* o) { return o->CreatePrimitive(11, &sphere); }},
        {"no record", 1, [](C3DObject* o) { return o->CreatePrimitive(1, nullptr); }},
        {"disc axis 3", 3, Disc(1.0f, 4, 0.0f, 3)},
        {"plane axis 3", 4, Plane(1.0f, 1.0f, 1, 1, 3)},
        {"plane without columns", 4, Plane(1.0f, 1.0f, 0, 1, 2)},
        {"plane without rows", 4, Plane(1.0f, 1.0f, 1, 0, 2)},
        {"pyramid without sides", 7, Pyramid(0, 1.0f, 1.0f, 1.0f)},
        {"terrain without cells", 8, Terrain(1.0f, 0, 1)},
        {"tube axis 3", 9, Tube(1.0f, 1.0f, 1.0f, 4, 3)},
        {"tube texture mode 2", 9, Tube(1.0f, 1.0f, 1.0f, 4, 0, 2)},
        {"dish without rings", 10, Dish(1.0f, 4, 1.0f, 0.5f, 0, 2)},
        {"dish without segments", 10, Dish(1.0f, 0, 1.0f, 0.5f, 2, 2)},
        {"dish axis 3", 10, Dish(1.0f, 4, 1.0f, 0.5f, 2, 3)},
        // Counts that do not fit 32 bits.
        {"disc of 2^32 - 1 segments", 3, Disc(1.0f, 0xFFFFFFFFu, 0.0f, 2)},
        {"plane of 2^32 - 1 squared cells", 4, Plane(1.0f, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 2)},
        {"plane of 70000 squared cells", 4, Plane(1.0f, 1.0f, 70000, 70000, 2)},
        {"plane of too many indices", 4, Plane(1.0f, 1.0f, 30000, 30000, 2)},
        {"pyramid of 2^32 - 1 sides", 7, Pyramid(0xFFFFFFFFu, 1.0f, 1.0f, 1.0f)},
        {"terrain of 65536 cells", 8, Terrain(1.0f, 65536, 1)},
        {"terrain of 2^32 - 1 cells", 8, Terrain(1.0f, 0xFFFFFFFFu, 1)},
        {"tube of 2^31 segments", 9, Tube(1.0f, 1.0f, 1.0f, 0x80000000u, 0)},
        {"dish of 65536 rings of 65536", 10, Dish(1.0f, 65536, 1.0f, 0.5f, 65536, 2)},
        {"dish of 2^32 - 1 squared", 10, Dish(1.0f, 0xFFFFFFFFu, 1.0f, 0.5f, 0xFFFFFFFFu, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        C3DObjectRecording* object =
            static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT | 0x2000u, 0));
        ASSERT_EQ(object->CreatePrimitive(PRIMITIVE_KIND_SPHERE, &sphere), RESULT_OK);
        // Building the sphere used up the request bit, so it is set again to see whether the
        // refused call clears it.
        object->m_nFormat |= 0x2000u;
        // The same lock count and index pointer afterwards mean that neither a write nor a new
        // buffer was begun.
        const uint32_t locks = object->m_nLockCount;
        const C3DObjectIndex* index = object->GetIndexBuffer();
        EXPECT_EQ(c.m_Build(object), RESULT_FAIL);
        EXPECT_EQ(object->GetVertexCount(), 79u);
        EXPECT_EQ(object->GetIndexBuffer(), index);
        EXPECT_EQ(object->m_nLockCount, locks);
        EXPECT_EQ(object->GetFormat() & 0x2000u, 0x2000u);
        Engine()->ReleaseObject(object);
    }
}

TEST_F(ShapesTest, DegenerateParametersGiveNoNaN)
{
    // Faces without area have a zero cross product, and scaling that to unit length would divide
    // by zero. Most of these shapes collapse to points or lines to bring that about.
    const std::vector<std::pair<std::string, Builder>> cases = {
        {"sphere of radius 0", Sphere(0.0f, 6)},
        {"disc of diameter 0", Disc(0.0f, 5, 0.0f, 1)},
        {"plane of size 0", Plane(0.0f, 0.0f, 3, 2, 0)},
        {"box of size 0", Box(0.0f, 0.0f, 0.0f, 2)},
        {"axes of length 0", Axes(0.0f)},
        {"pyramid of length 0", Pyramid(4, 0.0f, 0.0f, 0.0f)},
        {"pyramid of one side", Pyramid(1, 1.0f, 1.0f, 1.0f)},
        {"terrain of size 0, flat range", Terrain(0.0f, 3, 1, 2.0f, 2.0f)},
        {"tube of size 0", Tube(0.0f, 0.0f, 0.0f, 3, 2)},
        {"dish of diameter 0", Dish(0.0f, 4, 0.0f, 0.0f, 3, 2)},
        {"dish of one segment", Dish(1.0f, 1, 1.0f, 1.0f, 2, 0)},
    };
    for (const auto& c : cases)
    {
        for (uint32_t request : {0x2000u, 0x4000u})
        {
            SCOPED_TRACE(c.first);
            C3DObjectRecording* object =
                static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT | request, RENDER_CULL_MODE_1));
            ASSERT_EQ(c.second(object), RESULT_OK);
            // Normals recomputed over the degenerate faces too.
            object->Lock();
            if (request == 0x2000u)
                object->ComputeNormals();
            else
                object->ComputeSmoothNormals();
            object->Unlock(0);
            for (const C3DRecordingVertex& v : object->m_aVertices)
            {
                for (float f : {v.m_vPosition[0], v.m_vPosition[1], v.m_vPosition[2], v.m_vNormal[0],
                                v.m_vNormal[1], v.m_vNormal[2], v.m_vUV[0], v.m_vUV[1]})
                    ASSERT_TRUE(std::isfinite(f));
            }
            Engine()->ReleaseObject(object);
        }
    }
    // A window without height still gives the 4-sided pyramid a finite base.
    m_World.Private()->m_nRealHeight = 0;
    C3DObjectRecording* pyramid = NewObject();
    ASSERT_EQ(Pyramid(4, 1.0f, 2.0f, 0.5f)(pyramid), RESULT_OK);
    for (const C3DRecordingVertex& v : pyramid->m_aVertices)
        EXPECT_TRUE(std::isfinite(v.m_vPosition[1]));
}

class TerrainTest : public ShapesTest
{
protected:
    // Heights and normals of a terrain of n cells, vertex j (n + 1) + i.
    C3DObjectRecording* Make(uint32_t n, uint8_t keepEdges, uint32_t seed)
    {
        // Replaces the seed given by the fixture's constructor, so terrains made in the same test
        // don't depend on each other.
        SeedRandom(m_World.Private(), seed);
        C3DObjectRecording* object = NewObject();
        // Cells are 2 units wide and heights lie from 1 to 5. A failed build comes back as null,
        // which the tests assert on first.
        return Terrain(static_cast<float>(2 * n), n, keepEdges, 1.0f, 5.0f)(object) == RESULT_OK ? object
                                                                                                 : nullptr;
    }
};

TEST_F(TerrainTest, OppositeEdgesAndCornersMatchSoTheTerrainTiles)
{
    const uint32_t n = 7;
    C3DObjectRecording* terrain = Make(n, 1, 99);
    ASSERT_NE(terrain, nullptr);
    // Rows of n + 1 = 8 vertices: vertex(3, 2) is 2 * 8 + 3 = 19.
    const auto vertex = [&](uint32_t i, uint32_t j) -> const C3DRecordingVertex&
    { return terrain->m_aVertices[j * (n + 1) + i]; };
    bool varied = false;
    for (uint32_t k = 0; k <= n; ++k)
    {
        // Compared exactly, not nearly: tiles laid side by side can show a crack at the smallest
        // difference.
        EXPECT_EQ(vertex(k, 0).m_vPosition[1], vertex(k, n).m_vPosition[1]) << k;
        EXPECT_EQ(vertex(0, k).m_vPosition[1], vertex(n, k).m_vPosition[1]) << k;
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(vertex(k, 0).m_vNormal[c], vertex(k, n).m_vNormal[c]) << k;
            EXPECT_EQ(vertex(0, k).m_vNormal[c], vertex(n, k).m_vNormal[c]) << k;
        }
        // On flat ground the comparisons above would hold by themselves, so the row next to the
        // border has to show different heights.
        varied = varied || vertex(k, 1).m_vPosition[1] != vertex(0, 1).m_vPosition[1];
    }
    EXPECT_TRUE(varied); // the seed gave some relief
    // A corner belongs to two edges at once, and in a tiling the four of them meet in one point,
    // so they all need the same normal.
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(vertex(0, 0).m_vNormal[c], vertex(n, 0).m_vNormal[c]);
        EXPECT_EQ(vertex(0, 0).m_vNormal[c], vertex(0, n).m_vNormal[c]);
        EXPECT_EQ(vertex(0, 0).m_vNormal[c], vertex(n, n).m_vNormal[c]);
    }
    for (const C3DRecordingVertex& v : terrain->m_aVertices)
    {
        EXPECT_NEAR(Length(NormalOf(v)), 1.0, 1e-5);
        EXPECT_GT(v.m_vNormal[1], 0.0f);
        EXPECT_LE(v.m_vPosition[1], 5.0f); // height 0 maps to the high height
    }
}

TEST_F(TerrainTest, DrawsOneNumberPerVertexAndRepeatsForASeed)
{
    C3DObjectRecording* first = Make(4, 1, 7);
    ASSERT_NE(first, nullptr);
    // Four cells a side make 25 vertices, so this is the 26th number after seed 7.
    const uint32_t next = Random(m_World.Private());
    C3DObjectRecording* second = Make(4, 1, 7);
    ASSERT_NE(second, nullptr);
    for (size_t k = 0; k < first->m_aVertices.size(); ++k)
        EXPECT_EQ(first->m_aVertices[k].m_vPosition[1], second->m_aVertices[k].m_vPosition[1]);

    // Starting again and discarding 25 numbers must lead to the same 26th. It would differ if the
    // repeated edges were left out of the drawing or drawn twice.
    SeedRandom(m_World.Private(), 7);
    for (int k = 0; k < 25; ++k)
        Random(m_World.Private());
    EXPECT_EQ(Random(m_World.Private()), next);
}

TEST_F(TerrainTest, WithoutKeptEdgesOnlyTheBorderGoesToZero)
{
    C3DObjectRecording* kept = Make(2, 1, 5);
    C3DObjectRecording* flattened = Make(2, 0, 5);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(flattened, nullptr);
    for (uint32_t k = 0; k < 9; ++k)
    {
        // Two cells a side make 3 by 3 vertices, and 4 is the one inside.
        if (k == 4)
        {
            EXPECT_EQ(flattened->m_aVertices[k].m_vPosition[1], kept->m_aVertices[k].m_vPosition[1]);
        }
        else
            EXPECT_EQ(flattened->m_aVertices[k].m_vPosition[1], 0.0f) << k;
    }
}
} // namespace
