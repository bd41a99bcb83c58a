// The object's buffers: Create and its index kind, materials, colour, ReleaseBuffers and the normal
// requests carried out at Unlock.
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tools/engine3d_recording/object_recording.h"

#include <gtest/gtest.h>

namespace
{
// gtest builds a new fixture for each test, so the engine's counters of live objects start afresh.
class ObjectTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    CRecordingWorld m_World;
};

TEST_F(ObjectTest, CreateChoosesTheIndexKind)
{
    struct Case
    {
        uint32_t m_nFormat;
        uint32_t m_nVertices;
        uint32_t m_nIndices;
        uint32_t m_nFormatAfter;
        uint32_t m_nKind;
    };
    // 0x8000 asks for 16-bit indices and 0x10000 for 32-bit ones; with neither bit the counts
    // decide. More vertices than 16 bits can number turn a 0x8000 request into 0x10000 in the
    // object's format, while 70000 indices alone leave it at 16 bits, because the values stored
    // have to fit, not how many there are.
    const Case cases[] = {
        {0x10 | 0x8000, 70000, 6, 0x10 | 0x10000, INDEX_KIND_32}, // too many vertices for 16 bits
        {0x10, 4, 70000, 0x10, INDEX_KIND_32},
        {0x10 | 0x8000, 4, 70000, 0x10 | 0x8000, INDEX_KIND_16},
        {0x10, 4, 6, 0x10, INDEX_KIND_16},
        {0x10 | 0x10000, 4, 6, 0x10 | 0x10000, INDEX_KIND_32},
    };
    for (const Case& c : cases)
    {
        C3DObject* object = Engine()->CreateObject(c.m_nFormat, 0);
        ASSERT_EQ(object->Create(2, c.m_nVertices, c.m_nIndices), RESULT_OK);
        EXPECT_EQ(object->GetFormat(), c.m_nFormatAfter);
        ASSERT_NE(object->GetIndexBuffer(), nullptr);
        EXPECT_EQ(object->GetIndexBuffer()->m_nKind, c.m_nKind);
        EXPECT_EQ(object->GetIndexBuffer()->GetBatchCount(), 2u);
        uint8_t size = 0;
        object->GetIndices(&size);
        EXPECT_EQ(size, c.m_nKind == INDEX_KIND_16 ? 2 : 4);
        EXPECT_EQ(object->GetVertexCount(), c.m_nVertices);
        Engine()->ReleaseObject(object);
    }
}

TEST_F(ObjectTest, NewSubsetsHaveDefaultMaterialsAndEmptyStages)
{
    C3DObject* object = Engine()->CreateObject(0x2, 0);
    ASSERT_EQ(object->Create(3, 3, 3), RESULT_OK);
    for (uint32_t subset = 0; subset < 3; ++subset)
    {
        const C3DMaterial* m = object->GetMaterial(subset);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(GetMaterialFlags(*m), 0u); // diffuse alpha 0.0
        EXPECT_EQ(m->m_afDiffuse[0], 1.0f);
        EXPECT_EQ(m->m_afAmbient[3], 1.0f);
        EXPECT_EQ(m->m_afSpecular[0], 0.0f);
        EXPECT_EQ(m->m_afEmissive[3], 1.0f);
        EXPECT_EQ(m->m_fPower, 20.0f);
        EXPECT_EQ(object->GetTexture(subset, 0), nullptr);
        EXPECT_EQ(object->GetTexture(subset, 1), nullptr);
    }
    // Three subsets are numbered 0 to 2; one past the end gives null.
    EXPECT_EQ(object->GetMaterial(3), nullptr);

    // The flag word travels bit for bit, also as a signalling-NaN pattern.
    SetMaterialFlags(object->GetMaterial(1), 0x7F800001u);
    // 0x7F800001 has all exponent bits set and the quiet bit clear. A copy through a float
    // register can set that bit on some processors and would read back as 0x7FC00001, so the word
    // has to be moved as raw bits.
    EXPECT_EQ(GetMaterialFlags(*object->GetMaterial(1)), 0x7F800001u);
}

TEST_F(ObjectTest, ColourAndAlpha)
{
    C3DObject* object = Engine()->CreateObject(0x10, 0);
    EXPECT_EQ(object->GetColor(), 0xFFFFFFFFu);
    object->SetColor(0x11223344u);
    // Alpha is the top byte: 128 is 0x80, which replaces the 0x11 and leaves the other three
    // bytes.
    object->SetAlpha(128);
    EXPECT_EQ(object->GetColor(), 0x80223344u);
}

TEST_F(ObjectTest, ReleaseBuffersForgetsTheIndexBufferSoTheObjectCanBeRebuilt)
{
    C3DObject* object = Engine()->CreateObject(0x10, 0);
    EXPECT_EQ(object->ReleaseBuffers(), RESULT_OK); // nothing made yet: nothing to give back
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(object->Create(2, 8, 8), RESULT_OK);
        EXPECT_EQ(Engine()->m_Counters.m_nIndices, 1);
        // Moves the matrix off identity, otherwise the identity check after the release would pass
        // without a reset. The temporary vector lives until the call returns, so its pointer
        // holds.
        object->Translate(std::vector<float>{1, 2, 3}.data());
        EXPECT_EQ(object->ReleaseBuffers(), RESULT_OK);
        EXPECT_EQ(Engine()->m_Counters.m_nIndices, 0);
        EXPECT_EQ(object->GetIndexBuffer(), nullptr);
        EXPECT_EQ(object->GetSubsetCount(), 0u);
        EXPECT_TRUE(m_World.Math()->MatrixIsIdentity(object->GetMatrix()));
    }
    // Creating again on a live object replaces its index buffer.
    ASSERT_EQ(object->Create(1, 4, 4), RESULT_OK);
    ASSERT_EQ(object->Create(2, 8, 8), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nIndices, 1);
    ASSERT_NE(object->GetIndexBuffer(), nullptr);
    EXPECT_EQ(object->GetIndexBuffer()->GetBatchCount(), 2u);
}

TEST_F(ObjectTest, CreateOnATexturedObjectGivesTheOldStagesBack)
{
    std::vector<uint8_t> image = RawImage();
    C3DObject* object = MakeQuads(Engine(), 2);
    ASSERT_EQ(object->MakeTextureFromAddress(TEXTURE_SHARED, 0, image.data(),
                                             static_cast<uint32_t>(image.size()), 0, u"t/a.raw"),
              RESULT_OK);
    ASSERT_EQ(Engine()->m_Counters.m_nTextures, 1);
    ASSERT_EQ(object->Create(1, 4, 4), RESULT_OK);
    EXPECT_EQ(object->GetTexture(0, 0), nullptr);
    // The count drops from 1 to 0 because Create releases the stages of the old subsets and
    // doesn't merely forget them.
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
}

// Counts which normal generator ran and whether the vertices were still open.
class NormalsObject : public C3DObjectRecording
{
public:
    using C3DObjectRecording::C3DObjectRecording;
    ResultCode ComputeNormals() override
    {
        // Notes the lock state at the moment of the call and computes nothing, so m_aRuns holds
        // the order and timing of the runs: a generator called after the vertices are closed would
        // show as "-closed".
        m_aRuns.push_back(m_bLocked ? "plain" : "plain-closed");
        return RESULT_OK;
    }
    ResultCode ComputeSmoothNormals() override
    {
        m_aRuns.push_back(m_bLocked ? "smooth" : "smooth-closed");
        return RESULT_OK;
    }
    std::vector<std::string> m_aRuns;
};

TEST_F(ObjectTest, UnlockCarriesOutNormalRequestsOnLitFormatsOnly)
{
    const uint32_t BOTH = OBJECT_FORMAT_COMPUTE_NORMALS | OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS;
    struct Case
    {
        uint32_t m_nVertexFormat;
        uint32_t m_nRequests;
        uint8_t m_bRecord;
        std::vector<std::string> m_aRuns;
        uint32_t m_nRequestsAfter;
    };
    // Formats 0x2 and 0x4 carry requests out, 0x10 and 0x8 keep them pending. When both are asked
    // for, the smooth generator alone runs and both bits are cleared.
    const Case cases[] = {
        {0x2, BOTH, 0, {"smooth"}, 0},
        {0x4, OBJECT_FORMAT_COMPUTE_NORMALS, 1, {"plain"}, 0},
        {0x4, 0, 1, {}, 0},
        {0x10, OBJECT_FORMAT_COMPUTE_NORMALS, 1, {}, OBJECT_FORMAT_COMPUTE_NORMALS},
        {0x8, BOTH, 0, {}, BOTH},
    };
    for (const Case& c : cases)
    {
        // CreateObject would make the engine's own class, so the subclass is built by hand and
        // handed to the engine with RegisterObject. The request bits go into that format, and
        // ReleaseObject takes the object back at the end of the pass.
        NormalsObject* object = new NormalsObject(m_World.Private(), Engine(), c.m_nVertexFormat);
        ASSERT_EQ(Engine()->RegisterObject(object, c.m_nVertexFormat | c.m_nRequests, 0), RESULT_OK);
        ASSERT_EQ(object->Create(1, 3, 3), RESULT_OK);
        object->Lock();
        object->Unlock(c.m_bRecord);
        EXPECT_EQ(object->m_aRuns, c.m_aRuns) << c.m_nVertexFormat;
        EXPECT_EQ(object->GetFormat() & BOTH, c.m_nRequestsAfter);
        EXPECT_EQ(object->m_nRecordStatesCount, c.m_bRecord ? 1u : 0u);
        Engine()->ReleaseObject(object);
    }
}
} // namespace
