/*
 * Checks how vertices are stored for OpenGL and how they read back. Values go in through the
 * setters and are compared both as raw bytes and through the getters, so a conversion made on
 * storing must be undone on reading. The tests also fix what happens to fields a format lacks, to
 * vertex numbers past the end and to an object whose buffers are gone.
 */
#include "render_gl/object_gl_kinds.h"

#include "tests/render_gl/gl_fixture.h"

#include <cstring>

namespace
{
using VerticesGLTest = CGLFixture;

TEST_F(VerticesGLTest, FieldsAreStoredInTheOpenGLOrder)
{
    // Offsets and strides are in bytes. Format 0x8 is a position of 12 and a colour of 4; 0x10
    // adds a coordinate pair of 8, giving 24.
    const struct
    {
        uint32_t m_nFormat;
        uint8_t m_nStride;
        int m_nDiffuse;
        int m_nUV; // -1: none
        bool m_bUV2;
        bool m_bNormal;
        bool m_bSpecular;
    } CASES[] = {{0x2, 40, 24, 32, false, true, true},
                 {0x4, 48, 24, 32, true, true, true},
                 {0x8, 16, 12, -1, false, false, false},
                 {0x10, 24, 12, 16, false, false, false}};
    for (const auto& c : CASES)
    {
        C3DObject* object = Engine()->CreateObject(c.m_nFormat, 0);
        ASSERT_EQ(object->Create(1, 3, 3), RESULT_OK);
        uint8_t stride = 0;
        // Fetched once and read after the writes below, so setting a vertex must not move the
        // array.
        const uint8_t* vertices = static_cast<const uint8_t*>(object->GetVertices(&stride));
        ASSERT_NE(vertices, nullptr);
        EXPECT_EQ(stride, c.m_nStride) << c.m_nFormat;

        object->SetVertex(1, 1, 2, 3, 0x80112233, 0.25f, 0.1f, 0, 1, 0, 0x44556677);
        const uint8_t* vertex = vertices + stride;
        float position[3];
        std::memcpy(position, vertex, sizeof(position));
        EXPECT_EQ(position[2], 3.0f);
        // Diffuse bytes in memory: red, green, blue, alpha.
        EXPECT_EQ(vertex[c.m_nDiffuse], 0x11) << c.m_nFormat;
        EXPECT_EQ(vertex[c.m_nDiffuse + 2], 0x33) << c.m_nFormat;
        EXPECT_EQ(vertex[c.m_nDiffuse + 3], 0x80) << c.m_nFormat;
        EXPECT_EQ(object->GetVertexColor(1), 0x80112233u) << c.m_nFormat;

        const C3DVector2 uv = object->GetVertexUV(1);
        const C3DVector2 uv2 = object->GetVertexUV2(1);
        if (c.m_nUV >= 0)
        {
            float stored[2];
            std::memcpy(stored, vertex + c.m_nUV, sizeof(stored));
            EXPECT_FLOAT_EQ(stored[1], 0.9f) << c.m_nFormat; // 1 - v
            EXPECT_FLOAT_EQ(uv.x, 0.25f);
            // The value comes back as 1 - (1 - 0.1), which need not be the same float, hence the
            // tolerance.
            EXPECT_NEAR(uv.y, 0.1f, 1e-6);
        }
        else
        {
            // Without stored coordinates v must be 0 too, not the 1 that flipping a zero would
            // give.
            EXPECT_EQ(uv.x, 0.0f);
            EXPECT_EQ(uv.y, 0.0f);
        }
        EXPECT_NEAR(uv2.y, c.m_bUV2 ? 0.1f : 0.0f, 1e-6) << c.m_nFormat; // SetVertex fills both pairs
        EXPECT_EQ(object->GetVertexNormal(1).y, c.m_bNormal ? 1.0f : 0.0f) << c.m_nFormat;
        EXPECT_EQ(object->GetVertexSpecular(1), c.m_bSpecular ? 0x44556677u : 0u) << c.m_nFormat;

        // A field the format lacks leaves the caller's output alone.
        float normal[3] = {7, 7, 7};
        uint32_t specular = 7;
        object->GetVertex(1, nullptr, nullptr, nullptr, normal, &specular);
        EXPECT_EQ(normal[1], c.m_bNormal ? 1.0f : 7.0f);
        EXPECT_EQ(specular, c.m_bSpecular ? 0x44556677u : 7u);

        // Vertex numbers past the array are ignored.
        object->SetVertexColor(3, 0xFFFFFFFF);
        // Vertex 3 is the first past the array of three; this one would land megabytes beyond it.
        object->SetVertexPosition(1000000, 1, 1, 1);
        EXPECT_EQ(object->GetVertexColor(3), 0u);
        Engine()->ReleaseObject(object);
    }
}

TEST_F(VerticesGLTest, SecondCoordinatesAreTheirOwn)
{
    C3DObject* object = Engine()->CreateObject(0x4, 0);
    ASSERT_EQ(object->Create(1, 1, 1), RESULT_OK);
    object->SetVertexUV(0, 0.5f, 0.5f);
    // SetVertex fills both pairs, but these setters must each leave the other pair alone.
    object->SetVertexUV2(0, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(object->GetVertexUV(0).x, 0.5f);
    EXPECT_FLOAT_EQ(object->GetVertexUV2(0).x, 0.75f);
    EXPECT_FLOAT_EQ(object->GetVertexUV2(0).y, 0.0f);
}

TEST_F(VerticesGLTest, ReleasedBuffersLeaveNoVertices)
{
    C3DObject* object = Engine()->CreateObject(0x10, 0);
    ASSERT_EQ(object->Create(1, 4, 4), RESULT_OK);
    EXPECT_EQ(object->ReleaseBuffers(), RESULT_OK);
    uint8_t stride = 0;
    EXPECT_EQ(object->GetVertices(&stride), nullptr);
    object->SetVertexColor(0, 0xFFFFFFFF); // no array: nothing happens
    EXPECT_EQ(object->GetVertexColor(0), 0u);
}
} // namespace
