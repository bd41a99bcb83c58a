/*
 * One fixture model serves both directions. It is encoded to bytes and read by Read3dxBytes, or
 * put straight into a record by FillRecord, and ExpectRecordMatches then compares the record with
 * the model. The flags given to that comparison say which fields the file stored. Values are moved
 * with memcpy wherever the exact bits matter. The helpers with ASSERT macros return void, and a
 * failed ASSERT leaves only the helper, not the test that called it.
 */
#pragma once
// Fixtures of the model-file tests: a two-subset mesh with a distinct value in every field, loading
// ".3dx" bytes, filling a record from a fixture and comparing a record with one.
#include "engine3d/object_file.h"
#include "tools/file_writers/model_3dx_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Subset 0: a triangle list of 3 vertices; subset 1: a strip of 4. Every vertex field, name and material
// value differs; the second material's flag word is a NaN pattern that float arithmetic would change.
inline Model3dxFixture TwoSubsetModel()
{
    Model3dxFixture model;
    for (int k = 0; k < 7; ++k)
    {
        Model3dxVertex v;
        // The values derived from k are halves, quarters and eighths, which a float holds exactly,
        // so the comparisons need no tolerance.
        const float f = static_cast<float>(k);
        v.position[0] = f + 0.5f;
        v.position[1] = -f;
        v.position[2] = 2 * f;
        v.normal[0] = 0.25f;
        v.normal[1] = f / 8;
        v.normal[2] = -1;
        // The product is at most 0x666666 for k = 6 and never reaches the top byte.
        v.color = 0xFF000000u | static_cast<uint32_t>(k * 0x111111);
        v.secondColor = 0x80000000u + static_cast<uint32_t>(k);
        v.uv[0] = f / 4;
        v.uv[1] = 1 - f / 8;
        model.vertices.push_back(v);
    }
    // The first three indices belong to subset 0 and the last four to subset 1. They count from
    // the subset's own first vertex: the final 3 means vertex 3 + 3 = 6.
    model.indices = {0, 2, 1, 0, 1, 2, 3};
    Model3dxSubset a;
    // The ids 7 and 9 differ from the subsets' positions 0 and 1, so a reader that numbered the
    // subsets itself would be noticed.
    a.id = 7;
    a.vertexCount = 3;
    a.indexCount = 3;
    a.primitiveCount = 1;
    a.primitiveType = 1;
    a.cullMode = 1;
    a.textureName = "textures/a.png";
    a.textureFlags = 3;
    a.textureFormat = 0x52;
    // The steps are sixteenths, from 0.0625 to 1.0625, and are exact in a float.
    for (int i = 0; i < 17; ++i)
        a.material[i] = 0.0625f * static_cast<float>(i + 1);
    Model3dxSubset b;
    b.id = 9;
    // Subset 1 follows directly on subset 0, and 3 + 4 uses up all 7 vertices. The index run below
    // does the same.
    b.firstVertex = 3;
    b.vertexCount = 4;
    b.firstIndex = 3;
    b.indexCount = 4;
    b.primitiveCount = 2;
    b.primitiveType = 0;
    b.cullMode = 2;
    b.textureName = "textures/b.tga";
    b.textureFlags = 1;
    b.textureFormat = 0x40;
    for (int i = 0; i < 17; ++i)
        b.material[i] = 0.5f + static_cast<float>(i);
    const uint32_t flagWord = 0x7F800001u;
    // The pattern has its quiet bit clear, and a float operation may set it, giving 0x7FC00001.
    // The word is placed by memcpy for that reason, and after the loop, which would overwrite it.
    std::memcpy(&b.material[3], &flagWord, 4);
    model.subsets = {a, b};
    return model;
}

inline ResultCode Read3dxBytes(C3DObjectFile& file, const std::string& bytes)
{
    // The name needs its folder part: without one no extension is found and the bytes are refused.
    return file.MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), u"meshes/model.3dx");
}

// The fixture's content as a record of the file (index width as the fixture has it).
inline void FillRecord(C3DObjectFile& file, const Model3dxFixture& model)
{
    // Create makes the arrays that the rest of the function fills, so it has to come first and
    // with the model's exact counts.
    ASSERT_EQ(file.Create(static_cast<uint32_t>(model.subsets.size()),
                          static_cast<uint32_t>(model.vertices.size()),
                          static_cast<uint32_t>(model.indices.size())),
              RESULT_OK);
    C3DObjectRawData* r = file.GetRawData();
    // The width is only noted here. The record takes the indices as full values whatever the width
    // says.
    r->m_nIndexWidth = model.indexWidth;
    for (size_t i = 0; i < model.indices.size(); ++i)
        r->m_pIndices[i] = model.indices[i];
    for (size_t k = 0; k < model.vertices.size(); ++k)
    {
        const Model3dxVertex& v = model.vertices[k];
        // Positions and normals take three floats per vertex and texture coordinates two, so
        // vertex 2 starts at 6 and 4.
        std::memcpy(&r->m_pPositions[3 * k], v.position, 12);
        std::memcpy(&r->m_pNormals[3 * k], v.normal, 12);
        r->m_pColors[k] = v.color;
        r->m_pSecondColors[k] = v.secondColor;
        std::memcpy(&r->m_pUVs[2 * k], v.uv, 8);
    }
    for (uint32_t k = 0; k < model.subsets.size(); ++k)
    {
        const Model3dxSubset& s = model.subsets[k];
        // The initialiser relies on the member order of C3DBatch, which is also the order of the
        // batch words in layout 16.
        r->m_pBatches[k] = {s.id,         s.firstVertex,    s.vertexCount,   s.firstIndex,
                            s.indexCount, s.primitiveCount, s.primitiveType, s.cullMode};
        CopyRawName(r->TextureName(k), s.textureName.c_str(), s.textureName.size());
        r->m_pTextureFlags[k] = s.textureFlags;
        r->m_pTextureFormats[k] = s.textureFormat;
        // A byte copy keeps the NaN flag word as it is. The material must have the size of the
        // fixture's 17 floats.
        std::memcpy(&r->m_pMaterials[k], s.material, sizeof(C3DMaterial));
    }
}

// Gives the float's bit pattern for comparing. A NaN is not equal to itself under ==, so the
// second material's flag word could never match as a float.
inline uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The record holds the fixture's fields that the flags select; the others have their creation values.
inline void ExpectRecordMatches(const C3DObjectRawData& r, const Model3dxFixture& model, uint32_t flags)
{
    // The counts are asserted first because the loops below index the record's arrays by the
    // model's sizes.
    ASSERT_EQ(r.m_nSubsetCount, model.subsets.size());
    ASSERT_EQ(r.m_nVertexCount, model.vertices.size());
    ASSERT_EQ(r.m_nIndexCount, model.indices.size());
    // No flag governs the indices, nor the batches further down, so both are compared in full.
    for (size_t i = 0; i < model.indices.size(); ++i)
        EXPECT_EQ(r.m_pIndices[i], model.indices[i]) << "index " << i;
    // A default-constructed vertex stands in for each field group that the flags leave out.
    const Model3dxVertex zero;
    for (size_t k = 0; k < model.vertices.size(); ++k)
    {
        const Model3dxVertex& v = model.vertices[k];
        const Model3dxVertex& p = flags & C3DX_POSITION ? v : zero;
        const Model3dxVertex& n = flags & C3DX_NORMAL ? v : zero;
        const Model3dxVertex& t = flags & C3DX_UV ? v : zero;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(r.m_pPositions[3 * k + i], p.position[i]) << "vertex " << k;
            EXPECT_EQ(r.m_pNormals[3 * k + i], n.normal[i]) << "vertex " << k;
        }
        EXPECT_EQ(r.m_pColors[k], flags & C3DX_COLOR ? v.color : 0u) << "vertex " << k;
        EXPECT_EQ(r.m_pSecondColors[k], flags & C3DX_SECOND_COLOR ? v.secondColor : 0u) << "vertex " << k;
        EXPECT_EQ(r.m_pUVs[2 * k], t.uv[0]) << "vertex " << k;
        EXPECT_EQ(r.m_pUVs[2 * k + 1], t.uv[1]) << "vertex " << k;
    }
    // An unselected material is expected to equal the default one, while unselected texture words
    // are 0 and the name is empty.
    const Model3dxSubset plain;
    for (uint32_t k = 0; k < model.subsets.size(); ++k)
    {
        const Model3dxSubset& s = model.subsets[k];
        const C3DBatch& b = r.m_pBatches[k];
        EXPECT_EQ(b.m_nId, s.id);
        EXPECT_EQ(b.m_nFirstVertex, s.firstVertex);
        EXPECT_EQ(b.m_nVertexCount, s.vertexCount);
        EXPECT_EQ(b.m_nFirstIndex, s.firstIndex);
        EXPECT_EQ(b.m_nIndexCount, s.indexCount);
        EXPECT_EQ(b.m_nPrimitiveCount, s.primitiveCount);
        EXPECT_EQ(b.m_nPrimitiveType, s.primitiveType);
        EXPECT_EQ(b.m_nCullMode, s.cullMode);
        EXPECT_EQ(std::string(r.TextureName(k)), flags & C3DX_TEXTURE_NAME ? s.textureName : "");
        EXPECT_EQ(r.m_pTextureFlags[k], flags & C3DX_TEXTURE_FLAGS ? s.textureFlags : 0u);
        EXPECT_EQ(r.m_pTextureFormats[k], flags & C3DX_TEXTURE_FORMAT ? s.textureFormat : 0u);
        const float* expected = flags & C3DX_MATERIAL ? s.material : plain.material;
        // The material is taken out as 17 plain floats, so that a mismatch can be reported by its
        // number.
        float actual[17];
        std::memcpy(actual, &r.m_pMaterials[k], sizeof(actual));
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(Bits(actual[i]), Bits(expected[i])) << "subset " << k << " material value " << i;
    }
}
