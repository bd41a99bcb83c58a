// The two texture stages of every subset: taking and giving back uses, and the loaders.
#include "engine3d/engine.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each subset of an object has two texture stages, and these tests follow the uses that stages
// take and give back. Textures come either from the engine through Plain, unshared and shown on no
// stage yet, or from an object's own loaders, which also place them on a stage. The texture's own
// count says how many stages show it, while the engine's counter says how many textures exist, so
// an emptied stage and a destroyed texture can be told apart.
class TextureStagesTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    C3DTexture* Plain(const WCHAR* name)
    {
        return Engine()->MakeTextureFromAddress(0, 0, m_Image.data(), static_cast<uint32_t>(m_Image.size()),
                                                name);
    }

    CRecordingWorld m_World;
    std::vector<uint8_t> m_Image = RawImage();
};

TEST_F(TextureStagesTest, SetTextureMovesTheStageUse)
{
    C3DObject* object = MakeQuads(Engine(), 3);
    C3DTexture* a = Plain(u"t/a.raw");
    C3DTexture* b = Plain(u"t/b.raw");

    // Valid stages are 0 and 1 and valid subsets 0 to 2. A call outside them is ignored and must
    // not take a use that nothing would give back.
    object->SetTexture(a, 0, 2); // no such stage
    object->SetTexture(a, 3, 0); // no such subset
    EXPECT_EQ(a->GetRefCount(), 0);

    object->SetTexture(a, 1, 0);
    // Setting the same texture again must not count the stage twice.
    object->SetTexture(a, 1, 0); // already shown
    EXPECT_EQ(a->GetRefCount(), 1);
    // Replacing a texture gives back the old one's use and takes one for the new.
    object->SetTexture(b, 1, 0);
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(b->GetRefCount(), 1);
    // Returns the number of subsets set. Texture b keeps its place, because it is on stage 0 and
    // this fills stage 1.
    EXPECT_EQ(object->SetTextureAll(a, 1), 3u);
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(object->GetTexture(2, 1), a);
    object->SetTexture(nullptr, 2, 1);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(object->GetTexture(7, 0), nullptr);
}

TEST_F(TextureStagesTest, OneSubsetLoadersTargetOneSubsetOrAll)
{
    C3DObject* object = MakeQuads(Engine(), 3);
    const uint32_t size = static_cast<uint32_t>(m_Image.size());
    // The 1 and 0 before the name are the subset and the stage.
    ASSERT_EQ(object->MakeOneTextureFromAddress(0, 0, m_Image.data(), size, 1, 0, u"t/one.raw"), RESULT_OK);
    EXPECT_EQ(object->GetTexture(0, 0), nullptr);
    EXPECT_NE(object->GetTexture(1, 0), nullptr);
    EXPECT_EQ(object->GetTexture(2, 0), nullptr);

    // 0xFFFFFFFF as the subset means all of them. The texture is loaded once and shown three
    // times, so its count is 3.
    ASSERT_EQ(object->MakeOneTextureFromAddress(0, 0, m_Image.data(), size, 0xFFFFFFFFu, 1, u"t/all.raw"),
              RESULT_OK);
    C3DTexture* all = object->GetTexture(0, 1);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(object->GetTexture(2, 1), all);
    EXPECT_EQ(all->GetRefCount(), 3);
}

TEST_F(TextureStagesTest, AnEmptySourceClearsTheStageWithoutCallingTheEngine)
{
    C3DObject* object = MakeQuads(Engine(), 3);
    C3DTexture* shown = Plain(u"t/shown.raw");
    object->SetTextureAll(shown, 0);
    // An empty path is a request to clear stage 0 in every subset and succeeds; it is not a failed
    // load.
    EXPECT_EQ(object->LoadTextureFromFile(0, 0, u"", 0), RESULT_OK);
    for (uint32_t subset = 0; subset < 3; ++subset)
        EXPECT_EQ(object->GetTexture(subset, 0), nullptr);
    EXPECT_EQ(shown->GetRefCount(), 0);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 1); // the engine's use is not the stage's

    // A null address is treated the same way, whatever the size says.
    EXPECT_EQ(object->MakeTextureFromAddress(0, 0, nullptr, 10, 0, u"t/x.raw"), RESULT_OK);
    EXPECT_EQ(object->ReleaseTextures(1), RESULT_OK); // stage 1 empty everywhere
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 1);
}

TEST_F(TextureStagesTest, TwoObjectsShareALoadedTextureUntilBothGiveItBack)
{
    C3DObject* first = MakeQuads(Engine(), 1);
    C3DObject* second = MakeQuads(Engine(), 1);
    const uint32_t size = static_cast<uint32_t>(m_Image.size());
    ASSERT_EQ(first->MakeTextureFromAddress(TEXTURE_SHARED, 0, m_Image.data(), size, 0, u"t/s.raw"),
              RESULT_OK);
    // The name differs only in case, so the second object gets the texture the first one loaded.
    ASSERT_EQ(second->MakeTextureFromAddress(TEXTURE_SHARED, 0, m_Image.data(), size, 0, u"t/S.raw"),
              RESULT_OK);
    C3DTexture* texture = first->GetTexture(0, 0);
    EXPECT_EQ(second->GetTexture(0, 0), texture);
    EXPECT_EQ(texture->GetRefCount(), 2);

    EXPECT_EQ(first->ReleaseTexture(0, 0), RESULT_OK);
    EXPECT_EQ(first->GetTexture(0, 0), nullptr);
    EXPECT_EQ(second->GetTexture(0, 0), texture);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 1);
    // The second object held the last use, so this release also destroys the texture.
    EXPECT_EQ(second->ReleaseTexture(0, 0), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
}

TEST_F(TextureStagesTest, FileLoaderNamesTheTextureRelativeToTheDataFolder)
{
    TempDir folder;
    folder.Write("a.raw", std::string(m_Image.begin(), m_Image.end()));
    const std::u16string path = folder.WideFile("a.raw");
    CWorldPrivate* p = m_World.Private();
    const std::u16string prefix = folder.WideFile("");
    // The offset is the length of the folder prefix, so cutting the full path there leaves just
    // "a.raw".
    p->m_nResourceNameOffset = static_cast<int32_t>(prefix.size());

    C3DObject* object = MakeQuads(Engine(), 1);
    ASSERT_EQ(object->LoadTextureFromFile(TEXTURE_SHARED, 0, path.c_str(), 0), RESULT_OK);
    C3DTexture* texture = object->GetTexture(0, 0);
    EXPECT_EQ(std::u16string(texture->GetName()), u"a.raw");
    EXPECT_EQ(texture->GetBitsPerPixel(), 24);
    // The same file through the cache.
    EXPECT_EQ(Engine()->LoadTextureFromFile(TEXTURE_SHARED, 0, path.c_str()), texture);
    // One use belongs to the object that loaded the texture and one to the direct request above.
    EXPECT_EQ(Engine()->m_plistTextures.GetRefCount(texture), 2u);

    // A failed load leaves the stage as it was instead of clearing it, unlike an empty path.
    EXPECT_EQ(object->LoadTextureFromFile(0, 0, folder.WideFile("missing.raw").c_str(), 0), RESULT_FAIL);
    EXPECT_EQ(object->GetTexture(0, 0), texture);
}

TEST_F(TextureStagesTest, SavingATextureIsNotImplemented)
{
    C3DObject* object = MakeQuads(Engine(), 1);
    LogCapture capture;
    EXPECT_EQ(object->SaveTextureToFile(u"t/out.png"), RESULT_FAIL);
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    // The message reaches the log marked as not enabled, so the result code is what a caller can
    // rely on.
    EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 0);
    EXPECT_EQ(LogCapture::Lines()[0].m_szLine, u"# C3DObjectPrivate::SaveTextureToFile not implemented !\n");
}
} // namespace
