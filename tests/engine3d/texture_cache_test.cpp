// Texture sharing by name, the use counts of holders and objects, and deletion by the last release.
#include "engine3d/container_object.h"
#include "engine3d/engine.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"

#include <gtest/gtest.h>

namespace
{
// These tests pin down when the engine's texture list shares a texture, which counts each load and
// release moves, and which release destroys it. Textures come from one raw image, either straight
// from the engine, which makes the test a direct holder, or through an object that shows the
// texture on a stage. Counts gathers the list's two numbers and the texture's own one, so a single
// comparison after each step checks all three. A direct holder gives its use back with
// ReleaseTexture(texture, 1), while 0 asks for the objects' share. Once a release has destroyed a
// texture, its pointer serves only as a lookup key.
struct Counts
{
    uint32_t m_nUse;  // the cache node's use count
    uint32_t m_nHold; // the object hold
    int32_t m_nOwn;   // stages showing the texture

    bool operator==(const Counts& other) const
    {
        return m_nUse == other.m_nUse && m_nHold == other.m_nHold && m_nOwn == other.m_nOwn;
    }
};

// GoogleTest picks this up when a comparison fails, so the message shows the three named counts
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "{use " << c.m_nUse << ", hold " << c.m_nHold << ", own " << c.m_nOwn << "}";
}

class TextureCacheTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }

    // Each successful call makes the test a direct holder with one use, whether the texture is new
    // or already listed.
    C3DTexture* Make(uint32_t flags, uint32_t format, const WCHAR* name)
    {
        return Engine()->MakeTextureFromAddress(flags, format, m_Image.data(),
                                                static_cast<uint32_t>(m_Image.size()), name);
    }

    // Looks the pointer up in the list, so it can be asked about a texture that has just been
    // destroyed, which CountsOf cannot.
    bool Listed(C3DTexture* texture) { return Engine()->m_plistTextures.Find(texture) != nullptr; }

    // Only for a listed texture.
    Counts CountsOf(C3DTexture* texture)
    {
        // The first two numbers belong to the list's entry and the third to the texture itself, so
        // reading them needs both to be alive.
        CRefCountList& list = Engine()->m_plistTextures;
        return {list.GetRefCount(texture), list.GetRefCount2(texture), texture->GetRefCount()};
    }

    C3DObject* MakeObject(uint32_t subsets = 1) { return MakeQuads(Engine(), subsets); }

    // Requests are marked shared, so an object meets a direct holder, or another object, that used
    // the same name and format. The 0 before the name is the stage.
    ResultCode LoadOnObject(C3DObject* object, const WCHAR* name, uint32_t format = 0)
    {
        return object->MakeTextureFromAddress(TEXTURE_SHARED, format, m_Image.data(),
                                              static_cast<uint32_t>(m_Image.size()), 0, name);
    }

    CRecordingWorld m_World;
    // The same bytes feed every successful load here, so textures are told apart by name, flags
    // and format, not by their contents.
    std::vector<uint8_t> m_Image = RawImage();
};

TEST_F(TextureCacheTest, NamesDifferingInCaseShareOneTextureUntilTheLastRelease)
{
    C3DTexture* first = Make(TEXTURE_SHARED, 0x52, u"Textures/Wall.raw");
    ASSERT_NE(first, nullptr);
    C3DTexture* second = Make(TEXTURE_SHARED, 0x52, u"textures/WALL.RAW");
    EXPECT_EQ(second, first);
    // Two direct requests make two uses. No object is involved, so the hold and the stage count
    // stay at 0.
    EXPECT_EQ(CountsOf(first), (Counts{2, 0, 0}));
    EXPECT_EQ(first->GetWidth(), 256);

    // RESULT_FAIL does not mean that nothing happened: the use count still drops from 2 to 1.
    // RESULT_OK is kept for the release that destroys the texture.
    EXPECT_EQ(Engine()->ReleaseTexture(first, 1), RESULT_FAIL); // another user remains
    ASSERT_TRUE(Listed(first));
    EXPECT_EQ(CountsOf(first), (Counts{1, 0, 0}));
    EXPECT_EQ(Engine()->ReleaseTexture(first, 1), RESULT_OK);
    EXPECT_FALSE(Listed(first));
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
    EXPECT_EQ(Engine()->ReleaseTexture(first, 1), RESULT_FAIL); // no longer listed
}

TEST_F(TextureCacheTest, OnlySameFlagsFormatAndSharedRequestsMatch)
{
    C3DTexture* base = Make(TEXTURE_SHARED, 0x52, u"t/a.raw");
    struct Case
    {
        uint32_t m_nFlags;
        uint32_t m_nFormat;
        const WCHAR* m_szName;
        bool m_bSame;
    };
    // Each row is compared with base, which stays alive throughout. The first row differs only in
    // letter case; the others change one property that has to prevent sharing.
    const Case cases[] = {
        {TEXTURE_SHARED, 0x52, u"t/A.RAW", true},
        {TEXTURE_SHARED, 0x53, u"t/a.raw", false},                    // other format
        {TEXTURE_SHARED | TEXTURE_REPEAT_U, 0x52, u"t/a.raw", false}, // other flags
        {0, 0x52, u"t/a.raw", false},                                 // not shared: always new
        {TEXTURE_SHARED, 0x52, u"t/b.raw", false},
    };
    for (const Case& c : cases)
    {
        C3DTexture* texture = Make(c.m_nFlags, c.m_nFormat, c.m_szName);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture == base, c.m_bSame) << c.m_nFlags << " " << c.m_nFormat;
    }
    // An unshared texture never serves a later shared request either.
    C3DTexture* unshared = Make(0, 0x60, u"t/c.raw");
    EXPECT_NE(Make(TEXTURE_SHARED, 0x60, u"t/c.raw"), unshared);
}

TEST_F(TextureCacheTest, AddRefTextureOnlyCountsSharedListedTextures)
{
    C3DTexture* shared = Make(TEXTURE_SHARED, 0, u"t/a.raw");
    // Same name and format as the shared texture, but without the flag it gets an entry of its
    // own.
    C3DTexture* unshared = Make(0, 0, u"t/a.raw");
    EXPECT_EQ(Engine()->AddRefTexture(shared), shared);
    EXPECT_EQ(CountsOf(shared).m_nUse, 2u);
    // The null result tells the caller that no use was taken, so there is none to give back; the
    // count stays at the 1 from Make.
    EXPECT_EQ(Engine()->AddRefTexture(unshared), nullptr);
    EXPECT_EQ(CountsOf(unshared).m_nUse, 1u);
    EXPECT_EQ(Engine()->AddRefTexture(nullptr), nullptr);
}

TEST_F(TextureCacheTest, ObjectsLoadingOneTextureHoldItOnceAndTheLastReleaseDestroysIt)
{
    C3DObject* objects[3] = {MakeObject(), MakeObject(), MakeObject()};
    for (C3DObject* object : objects)
        ASSERT_EQ(LoadOnObject(object, u"t/shared.raw"), RESULT_OK);
    C3DTexture* texture = objects[0]->GetTexture(0, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(objects[2]->GetTexture(0, 0), texture);
    // The objects together account for one use and one hold, however many of them load the
    // texture. Only the stage count grows with each: 1, 2, 3.
    EXPECT_EQ(CountsOf(texture), (Counts{1, 1, 3}));

    // Releasing from one object empties its stage; the engine refuses while others show it.
    EXPECT_EQ(objects[0]->ReleaseTexture(0, 0), RESULT_OK);
    EXPECT_EQ(objects[0]->GetTexture(0, 0), nullptr);
    // Two stages still show the texture, so the objects' shared hold cannot be given up yet and
    // all counts stay as they were.
    EXPECT_EQ(Engine()->ReleaseTexture(texture, 0), RESULT_FAIL);
    EXPECT_EQ(CountsOf(texture), (Counts{1, 1, 2}));

    EXPECT_EQ(Engine()->ReleaseObject(objects[1]), RESULT_OK); // gives its stage back
    EXPECT_EQ(CountsOf(texture), (Counts{1, 1, 1}));
    // This empties the last stage. The stage count reaches 0, the hold and its use go with it, and
    // with no direct holder left the texture is destroyed.
    EXPECT_EQ(objects[2]->ReleaseTextures(0), RESULT_OK);
    EXPECT_FALSE(Listed(texture));
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
}

TEST_F(TextureCacheTest, DirectHolderAndObjectsReleaseInEitherOrder)
{
    // Holder first: its release is honoured while an object still shows the texture.
    C3DTexture* held = Make(TEXTURE_SHARED, 0, u"t/both.raw");
    C3DObject* object = MakeObject();
    ASSERT_EQ(LoadOnObject(object, u"t/both.raw"), RESULT_OK);
    ASSERT_EQ(object->GetTexture(0, 0), held);
    // One use comes from Make and one from the objects' hold, so the count is 2 although only one
    // stage shows the texture.
    EXPECT_EQ(CountsOf(held), (Counts{2, 1, 1}));
    EXPECT_EQ(Engine()->ReleaseTexture(held, 1), RESULT_FAIL); // the object's use remains
    EXPECT_EQ(CountsOf(held), (Counts{1, 1, 1}));
    // A second direct release would take the objects' hold: refused, nothing changes.
    EXPECT_EQ(Engine()->ReleaseTexture(held, 1), RESULT_FAIL);
    EXPECT_EQ(CountsOf(held), (Counts{1, 1, 1}));
    // The direct use is already gone, so the object's release is the last one and destroys the
    // texture.
    EXPECT_EQ(object->ReleaseTexture(0, 0), RESULT_OK);
    EXPECT_FALSE(Listed(held));

    // Objects first, then the holder.
    C3DTexture* again = Make(TEXTURE_SHARED, 0, u"t/both.raw");
    ASSERT_EQ(LoadOnObject(object, u"t/both.raw"), RESULT_OK);
    EXPECT_EQ(CountsOf(again), (Counts{2, 1, 1}));
    // An object's release reports RESULT_OK once its stage is empty, even when the texture lives
    // on for a direct holder.
    EXPECT_EQ(object->ReleaseTexture(0, 0), RESULT_OK);
    EXPECT_EQ(CountsOf(again), (Counts{1, 0, 0}));
    EXPECT_EQ(Engine()->ReleaseTexture(again, 1), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
}

TEST_F(TextureCacheTest, ObjectReleaseWithoutHoldIsRefused)
{
    C3DTexture* texture = Make(TEXTURE_SHARED, 0, u"t/direct.raw");
    // The only use belongs to the direct holder. Without a hold, a release on behalf of objects
    // must not take it, or the holder would be left with a dead pointer.
    EXPECT_EQ(Engine()->ReleaseTexture(texture, 0), RESULT_FAIL);
    EXPECT_EQ(CountsOf(texture), (Counts{1, 0, 0}));
    EXPECT_EQ(Engine()->ReleaseTexture(nullptr, 1), RESULT_FAIL);
}

TEST_F(TextureCacheTest, DestroyingAShownTextureClearsObjectStagesAndObjectContainers)
{
    C3DTexture* texture = Make(0, 0, u"t/shown.raw");
    C3DObject* object = MakeObject(2);
    // Showing a texture this way counts stages but takes no hold, unlike loading it through the
    // object. The use from Make therefore stays the only one.
    object->SetTextureAll(texture, 1);
    C3DContainerObject* container = Engine()->CreateContainerObject(7, 0);
    container->SetObject(object);
    container->SetTexture(texture);
    container->SetSubset(0);

    // The last use goes and the texture is destroyed although two stages and a container still
    // refer to it. Those references have to be cleared as part of this call.
    EXPECT_EQ(Engine()->ReleaseTexture(texture, 1), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
    EXPECT_EQ(object->GetTexture(0, 1), nullptr);
    EXPECT_EQ(object->GetTexture(1, 1), nullptr);
    EXPECT_EQ(container->GetTexture(), nullptr);

    // Drops the events recorded so far, so the single draw expected below can only come from this
    // container.
    Engine()->m_Log.Clear();
    container->Update();
    container->Draw(nullptr);
    const std::vector<C3DRecordEvent> draws = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(draws.size(), 1u);
    // Both recorded slots must be null: a stale pointer here would mean drawing with a destroyed
    // texture.
    EXPECT_EQ(draws[0].m_apTextures[0], nullptr);
    EXPECT_EQ(draws[0].m_apTextures[1], nullptr);
}

TEST_F(TextureCacheTest, FailedLoadsLeaveNoTexture)
{
    // Ten bytes are too few for the raw picture the loader expects.
    const uint8_t shortImage[10] = {};
    EXPECT_EQ(
        Engine()->MakeTextureFromAddress(TEXTURE_SHARED, 0, shortImage, sizeof(shortImage), u"t/bad.raw"),
        nullptr);
    // The bytes are good this time; the unknown extension alone makes the load fail.
    EXPECT_EQ(Engine()->MakeTextureFromAddress(TEXTURE_SHARED, 0, m_Image.data(),
                                               static_cast<uint32_t>(m_Image.size()), u"t/unknown.xyz"),
              nullptr);
    EXPECT_EQ(Engine()->LoadTextureFromFile(0, 0, u"/nonexistent/folder/a.png"), nullptr);
    EXPECT_EQ(Engine()->m_Counters.m_nTextures, 0);
    // The counter and the list are checked separately, since a failed load must leave a trace in
    // neither.
    EXPECT_EQ(Engine()->m_plistTextures.GetFirst(), nullptr);

    // An object whose load fails keeps what its stage showed.
    C3DObject* object = MakeObject();
    ASSERT_EQ(LoadOnObject(object, u"t/good.raw"), RESULT_OK);
    C3DTexture* shown = object->GetTexture(0, 0);
    EXPECT_EQ(object->MakeTextureFromAddress(0, 0, shortImage, sizeof(shortImage), 0, u"t/bad.raw"),
              RESULT_FAIL);
    EXPECT_EQ(object->GetTexture(0, 0), shown);
}

TEST_F(TextureCacheTest, CacheKeysAreComparedInTheirStoredForm)
{
    CWorldPrivate* p = m_World.Private();
    // File-name part only: entries in folders still find each other.
    p->m_nResourceNameOffset = -1;
    C3DTexture* first = Make(TEXTURE_SHARED, 0, u"textures/a.raw");
    EXPECT_EQ(std::u16string(first->GetName()), u"a.raw");
    // The stored key is "a.raw", so the request has to be cut to "A.raw" before comparing.
    // Comparing the full path would never match and would create a duplicate.
    EXPECT_EQ(Make(TEXTURE_SHARED, 0, u"textures/A.raw"), first);

    // An offset longer than the name leaves an empty name, read no further.
    p->m_nResourceNameOffset = 40;
    // The name has 7 characters and the offset is 40, so cutting at the offset without a length
    // check would read past its end.
    C3DTexture* shortName = Make(TEXTURE_SHARED, 0, u"t/x.raw");
    ASSERT_NE(shortName, nullptr);
    EXPECT_EQ(std::u16string(shortName->GetName()), u"");
}
} // namespace
