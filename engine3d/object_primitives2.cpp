// Procedural shapes: axis lines, view pyramids and cones, tileable random terrain, tubes and dishes.
// Axes and pyramids draw both faces (cull mode 0xFFFFFFFF); axes, pyramids, tubes and dishes keep the
// format's pending normal requests.
#include "core/math3d.h"
#include "core/random.h"
#include "core/world_private.h"
#include "engine3d/object_build.h"
#include "engine3d/object_file.h"
#include "engine3d/object_private.h"
#include "engine3d/primitives.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

namespace
{
// Given as the cull mode of axes and pyramids, whose batches are set directly instead of through
// EndShape.
constexpr uint32_t CULL_BOTH_FACES = 0xFFFFFFFFu;
// Both vertex colours of the terrain, which takes no colour from its parameters.
constexpr uint32_t WHITE = 0xFFFFFFFFu;
} // namespace

ResultCode C3DObjectPrivate::CreateAxes(const C3DPrimitiveAxes* parameters)
{
    if (Failed(BeginMesh(this, 1, 6, 6, false)))
        return RESULT_FAIL;
    // Vertices are written in drawing order, so index i is simply vertex i.
    SetSequentialIndices();
    const float length = parameters->m_fLength;
    const float ends[3][3] = {{length, 0.0f, 0.0f}, {0.0f, length, 0.0f}, {0.0f, 0.0f, length}};
    const uint32_t colors[3] = {parameters->m_nColorX, parameters->m_nColorY, parameters->m_nColorZ};
    // Two vertices per axis, origin and end, both in the axis's colour so that the line has one
    // tone. Axis 1 uses vertices 2 and 3. The normals stay zero.
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        SetVertex(2 * axis, 0.0f, 0.0f, 0.0f, colors[axis], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        SetVertex(2 * axis + 1, ends[axis][0], ends[axis][1], ends[axis][2], colors[axis], 0.0f, 0.0f, 0.0f,
                  0.0f, 0.0f, 0);
    }
    SetBatch(0, 0, 6, 0, 6, 3, PRIMITIVE_LINE_LIST, CULL_BOTH_FACES, -1);
    Unlock(1);
    return RESULT_OK;
}

ResultCode C3DObjectPrivate::CreatePyramid(const C3DPrimitivePyramid* parameters)
{
    const uint32_t sides = parameters->m_nSides;
    // No side: no angle step.
    if (sides == 0)
        return RESULT_FAIL;
    // The apex plus sides + 1 base vertices, the last repeating the first to close the fan. A
    // pyramid of 4 sides has 6 vertices and 4 triangles.
    const uint64_t count = static_cast<uint64_t>(sides) + 2;
    if (Failed(BeginMesh(this, 1, count, count, false)))
        return RESULT_FAIL;
    SetSequentialIndices();

    const double length = parameters->m_fLength;
    // The offset shifts the whole shape along z: with length 10 and offset 2 the apex lies at -2
    // and the base at 8, so the distance between them stays equal to the length.
    const float baseZ = static_cast<float>(length - parameters->m_fApexOffset);
    const uint32_t base = parameters->m_nBaseColor;
    SetVertex(0, 0.0f, 0.0f, -parameters->m_fApexOffset, parameters->m_nApexColor, 0.0f, 0.0f, 0.0f, 0.0f,
              0.0f, 0);
    if (sides == 4)
    {
        // A rectangle in the window's proportions; the corners at 3 pi / 4 plus quarter turns.
        static const float CORNER_ANGLES[5] = {2.356194496154785f, 3.9269909858703613f, 5.4977874755859375f,
                                               7.0685834884643555f, 8.63938045501709f};
        // With four sides the spread is an angle, here taken through its tangent. The corners sit
        // on diagonals, so their x is about 0.707 times this value: a result of 10 puts them near
        // -7.07 and 7.07.
        const float halfWidth =
            static_cast<float>(std::tan(static_cast<double>(parameters->m_fSpread)) * length);
        // A window height of 0 would divide by zero, so the proportion falls back to 1.
        const uint32_t realHeight = m_pPrivate->m_nRealHeight;
        const double aspect =
            realHeight != 0 ? static_cast<double>(m_pPrivate->m_nRealWidth) / static_cast<double>(realHeight)
                            : 1.0;
        const float halfHeight = static_cast<float>(halfWidth * aspect);
        // Five corners for four sides: the fifth angle is the first plus a full turn.
        for (uint32_t k = 0; k < 5; ++k)
        {
            const double angle = CORNER_ANGLES[k];
            SetVertex(k + 1, static_cast<float>(std::cos(angle) * halfWidth),
                      static_cast<float>(std::sin(angle) * halfHeight), baseZ, base, 0.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0);
        }
    }
    else
    {
        // For other side counts the spread is a plain factor, not an angle: spread 0.5 and length
        // 10 give a radius of 2.5. Changing the side count to or from 4 therefore changes what the
        // same spread value means.
        const double radius = static_cast<double>(parameters->m_fSpread) * length * 0.5;
        const float step = static_cast<float>(SHAPE_TWO_PI / sides);
        float theta = 0.0f;
        for (uint32_t k = 1; k <= sides + 1; ++k)
        {
            // Advanced before use, so the base starts one step past the quarter turn and its last
            // vertex falls on the first again, apart from rounding.
            theta += step;
            const double angle = static_cast<double>(theta) + SHAPE_PI / 2.0;
            SetVertex(k, static_cast<float>(std::cos(angle) * radius),
                      static_cast<float>(std::sin(angle) * radius), baseZ, base, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                      0);
        }
    }
    const uint32_t vertexCount = static_cast<uint32_t>(count);
    SetBatch(0, 0, vertexCount, 0, vertexCount, sides, PRIMITIVE_TRIANGLE_FAN, CULL_BOTH_FACES, -1);
    Unlock(1);
    return RESULT_OK;
}

namespace
{
// The terrain's heights in the mesh record: vertex j (n + 1) + i, i along x, j along z.
class CTerrainHeights
{
public:
    // Keeps only the pointer: the record stays owned by the file object, and At must not be called
    // once that file is discarded.
    CTerrainHeights(C3DObjectRawData* record, uint32_t cells) : m_pRecord(record), m_nCells(cells) {}

    // Neighbours in x are 1 apart and neighbours in z are n + 1 apart. With 2 cells, vertex (1, 2)
    // is number 7.
    uint32_t Number(uint32_t i, uint32_t j) const { return j * (m_nCells + 1) + i; }
    float& At(uint32_t i, uint32_t j)
    {
        // Three floats per position, the middle one being the height. The index is widened before
        // the multiplication so that it can't wrap in 32 bits.
        return m_pRecord->m_pPositions[3 * static_cast<size_t>(Number(i, j)) + 1];
    }

    // One 3 x 3 block sum per vertex, wrapping around the edges, times 0.1, stored in place; the last row
    // and column are copied onto the first so that opposite edges stay equal.
    void Smooth()
    {
        const uint32_t n = m_nCells;
        const uint32_t side = n + 1;
        // Works in place, so a sum mixes neighbours already smoothed in this pass with ones still
        // to come. The result depends on the visiting order; reordering the loops or splitting
        // them across threads would change the terrain.
        for (uint32_t a = 0; a <= n; ++a)
        {
            for (uint32_t b = 0; b <= n; ++b)
            {
                double sum = 0.0;
                for (uint32_t da = 0; da < 3; ++da)
                    for (uint32_t db = 0; db < 3; ++db)
                        sum += At((a + da + n) % side, (b + db + n) % side);
                // Nine values times 0.1 also shrink the heights: a flat field of 100 becomes 90,
                // and 81 after a second pass.
                const float value = static_cast<float>(sum * 0.1);
                At(a, b) = value;
                // The last corner lies on both seams, so all four corners take its value. The
                // branches below would update just one of the others.
                if (b == n && a == n)
                    At(0, 0) = At(n, 0) = At(0, n) = value;
                else if (b == n)
                    At(a, 0) = value;
                else if (a == n)
                    At(0, b) = value;
            }
        }
    }

private:
    C3DObjectRawData* m_pRecord;
    uint32_t m_nCells;
};

// The file object's record is given back and the file deleted.
void DiscardFile(C3DObjectFile* file)
{
    file->Release();
    delete file;
}
} // namespace

ResultCode C3DObjectPrivate::CreateTerrain(const C3DPrimitiveTerrain* parameters)
{
    const uint32_t n = parameters->m_nCells;
    // No cell: nothing to divide the size by.
    if (n == 0)
        return RESULT_FAIL;
    const uint64_t side = static_cast<uint64_t>(n) + 1;
    const uint64_t vertexCount64 = CountProduct(side, side);
    const uint64_t indexCount64 = CountProduct(6ull * n, n);
    // The index count is the tighter limit: 26754 cells still fit, 26755 do not. Past this check
    // the 32-bit products further down can't wrap.
    if (vertexCount64 > 0xFFFFFFFFull || indexCount64 > 0xFFFFFFFFull)
        return RESULT_FAIL;
    const uint32_t vertexCount = static_cast<uint32_t>(vertexCount64);
    const uint32_t indexCount = static_cast<uint32_t>(indexCount64);

    // Built as a mesh record and loaded as one.
    C3DObjectFile* file = new (std::nothrow) C3DObjectFile(m_pPrivate);
    if (file == nullptr)
        return RESULT_FAIL;
    // From here on each way out must go through DiscardFile, also when Create fails.
    if (Failed(file->Create(1, vertexCount, indexCount)))
    {
        DiscardFile(file);
        return RESULT_FAIL;
    }
    C3DObjectRawData* record = file->GetRawData();
    CTerrainHeights heights(record, n);

    const float cell = static_cast<float>(static_cast<double>(parameters->m_fSize) / n);
    const double half = n * static_cast<double>(cell) * 0.5;
    const double step = 1.0 / n;
    for (uint32_t i = 0; i <= n; ++i)
    {
        // One random draw per vertex, z running fastest. Swapping the loops would hand the same
        // draws to other vertices.
        for (uint32_t j = 0; j <= n; ++j)
        {
            const size_t k = heights.Number(i, j);
            float* position = &record->m_pPositions[3 * k];
            position[0] = static_cast<float>(i * static_cast<double>(cell) - half);
            position[2] = static_cast<float>(j * static_cast<double>(cell) - half);
            // 45 % of the vertices start raised.
            position[1] = Random(m_pPrivate) * (1.0 / 4294967296.0) >= 0.55 ? 100.0f : 0.0f;
            record->m_pColors[k] = WHITE;
            record->m_pSecondColors[k] = WHITE;
            record->m_pUVs[2 * k] = static_cast<float>((i == 0 ? 0.0 : step * i) * parameters->m_fUScale);
            // Runs against z: v is the full scale at j = 0 and falls to about 0 at j = n.
            record->m_pUVs[2 * k + 1] =
                static_cast<float>((j == 0 ? 1.0 : 1.0 - step * j) * parameters->m_fVScale);
        }
    }
    // Both passes must come before the height mapping, which relies on their shrunken range of
    // about 0 to 81.
    heights.Smooth();
    heights.Smooth();
    const double low = parameters->m_fLowHeight;
    const double range = static_cast<double>(parameters->m_fHighHeight) - low;
    for (uint32_t k = 0; k < vertexCount; ++k)
    {
        float& y = record->m_pPositions[3 * static_cast<size_t>(k) + 1];
        // Turns the field over: 0 becomes the high height, 25 the middle and 50 the low one.
        // Values above 50 go beyond the low height; with low 0 and high 10, a value of 81 ends at
        // -6.2.
        y = static_cast<float>(low + (1.0 - 0.02 * y) * range);
    }
    uint32_t position = 0;
    for (uint32_t c = 1; c <= n; ++c)
    {
        for (uint32_t r = 0; r < n; ++r)
        {
            // The cell's corner one step on in z; b is one step on in x and d is opposite the
            // corner. With 2 cells the first cell gives 3, 1, 0 and 4, 1, 3, both facing +y.
            const uint32_t a = heights.Number(c - 1, r + 1);
            const uint32_t b = heights.Number(c, r);
            const uint32_t corner = heights.Number(c - 1, r);
            const uint32_t d = a + 1;
            for (uint32_t index : {a, b, corner, d, b, a})
                record->m_pIndices[position++] = index;
        }
    }
    // Sets the border to height 0 itself, not to the low height. It has to follow the mapping,
    // which would turn a 0 into the high height.
    if (!parameters->m_bKeepEdges)
    {
        for (uint32_t k = 0; k <= n; ++k)
            heights.At(k, 0) = heights.At(k, n) = heights.At(0, k) = heights.At(n, k) = 0.0f;
    }
    record->m_pBatches[0] =
        C3DBatch{0, 0, vertexCount, 0, indexCount, 2 * n * n, PRIMITIVE_TRIANGLE_LIST, CULL_CCW};

    // Pending normal requests are dropped, since the normals are computed explicitly after
    // loading.
    m_nFormat &= ~static_cast<uint32_t>(OBJECT_FORMAT_COMPUTE_NORMALS | OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS);
    const ResultCode loaded = LoadFromRaw(file, nullptr, nullptr, nullptr);
    // Done before the result is tested, so the file is given back on success and on failure alike.
    // The record pointer must not be used after this.
    DiscardFile(file);
    if (Failed(loaded))
        return RESULT_FAIL;

    // Normals, then equal normals across the seams and at the four corners, so that tiles meet smoothly.
    Lock();
    ComputeNormals();
    C3DMath* math = m_pPrivate->m_p3DMath;
    const auto share = [&](std::initializer_list<uint32_t> vertices, double factor)
    {
        double sum[3] = {0.0, 0.0, 0.0};
        // Reads all the normals before writing any. The sum is normalised afterwards, so the
        // factor affects its length, not its direction.
        for (uint32_t vertex : vertices)
        {
            const C3DVector3 normal = GetVertexNormal(vertex);
            sum[0] += normal.x;
            sum[1] += normal.y;
            sum[2] += normal.z;
        }
        const float scaled[3] = {static_cast<float>(sum[0] * factor), static_cast<float>(sum[1] * factor),
                                 static_cast<float>(sum[2] * factor)};
        float normal[3];
        math->Vec3Normalize(normal, scaled);
        for (uint32_t vertex : vertices)
            SetVertexNormal(vertex, normal[0], normal[1], normal[2]);
    };
    // The file is gone by now, but Number needs only the cell count and stays usable. These loops
    // pair the two z edges, then the two x edges.
    for (uint32_t i = 0; i <= n; ++i)
        share({heights.Number(i, 0), heights.Number(i, n)}, 0.5);
    for (uint32_t j = 0; j <= n; ++j)
        share({heights.Number(0, j), heights.Number(n, j)}, 0.5);
    share({heights.Number(0, 0), heights.Number(n, 0), heights.Number(0, n), heights.Number(n, n)}, 1.0);
    Unlock(0);
    return RESULT_OK;
}

ResultCode C3DObjectPrivate::CreateTube(C3DPrimitiveTube* parameters)
{
    if (parameters->m_nAxis > PRIMITIVE_AXIS_XZ || parameters->m_nTextureMode > 1)
        return RESULT_FAIL;
    // Written into the caller's struct, as is the raised segment count below.
    parameters->m_nFlag = 1;
    parameters->m_nSegments = std::max<uint32_t>(parameters->m_nSegments, 3);
    const uint32_t n = parameters->m_nSegments;
    // One upper and one lower vertex per step. As the last pair repeats the first, n segments give
    // n - 1 sides: 5 segments make a four-sided tube.
    const uint64_t count = 2 * static_cast<uint64_t>(n);
    if (Failed(BeginMesh(this, 1, count, count, false)))
        return RESULT_FAIL;
    SetSequentialIndices();

    const bool alongZ = parameters->m_nAxis == PRIMITIVE_AXIS_XZ;
    const double top = parameters->m_fTopDiameter / 2.0;
    const double bottom = parameters->m_fBottomDiameter / 2.0;
    const double halfHeight = parameters->m_fHeight / 2.0;
    for (uint32_t k = 0; k < n; ++k)
    {
        // The last pair closes the seam at a full turn.
        const float theta = static_cast<float>(k * SHAPE_TWO_PI / (n - 1));
        const double s = std::sin(static_cast<double>(theta));
        const double c = std::cos(static_cast<double>(theta));
        // A ring point of the radius at the height: around y, or around z.
        const auto ring = [&](double radius, double height, float* out)
        {
            // Sine and cosine change places between the two cases, so that the strip of upper and
            // lower vertices faces outwards around either axis. The YZ axis value takes the same
            // path as XY, around y.
            const double point[3] = {alongZ ? c * radius : s * radius, alongZ ? s * radius : height,
                                     alongZ ? height : c * radius};
            for (int axis = 0; axis < 3; ++axis)
                out[axis] = static_cast<float>(point[axis]);
        };
        float upper[3], lower[3];
        ring(top, halfHeight, upper);
        ring(bottom, -halfHeight, lower);
        // Texture mode 1 keeps these values: u runs from 1 at the top to 0 at the bottom and
        // doesn't change around the tube.
        float upperUV[2] = {1.0f, 0.0f};
        float lowerUV[2] = {0.0f, 0.0f};
        if (parameters->m_nTextureMode == 0)
        {
            // Mode 0 wraps the texture around instead, u falling from the full scale at the first
            // pair to 0 at the closing one. The top stays at v = 0.
            const float u =
                static_cast<float>((1.0 - static_cast<double>(k) / (n - 1)) * parameters->m_fUScale);
            upperUV[0] = u;
            lowerUV[0] = u;
            lowerUV[1] = parameters->m_fBottomV;
        }
        SetVertex(2 * k, upper[0], upper[1], upper[2], parameters->m_nDiffuse, upperUV[0], upperUV[1], 0.0f,
                  1.0f, 0.0f, parameters->m_nSpecular);
        SetVertex(2 * k + 1, lower[0], lower[1], lower[2], parameters->m_nDiffuse, lowerUV[0], lowerUV[1],
                  0.0f, 1.0f, 0.0f, parameters->m_nSpecular);
    }

    const uint32_t vertexCount = static_cast<uint32_t>(count);
    // A strip has two triangles fewer than vertices: 10 vertices give 8.
    return EndShape(this, vertexCount, vertexCount, vertexCount - 2, PRIMITIVE_TRIANGLE_STRIP);
}

ResultCode C3DObjectPrivate::CreateDish(const C3DPrimitiveDish* parameters)
{
    const uint32_t n = parameters->m_nSegments;
    const uint32_t m = parameters->m_nRings;
    // No ring or segment: nothing to divide by, and no triangle.
    if (parameters->m_nAxis > PRIMITIVE_AXIS_XZ || n == 0 || m == 0)
        return RESULT_FAIL;
    const uint64_t vertexCount64 = CountProduct(static_cast<uint64_t>(m) + 1, n) + 1;
    // The centre fan has n triangles and each of the m - 1 bands around it has 2n. With 8 segments
    // and 3 rings that is 40 triangles. The zero check above keeps 2m - 1 from wrapping.
    const uint64_t triangles64 = CountProduct(2 * static_cast<uint64_t>(m) - 1, n);
    if (Failed(BeginMesh(this, 1, vertexCount64, CountProduct(3, triangles64), false)))
        return RESULT_FAIL;

    const uint32_t axis = parameters->m_nAxis;
    const C3DVector3 normal = AxisNormal(axis);
    const uint32_t diffuse = parameters->m_nDiffuse;
    const uint32_t specular = parameters->m_nSpecular;
    const float diameter = parameters->m_fDiameter;
    const float depth = parameters->m_fDepth;
    const float growth = parameters->m_fGrowth;
    SetVertex(0, 0.0f, 0.0f, 0.0f, diffuse, 0.5f, 0.5f, normal.x, normal.y, normal.z, specular);

    const float step = static_cast<float>(SHAPE_TWO_PI / n);
    float ringDiameter = static_cast<float>(static_cast<double>(diameter) / m);
    float sunk = depth; // depth x growth^r
    for (uint32_t r = 0; r < m; ++r)
    {
        if (r > 0)
        {
            // Moves the ring by a fixed share of what is left to the full diameter. Diameter 8, 4
            // rings and growth 0.5 give 2, 5, 6.5 and 7.25, so the outer ring need not reach the
            // full diameter.
            ringDiameter =
                static_cast<float>(ringDiameter + (static_cast<double>(diameter) - ringDiameter) * growth);
            sunk = static_cast<float>(static_cast<double>(sunk) * growth);
        }
        // Ring 0 stays level with the centre, which makes the middle a flat disc. With depth 4 and
        // growth 0.5 the rings then lie at 0, 2, 3 and 3.5, approaching the depth.
        const double height = r == 0 ? 0.0 : static_cast<double>(depth) - sunk;
        const double radius = ringDiameter / 2.0;
        // A dish of no diameter maps every vertex to the texture's centre.
        const double spread = diameter != 0.0f ? ringDiameter / static_cast<double>(diameter) : 0.0;
        float theta = 0.0f;
        for (uint32_t k = 0; k < n; ++k)
        {
            theta += step;
            const double s = std::sin(static_cast<double>(theta)) * radius;
            const double c = std::cos(static_cast<double>(theta)) * radius;
            double x = s, y = c, z = height;
            if (axis == PRIMITIVE_AXIS_YZ)
            {
                x = height;
                y = c;
                z = s;
            }
            else if (axis == PRIMITIVE_AXIS_XZ)
            {
                x = s;
                y = height;
                z = c;
            }
            // The texture is laid flat across the dish by relative ring size: a ring at half the
            // full diameter reaches from 0.25 to 0.75.
            const float u = static_cast<float>(0.5 + 0.5 * spread * std::cos(theta - SHAPE_PI / 2.0));
            const float v = static_cast<float>(0.5 + 0.5 * spread * std::sin(theta - SHAPE_PI / 2.0));
            SetVertex(r * n + k + 1, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      diffuse, u, v, normal.x, normal.y, normal.z, specular);
        }
    }

    CTriangleIndices triangle(this);
    for (uint32_t k = 1; k < n; ++k)
        triangle(0, k, k + 1);
    // Closes the fan from the last ring vertex to the first. Rings here hold n vertices and no
    // repeated one.
    triangle(0, n, 1);
    for (uint32_t r = 1; r < m; ++r)
    {
        for (uint32_t k = 0; k < n; ++k)
        {
            // Wraps at the end of the ring for the same reason. With n = 4, r = 1 and k = 3 the
            // vertices are inner 4, innerNext 1, outer 8 and outerNext 5, giving the triangles 4,
            // 8, 5 and 1, 4, 5.
            const uint32_t next = (k + 1) % n;
            const uint32_t inner = (r - 1) * n + k + 1;
            const uint32_t innerNext = (r - 1) * n + next + 1;
            const uint32_t outer = r * n + k + 1;
            const uint32_t outerNext = r * n + next + 1;
            triangle(inner, outer, outerNext);
            triangle(innerNext, inner, outerNext);
        }
    }

    const uint32_t triangles = static_cast<uint32_t>(triangles64);
    return EndShape(this, static_cast<uint32_t>(vertexCount64), 3 * triangles, triangles,
                    PRIMITIVE_TRIANGLE_LIST);
}
