// ".3ds" scenes imported through lib3ds: one subset per material, x mirrored, winding reversed, and
// files that are refused without disturbing the library.
#include "engine3d/object_file.h"
#include "tests/engine3d/model_3ds_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
class Model3dsTest : public ::testing::Test
{
protected:
    void TearDown() override { m_File.Release(); }

    ResultCode Import(const Scene3ds& scene)
    {
        EXPECT_TRUE(Write3dsScene(scene, m_Dir.File("scene.3ds")));
        return Import();
    }
    ResultCode Import()
    {
        m_File.Release();
        return m_File.LoadFromFile(m_Dir.WideFile("scene.3ds").c_str());
    }
    const C3DObjectRawData& Record() const { return *m_File.GetRawData(); }

    CWorldPrivate m_World{};
    C3DObjectFile m_File{&m_World};
    TempDir m_Dir;
};

// Materials "bark" (textured, used by the box's first two faces) and "unused"; the box is drawn by two
// nodes, the dummy node draws nothing.
Scene3ds SmallScene()
{
    Scene3ds scene;
    Scene3dsMaterial bark = NamedMaterial("bark");
    bark.diffuse = {1, 0.5f, 0, 1};
    bark.specular = {0, 0, 1, 1};
    bark.texture = "bark.png";
    bark.scale = {2, 4};
    scene.materials = {bark, NamedMaterial("unused")};
    Scene3dsMesh box;
    box.name = "box";
    box.points = {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}, {{0, 0, 1}}};
    box.texels = {{{0.25f, 0.5f}}, {{1, 1}}, {{0, 0}}};
    box.faces = {{"bark", {{0, 1, 2}}}, {"bark", {{2, 1, 3}}}, {"", {{0, 1, 2}}}, {"nowhere", {{0, 1, 2}}}};
    scene.meshes = {box};
    scene.nodes = {{"box"}, {"$$$DUMMY"}, {"box"}};
    return scene;
}

TEST_F(Model3dsTest, MaterialsBecomeSubsets)
{
    ASSERT_EQ(Import(SmallScene()), RESULT_OK);
    const C3DObjectRawData& r = Record();
    ASSERT_EQ(r.m_nSubsetCount, 2u);
    // Four distinct points of one mesh; its faces twice (two nodes), sharing those vertices.
    ASSERT_EQ(r.m_nVertexCount, 4u);
    ASSERT_EQ(r.m_nIndexCount, 12u);

    const C3DBatch& bark = r.m_pBatches[0];
    EXPECT_EQ(bark.m_nId, 0u);
    EXPECT_EQ(bark.m_nVertexCount, 4u);
    EXPECT_EQ(bark.m_nIndexCount, 12u);
    EXPECT_EQ(bark.m_nPrimitiveCount, 4u);
    EXPECT_EQ(bark.m_nPrimitiveType, 1u);
    EXPECT_EQ(bark.m_nCullMode, 0u);
    const C3DBatch& unused = r.m_pBatches[1];
    EXPECT_EQ(unused.m_nId, 1u);
    EXPECT_EQ(unused.m_nFirstVertex, 4u);
    EXPECT_EQ(unused.m_nVertexCount + unused.m_nIndexCount, 0u);

    // Face (0, 1, 2) drawn as 0, 2, 1; face (2, 1, 3) as 2, 3, 1.
    const uint32_t indices[6] = {0, 2, 1, 2, 3, 1};
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(r.m_pIndices[i], indices[i % 6]) << i;
    // The point (1, 2, 3) at (-1, 2, 3); texture coordinates scaled, v turned over; none past the texels.
    EXPECT_EQ(r.m_pPositions[0], -1.0f);
    EXPECT_EQ(r.m_pPositions[1], 2.0f);
    EXPECT_EQ(r.m_pPositions[2], 3.0f);
    EXPECT_EQ(r.m_pUVs[0], 0.5f);
    EXPECT_EQ(r.m_pUVs[1], 2.0f);
    EXPECT_EQ(r.m_pUVs[2 * 3], 0.0f);
    EXPECT_EQ(r.m_pUVs[2 * 3 + 1], 0.0f);
    EXPECT_EQ(r.m_pNormals[0], 0.0f);
    // The file keeps colours as bytes: 0.5 is stored as 0x80.
    EXPECT_EQ(r.m_pColors[0], 0xFFFF8000u);
    EXPECT_EQ(r.m_pSecondColors[0], 0xFF0000FFu);

    EXPECT_STREQ(r.TextureName(0), "bark.png");
    EXPECT_EQ(r.m_pTextureFlags[0], 1u);
    EXPECT_EQ(r.m_pTextureFormats[0], 0x52u);
    EXPECT_STREQ(r.TextureName(1), "");
    EXPECT_EQ(r.m_pTextureFlags[1], 0u);
    EXPECT_EQ(r.m_pMaterials[0].m_fPower, 20.0f);
    EXPECT_TRUE(CheckRawRanges(r));
}

TEST_F(Model3dsTest, FacesNamingMissingPointsAreDropped)
{
    Scene3ds scene = SmallScene();
    scene.meshes[0].faces = {{"bark", {{0, 1, 9}}}, {"bark", {{3, 2, 1}}}};
    scene.nodes = {{"box"}};
    ASSERT_EQ(Import(scene), RESULT_OK);
    EXPECT_EQ(Record().m_nIndexCount, 3u);
    EXPECT_EQ(Record().m_nVertexCount, 3u);
    EXPECT_EQ(Record().m_pPositions[2], 1.0f); // point 3 first
}

TEST_F(Model3dsTest, ASceneWithoutMaterialsIsEmpty)
{
    Scene3ds scene = SmallScene();
    scene.materials.clear();
    ASSERT_EQ(Import(scene), RESULT_OK);
    EXPECT_EQ(Record().m_nSubsetCount + Record().m_nVertexCount + Record().m_nIndexCount, 0u);
}

// Each cut and scattered changes of a scene are refused or imported whole; lib3ds never sees a chunk
// that does not fit, so it neither loops nor keeps state from failed reads.
TEST_F(Model3dsTest, CutAndGarbledFilesAreRefusedSafely)
{
    ASSERT_TRUE(Write3dsScene(SmallScene(), m_Dir.File("good.3ds")));
    const std::string bytes = m_Dir.Read("good.3ds");
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        m_Dir.Write("scene.3ds", bytes.substr(0, cut));
        EXPECT_EQ(Import(), RESULT_FAIL) << "cut at " << cut;
    }
    std::string zeroSized = bytes;
    zeroSized[8] = zeroSized[9] = zeroSized[10] = zeroSized[11] = 0; // the first child's size
    m_Dir.Write("scene.3ds", zeroSized);
    EXPECT_EQ(Import(), RESULT_FAIL);

    std::mt19937 random(7);
    int imported = 0;
    for (int round = 0; round < 400; ++round)
    {
        std::string garbled = bytes;
        for (int n = 1 + round % 3; n > 0; --n)
            garbled[random() % garbled.size()] = static_cast<char>(random());
        m_Dir.Write("scene.3ds", garbled);
        if (Import() == RESULT_OK)
        {
            ++imported;
            EXPECT_TRUE(CheckRawRanges(Record()));
        }
    }
    EXPECT_GT(imported, 0);

    // The library still reads good scenes.
    m_Dir.Write("scene.3ds", bytes);
    ASSERT_EQ(Import(), RESULT_OK);
    EXPECT_EQ(Record().m_nIndexCount, 12u);
}
} // namespace
