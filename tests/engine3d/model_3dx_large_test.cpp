// ".3dx" meshes large enough that their vertex blocks are read in several pieces.
#include "engine3d/object_file.h"
#include "tests/engine3d/model_test_support.h"
#include "tools/file_writers/model_3dx_writer.h"

#include <gtest/gtest.h>

namespace
{
// Two subsets of 700 and 901 vertices with distinct fields, so that a vertex decoded at the wrong place
// or a piece boundary that slips shows.
Model3dxFixture LargeModel(uint32_t flags)
{
    Model3dxFixture model;
    model.flags = flags;
    const uint32_t counts[2] = {700, 901};
    // The first vertex of the subset being built: 0, then 700, with 1601 vertices in the end.
    uint32_t first = 0;
    for (uint32_t s = 0; s < 2; ++s)
    {
        Model3dxSubset subset;
        subset.id = s;
        subset.firstVertex = first;
        subset.vertexCount = counts[s];
        subset.firstIndex = 3 * s;
        subset.indexCount = 3;
        subset.primitiveCount = 1;
        subset.textureName = s == 0 ? "a.png" : "b.png";
        model.subsets.push_back(subset);
        for (uint32_t k = 0; k < counts[s]; ++k)
        {
            // The number runs on across both subsets and stays below 1601, which a float holds
            // exactly, so positions can be compared without rounding.
            const float f = static_cast<float>(first + k);
            Model3dxVertex v;
            v.position[0] = f;
            v.position[1] = f + 0.25f;
            v.position[2] = -f;
            // The added 1 keeps vertex 0 from dividing by zero.
            v.normal[0] = 1.0f / (f + 1);
            v.normal[2] = f * 2;
            v.color = 0xFF000000u + first + k;
            v.secondColor = 0x00FF0000u + first + k;
            v.uv[0] = f / 1024;
            v.uv[1] = 1 - f / 2048;
            model.vertices.push_back(v);
        }
        for (uint32_t i = 0; i < 3; ++i)
            model.indices.push_back(i * 300);
        first += counts[s];
    }
    return model;
}

TEST(Model3dxLargeTest, VertexBlocksReadInPiecesMatchTheFile)
{
    struct Case
    {
        uint32_t m_nLayout;
        uint32_t m_nFlags;
    };
    // The two partial sets leave out different fields, so the size of a stored vertex and the
    // places of its fields change with them.
    const uint32_t partial = C3DX_POSITION | C3DX_UV | C3DX_TEXTURE_NAME;
    const uint32_t colours = C3DX_NORMAL | C3DX_COLOR | C3DX_SECOND_COLOR | C3DX_MATERIAL;
    const Case cases[] = {{16, C3DX_ALL}, {8, C3DX_ALL}, {4, C3DX_ALL}, {2, C3DX_ALL},
                          {16, partial},  {8, colours},  {4, partial}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layout " << c.m_nLayout << " flags " << std::hex << c.m_nFlags);
        Model3dxFixture model = LargeModel(c.m_nFlags);
        const std::string bytes = Encode3dx(model, c.m_nLayout);
        // Changes only the expected values, as the bytes are already encoded: from layout 2 the
        // reader is to give both subsets the texture flags 1 and the format 0x52.
        if (c.m_nLayout == 2)
            for (Model3dxSubset& s : model.subsets)
            {
                s.textureFlags = 1;
                s.textureFormat = 0x52;
            }
        C3DObjectFile file(nullptr);
        ASSERT_EQ(Read3dxBytes(file, bytes), RESULT_OK);
        ExpectRecordMatches(*file.GetRawData(), model, c.m_nFlags);
        file.Release();

        // Cut inside the last vertex of the file: the last piece comes up short.
        const size_t indexBytes = c.m_nLayout == 16 ? 4 + 4 * 3 : 4 * 3;
        C3DObjectFile cut(nullptr);
        EXPECT_EQ(Read3dxBytes(cut, bytes.substr(0, bytes.size() - indexBytes - 2)), RESULT_FAIL);
        cut.Release();
    }
}
} // namespace
