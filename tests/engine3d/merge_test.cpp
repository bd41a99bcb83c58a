// Rebuilding an object from others: the merged mesh, its batches, cull modes and textures, and the
// normal lines.
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/shape_mesh.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t LIT = OBJECT_FORMAT_LIT;

// z rotated a quarter turn (x goes to y), then moved by (10, 0, 0).
const float TURN_AND_MOVE[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};

// Sources and results are made by the world's recording engine, whose objects keep their vertices,
// indices and batches where a test can read them back.
class MergeTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }

    // One subset: a unit quad as a list of two triangles (indices 0, 1, 2, 2, 1, 3), every normal the
    // given one, vertex k coloured 0xFF000000 + tag * 16 + k.
    C3DObjectRecording* Quad(uint32_t tag, Vec3 normal, uint32_t renderFlags = 0, uint32_t cull = CULL_CCW)
    {
        // The cast relies on the recording engine creating recording objects; the tests need that
        // type for m_aVertices and the counters.
        C3DObjectRecording* object =
            static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT, renderFlags));
        if (Failed(object->Create(1, 4, 6)))
            return nullptr;
        object->Lock();
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        // The tag goes into both colours, so a merged vertex can be traced to its source: vertex 3
        // of tag 1 has the diffuse 0xFF000013 and the specular 1.
        for (uint32_t k = 0; k < 4; ++k)
            object->SetVertex(k, corners[k][0], corners[k][1], 0, 0xFF000000u + tag * 16 + k, corners[k][0],
                              corners[k][1], static_cast<float>(normal.x), static_cast<float>(normal.y),
                              static_cast<float>(normal.z), tag);
        const uint32_t indices[6] = {0, 1, 2, 2, 1, 3};
        for (uint32_t k = 0; k < 6; ++k)
            object->SetIndex(k, indices[k]);
        object->SetBatch(0, 0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST, cull, 7);
        object->Unlock(1);
        return object;
    }

    // The pixels come from m_Image, so the name needs no file behind it.
    C3DTexture* Texture(const WCHAR* name, uint32_t flags = TEXTURE_SHARED, uint32_t format = 0)
    {
        return Engine()->MakeTextureFromAddress(flags, format, m_Image.data(),
                                                static_cast<uint32_t>(m_Image.size()), name);
    }

    CRecordingWorld m_World;
    std::vector<uint8_t> m_Image = RawImage();
};

TEST_F(MergeTest, TheUnionKeepsSubsetsAndPlacesEachSourceByItsMatrix)
{
    C3DObjectRecording* a = Quad(1, {0, 0, -1});
    C3DObjectRecording* b = Quad(2, {1, 0, 0});
    b->SetMatrix(TURN_AND_MOVE);
    // Flags unlike the default, so that a material copied from the source would show in the check
    // of the defaults below.
    SetMaterialFlags(a->GetMaterial(0), 0x1234u);
    // Created with the extra format bit 0x2000, which the merge is expected to clear.
    C3DObjectRecording* merged = static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT | 0x2000u, 0));

    C3DObject* sources[2] = {a, b};
    ASSERT_EQ(merged->CreateFromObjects(sources, 2, nullptr), RESULT_OK);
    ASSERT_EQ(merged->GetSubsetCount(), 2u);
    ASSERT_EQ(merged->GetVertexCount(), 8u);
    ASSERT_EQ(merged->GetIndexBuffer()->GetIndexCount(), 12u);
    EXPECT_EQ(merged->m_nBadVertexCount, 0u);
    EXPECT_EQ(merged->m_nUnlockedAccessCount, 0u);

    C3DBatch second{};
    ASSERT_EQ(merged->GetBatchRecord(1, &second), RESULT_OK);
    EXPECT_EQ(second.m_nId, 1u);
    // The second source starts after the first one's 4 vertices and 6 indices.
    EXPECT_EQ(second.m_nFirstVertex, 4u);
    EXPECT_EQ(second.m_nVertexCount, 4u);
    EXPECT_EQ(second.m_nFirstIndex, 6u);
    EXPECT_EQ(second.m_nIndexCount, 6u);
    EXPECT_EQ(second.m_nPrimitiveCount, 2u);
    EXPECT_EQ(second.m_nPrimitiveType, static_cast<uint32_t>(PRIMITIVE_TRIANGLE_LIST));
    // Indices count from their batch's first vertex, so both halves hold the same values although
    // the second quad's vertices are 4 to 7.
    const uint32_t values[12] = {0, 1, 2, 2, 1, 3, 0, 1, 2, 2, 1, 3};
    for (uint32_t k = 0; k < 12; ++k)
        EXPECT_EQ(merged->GetIndex(k), values[k]) << k;

    // a as it is; b turned and moved, its normals left in its own space and not recomputed.
    const C3DRecordingVertex& a1 = merged->m_aVertices[1];
    EXPECT_EQ(PositionOf(a1).y, 1.0);
    EXPECT_EQ(a1.m_nDiffuse, 0xFF000011u);
    EXPECT_EQ(a1.m_vUV[1], 1.0f);
    EXPECT_EQ(NormalOf(a1).z, -1.0);
    // Vertex 4 + 2: the turn takes (1, 0, 0) to (0, 1, 0) and the move to (10, 1, 0). The normal
    // stays (1, 0, 0); turned along, it would be (0, 1, 0).
    const C3DRecordingVertex& b2 = merged->m_aVertices[6]; // b's (1, 0, 0)
    EXPECT_NEAR(b2.m_vPosition[0], 10.0f, 1e-6);
    EXPECT_NEAR(b2.m_vPosition[1], 1.0f, 1e-6);
    EXPECT_EQ(NormalOf(b2).x, 1.0);
    EXPECT_EQ(b2.m_nSpecular, 2u);
    // The turn takes (0, 1, 0) to (-1, 0, 0), and the move then gives x = 9.
    const C3DRecordingVertex& b1 = merged->m_aVertices[5]; // b's (0, 1, 0)
    EXPECT_NEAR(b1.m_vPosition[0], 9.0f, 1e-6);
    EXPECT_NEAR(b1.m_vPosition[1], 0.0f, 1e-6);
    EXPECT_EQ(merged->GetFormat() & 0x6000u, 0u);

    // Materials are the defaults.
    for (uint32_t s = 0; s < 2; ++s)
    {
        EXPECT_EQ(GetMaterialFlags(*merged->GetMaterial(s)), 0u);
        EXPECT_EQ(merged->GetMaterial(s)->m_fPower, 20.0f);
    }
    // Every merged triangle still draws from its own source's vertices.
    for (const MeshTriangle& t : DrawnTriangles(merged))
        for (uint32_t corner : t.m_aCorners)
            EXPECT_EQ(corner / 4, t.m_nSubset);
}

TEST_F(MergeTest, SourceRenderFlagsOverrideTheCullMode)
{
    struct Case
    {
        uint32_t m_nRenderFlags;
        uint32_t m_nOwn;
        uint32_t m_nMerged;
    };
    // Without a flag the batch's own mode is taken over, even a value such as 5. Of the flags 0x40
    // goes before 0x100, and 0x100 before 0x80: with 0x80 and 0x100 both set the result is
    // CULL_CW.
    const Case cases[] = {
        {0, CULL_CW, CULL_CW},
        {0, 5, 5},
        {0x40, CULL_CW, CULL_NONE},
        {0x80, CULL_CW, CULL_CCW},
        {0x100, 0, CULL_CW},
        {0x80 | 0x100, 0, CULL_CW},
        {0x40 | 0x100, CULL_CCW, CULL_NONE},
    };
    for (const Case& c : cases)
    {
        C3DObject* sources[1] = {Quad(1, {0, 0, 1}, c.m_nRenderFlags, c.m_nOwn)};
        C3DObject* merged = Engine()->CreateObject(LIT, 0);
        ASSERT_EQ(merged->CreateFromObjects(sources, 1, nullptr), RESULT_OK);
        EXPECT_EQ(merged->GetBatchCullMode(0), c.m_nMerged) << c.m_nRenderFlags << " own " << c.m_nOwn;
        // Both objects go before the next case, so that each case merges a fresh pair.
        Engine()->ReleaseObject(merged);
        Engine()->ReleaseObject(sources[0]);
    }
}

TEST_F(MergeTest, SharedTexturesAreCountedPerStage)
{
    C3DObject* a = Quad(1, {0, 0, 1});
    C3DObject* b = Quad(2, {0, 0, 1});
    const uint32_t size = static_cast<uint32_t>(m_Image.size());
    // The sources use different stages, 0 for a and 1 for b, so a merge that mixed up stage and
    // subset would put a texture in the wrong place.
    ASSERT_EQ(a->MakeTextureFromAddress(TEXTURE_SHARED, 0, m_Image.data(), size, 0, u"t/a.raw"), RESULT_OK);
    ASSERT_EQ(b->MakeTextureFromAddress(TEXTURE_SHARED, 0, m_Image.data(), size, 1, u"t/b.raw"), RESULT_OK);
    C3DTexture* ta = a->GetTexture(0, 0);
    C3DTexture* tb = b->GetTexture(0, 1);

    C3DObject* merged = Engine()->CreateObject(LIT, 0);
    C3DObject* sources[2] = {a, b};
    ASSERT_EQ(merged->CreateFromObjects(sources, 2, nullptr), RESULT_OK);
    // The second merge has to give back the references the first one took; otherwise the counts
    // below would be 3.
    ASSERT_EQ(merged->CreateFromObjects(sources, 2, nullptr), RESULT_OK); // again on the live result
    EXPECT_EQ(merged->GetTexture(0, 0), ta);
    EXPECT_EQ(merged->GetTexture(0, 1), nullptr);
    EXPECT_EQ(merged->GetTexture(1, 1), tb);
    // One reference is held by the source and one by the merged object.
    EXPECT_EQ(ta->GetRefCount(), 2);
    EXPECT_EQ(tb->GetRefCount(), 2);

    ASSERT_EQ(Engine()->ReleaseObject(merged), RESULT_OK);
    EXPECT_EQ(ta->GetRefCount(), 1);
    // Releasing the merged object destroys no texture, since the sources still hold theirs; each
    // texture goes with its own source.
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 2);
    ASSERT_EQ(Engine()->ReleaseObject(a), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 1);
    ASSERT_EQ(Engine()->ReleaseObject(b), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
}

TEST_F(MergeTest, WithAFolderTexturesAreLoadedAgainByName)
{
    TempDir folder;
    // Only this file is written; t/missing.raw has none, so its reload must fail.
    folder.Write("t/a.raw", std::string(m_Image.begin(), m_Image.end()));
    // The merge puts this prefix directly before each texture's name, so it has to end with the
    // separator.
    const std::u16string prefix = folder.WideFile("");

    C3DObject* a = Quad(1, {0, 0, 1});
    C3DObject* b = Quad(2, {0, 0, 1});
    // Flags and format differ from the helper's defaults, so the reloaded texture shows whether
    // they were carried over.
    C3DTexture* ta = Texture(u"t/a.raw", TEXTURE_SHARED | TEXTURE_REPEAT_U, 0x12);
    C3DTexture* missing = Texture(u"t/missing.raw");
    a->SetTexture(ta, 0, 1);
    b->SetTexture(missing, 0, 0);
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(missing, nullptr);

    C3DObject* merged = Engine()->CreateObject(LIT, 0);
    C3DObject* sources[2] = {a, b};
    // The missing file fails the merge but not the rest of it.
    EXPECT_EQ(merged->CreateFromObjects(sources, 2, prefix.c_str()), RESULT_FAIL);
    ASSERT_EQ(merged->GetSubsetCount(), 2u);
    C3DTexture* reloaded = merged->GetTexture(0, 1);
    ASSERT_NE(reloaded, nullptr);
    // The reload is registered under the full path, so it is a texture of its own and not another
    // reference to the shared one.
    EXPECT_NE(reloaded, ta);
    EXPECT_EQ(reloaded->GetFlags(), static_cast<uint32_t>(TEXTURE_SHARED | TEXTURE_REPEAT_U));
    EXPECT_EQ(reloaded->GetFormat(), 0x12u);
    EXPECT_EQ(reloaded->GetWidth(), 256);
    EXPECT_EQ(std::u16string(reloaded->GetName()), folder.WideFile("t/a.raw"));
    EXPECT_EQ(merged->GetTexture(1, 0), nullptr);
    // The failed reload leaves the slot empty and takes no reference to the source's texture.
    EXPECT_EQ(missing->GetRefCount(), 1);
    EXPECT_EQ(merged->GetVertexCount(), 8u);

    // A folder and name longer than the path buffer load nothing.
    const std::u16string deep = prefix + std::u16string(300, u'd') + u"/";
    EXPECT_EQ(merged->CreateFromObjects(sources, 1, deep.c_str()), RESULT_FAIL);
    // The texture loaded by the earlier merge is gone too, while the geometry is rebuilt from the
    // single source.
    EXPECT_EQ(merged->GetTexture(0, 1), nullptr);
    EXPECT_EQ(merged->GetVertexCount(), 4u);
}

TEST_F(MergeTest, AnObjectMergedWithItselfBringsNothing)
{
    C3DObject* a = Quad(1, {0, 0, 1});
    C3DObjectRecording* merged = Quad(2, {0, 0, 1});
    // The target is also its own first source. Only a's quad is left afterwards: vertex 3 has the
    // diffuse 0xFF000013 of tag 1, not the 0xFF000023 it had in the target's old quad.
    C3DObject* sources[2] = {merged, a};
    ASSERT_EQ(merged->CreateFromObjects(sources, 2, nullptr), RESULT_OK);
    EXPECT_EQ(merged->GetSubsetCount(), 1u);
    EXPECT_EQ(merged->GetVertexCount(), 4u);
    EXPECT_EQ(merged->m_aVertices[3].m_nDiffuse, 0xFF000013u);
    EXPECT_EQ(merged->m_nBadVertexCount, 0u);
}

TEST_F(MergeTest, NormalLinesRunFromPlacedVerticesAlongTheStoredNormals)
{
    C3DObjectRecording* source = static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT, 0));
    ASSERT_EQ(source->Create(1, 3, 3), RESULT_OK);
    source->Lock();
    // The three normals point along x, y and z, so each line's direction tells which source vertex
    // it came from.
    source->SetVertex(0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    source->SetVertex(1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0);
    source->SetVertex(2, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0);
    source->SetSequentialIndices();
    source->SetBatch(0, 0, 3, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST, CULL_CCW, -1);
    source->Unlock(1);
    source->SetMatrix(TURN_AND_MOVE);

    C3DObjectRecording* lines = static_cast<C3DObjectRecording*>(Engine()->CreateObject(LIT | 0x4000u, 0));
    C3DObject* sources[1] = {source};
    ASSERT_EQ(lines->CreateNormalsFromObjects(sources, 1, 2.0f, 0xFFABCDEFu), RESULT_OK);
    // Two vertices for each source vertex: source vertex k gives line vertices 2k, the start, and
    // 2k + 1, the end.
    ASSERT_EQ(lines->GetVertexCount(), 6u);
    ASSERT_EQ(lines->GetIndexBuffer()->GetIndexCount(), 6u);
    for (uint32_t k = 0; k < 6; ++k)
        EXPECT_EQ(lines->GetIndex(k), k);
    C3DBatch batch{};
    ASSERT_EQ(lines->GetBatchRecord(0, &batch), RESULT_OK);
    EXPECT_EQ(batch.m_nPrimitiveType, static_cast<uint32_t>(PRIMITIVE_LINE_LIST));
    EXPECT_EQ(batch.m_nPrimitiveCount, 3u);
    EXPECT_EQ(batch.m_nVertexCount, 6u);
    EXPECT_EQ(batch.m_nCullMode, static_cast<uint32_t>(CULL_NONE));

    // Vertex 1 of the source, (1, 0, 0) with the normal (0, 1, 0), sits at (10, 1, 0).
    const Vec3 from = PositionOf(lines->m_aVertices[2]);
    const Vec3 to = PositionOf(lines->m_aVertices[3]);
    EXPECT_NEAR(from.x, 10.0, 1e-6);
    EXPECT_NEAR(from.y, 1.0, 1e-6);
    EXPECT_NEAR(to.x, 10.0, 1e-6);
    // The matrix places the start but does not turn the normal: y is 1 + 2 * 1 = 3. A turned
    // normal would lead to (8, 1, 0) instead.
    EXPECT_NEAR(to.y, 3.0, 1e-6);
    for (const C3DRecordingVertex& v : lines->m_aVertices)
    {
        EXPECT_EQ(v.m_nDiffuse, 0xFFABCDEFu);
        // The line vertices carry no normal of their own, only the given colour.
        EXPECT_EQ(Length(NormalOf(v)), 0.0);
    }
}
} // namespace
