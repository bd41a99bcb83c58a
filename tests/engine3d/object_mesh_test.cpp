// Objects built from model files and saved to them: LoadFromRaw with its cull override and texture
// sources, the six loaders and SaveToFile.
#include "core/program_key.h"
#include "engine3d/engine.h"
#include "engine3d/object_file.h"
#include "engine3d/object_index.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/model_test_support.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/obj_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr uint32_t kLitFormat = 0x2; // position, normal, both colours, one texture pair
// LoadFromRaw looks for a subset's texture when this render flag is set. The source table further
// down also loads with 0x1000 in its place; an object with render flags 0 skips the names without
// an error.
constexpr uint32_t kTextured = 0x800;

// The built-in data blocks of a test: one image under "textures/a.raw".
std::string& StaticImage()
{
    // A function-local static, because FindStatic is a plain function with no context argument and
    // has to reach the bytes that SetUp puts here.
    static std::string image;
    return image;
}

// Knows a single name. The record gets a pointer into the static string, not a copy of the bytes,
// so it stays good until SetUp assigns the string again. For other names the record is left
// untouched and RESULT_MISSING comes back.
ResultCode FindStatic(const WCHAR* name, StaticDataRecord* record)
{
    if (std::u16string(name) != u"textures/a.raw")
        return RESULT_MISSING;
    record->m_pAddress = StaticImage().data();
    record->m_nSize = static_cast<uint32_t>(StaticImage().size());
    return RESULT_OK;
}

// Holds one model in two forms: m_Model is the expected content, m_File the record that
// LoadFromRaw reads. Subset 0 names a texture and subset 1 doesn't, so a single load covers a
// stage that is looked up and one that is left empty.
class ObjectMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> raw = RawImage();
        m_Image.assign(raw.begin(), raw.end());
        StaticImage() = m_Image;
        m_Model = TwoSubsetModel();
        // Set before FillRecord, so that the record is filled with these names.
        m_Model.subsets[0].textureName = "textures/a.raw";
        m_Model.subsets[1].textureName = "";
        FillRecord(m_File, m_Model);
    }
    void TearDown() override { m_File.Release(); }

    C3DEngineRecording* Engine() { return m_World.Engine(); }
    CWorldPrivate* World() { return m_World.Private(); }
    C3DObject* NewObject(uint32_t renderFlags) { return Engine()->CreateObject(kLitFormat, renderFlags); }

    CRecordingWorld m_World;
    TempDir m_Dir;
    std::string m_Image;
    Model3dxFixture m_Model;
    C3DObjectFile m_File{nullptr};
};

TEST_F(ObjectMeshTest, LoadFromRawBuildsTheWholeMesh)
{
    C3DObject* object = NewObject(0);
    // No folder and no finders is fine here because render flags 0 turn the texture stages off;
    // with kTextured the same call returns RESULT_FAIL.
    ASSERT_EQ(object->LoadFromRaw(&m_File, nullptr, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(object->GetSubsetCount(), 2u);
    EXPECT_EQ(object->GetVertexCount(), 7u);
    ASSERT_EQ(object->GetIndexBuffer()->GetIndexCount(), 7u);

    // Saving it fills a record equal to the one it was built from (no textures were loaded).
    C3DObjectFile saved(nullptr);
    ASSERT_EQ(object->SaveToRaw(&saved, C3DX_ALL), RESULT_OK);
    // A save takes its names from the textures the object holds, not from the record it was loaded
    // from, so subset 0's name is expected to be gone. The texture flag and format fields are left
    // out of the comparison.
    Model3dxFixture expected = m_Model;
    expected.subsets[0].textureName = "";
    ExpectRecordMatches(*saved.GetRawData(), expected,
                        C3DX_ALL & ~(C3DX_TEXTURE_FLAGS | C3DX_TEXTURE_FORMAT));
    EXPECT_EQ(saved.GetRawData()->m_nIndexWidth, static_cast<uint32_t>(INDEX_KIND_16));
    saved.Release();

    auto* recording = static_cast<C3DObjectRecording*>(object);
    EXPECT_GE(recording->m_nRecordStatesCount, 1u); // closed with Unlock (1)
    EXPECT_EQ(recording->m_nBadVertexCount, 0u);
    EXPECT_EQ(object->GetTexture(0, 0), nullptr);
    Engine()->ReleaseObject(object);
}

TEST_F(ObjectMeshTest, RenderFlagsOverrideTheCullModes)
{
    struct Case
    {
        uint32_t m_nRenderFlags;
        uint32_t m_anCull[2];
    };
    // The record's own modes are 1 and 2, which flags 0 leave as they are. 0x40, 0x80 and 0x100
    // put 0, 1 or 2 on both batches, and 0x40 wins when it comes together with 0x100.
    const Case cases[] = {
        {0, {1, 2}}, {0x40, {0, 0}}, {0x80, {1, 1}}, {0x100, {2, 2}}, {0x40 | 0x100, {0, 0}}};
    for (const Case& c : cases)
    {
        C3DObject* object = NewObject(c.m_nRenderFlags);
        ASSERT_EQ(object->LoadFromRaw(&m_File, nullptr, nullptr, nullptr), RESULT_OK);
        for (uint32_t k = 0; k < 2; ++k)
            EXPECT_EQ(object->GetBatchCullMode(k), c.m_anCull[k]) << c.m_nRenderFlags;
        Engine()->ReleaseObject(object);
    }
}

TEST_F(ObjectMeshTest, TexturesComeFromTheFirstSourceGiven)
{
    // The three sources hold the same image, so the texture's name is what tells the folder from
    // the finders: a file from the folder carries the folder's full path, a finder's result the
    // bare name.
    m_Dir.Write("data/textures/a.raw", m_Image);
    const std::u16string folder = m_Dir.WideFile("data/");
    ArchiveFile archive(BuildPak({{"textures/a.raw", m_Image}}, PROGRAM_KEY));
    World()->m_MainPacker = *archive.Record();
    auto packer = [](const WCHAR* name, PackerRecord* record) { return FindPackerEntry(name, record); };

    struct Case
    {
        const char* m_szWhat;
        uint32_t m_nRenderFlags;
        const char16_t* m_szFolder;
        StaticDataFinder m_pfnStatic;
        PackerFinder m_pfnPacker;
        std::u16string m_szLoaded; // the texture's name; empty: none
        ResultCode m_nResult;
    };
    const std::u16string inFolder = folder + u"textures/a.raw";
    // Stages off wins over the sources: three are offered and nothing loads, yet the result is
    // RESULT_OK. A named texture with no source at all is RESULT_FAIL, unlike a source that
    // doesn't have the name, which gives RESULT_TEXTURE_MISSING in the next test.
    const Case cases[] = {
        {"folder before the finders", kTextured, folder.c_str(), FindStatic, packer, inFolder, RESULT_OK},
        {"static data", kTextured, nullptr, FindStatic, packer, u"textures/a.raw", RESULT_OK},
        {"archive", 0x1000, nullptr, nullptr, packer, u"textures/a.raw", RESULT_OK},
        {"stages off", 0, folder.c_str(), FindStatic, packer, u"", RESULT_OK},
        {"no source", kTextured, nullptr, nullptr, nullptr, u"", RESULT_FAIL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        LogCapture log;
        C3DObject* object = NewObject(c.m_nRenderFlags);
        EXPECT_EQ(object->LoadFromRaw(&m_File, c.m_pfnStatic, c.m_pfnPacker, c.m_szFolder), c.m_nResult);
        C3DTexture* texture = object->GetTexture(0, 0);
        EXPECT_EQ(texture != nullptr ? std::u16string(texture->GetName()) : u"", c.m_szLoaded);
        EXPECT_EQ(object->GetTexture(1, 0), nullptr); // no name
        EXPECT_TRUE(LogCapture::Lines().empty());
        Engine()->ReleaseObject(object);
    }
    // The world outlives the local archive, so its copy of the archive's record is blanked before
    // the archive goes.
    World()->m_MainPacker = PackerRecord{};
}

TEST_F(ObjectMeshTest, AMissingTextureIsLoggedAndTheMeshStays)
{
    const std::u16string folder = m_Dir.WideFile("none/");
    const std::u16string path = folder + u"textures/a.raw";
    auto missing = [](const WCHAR*, PackerRecord*) { return RESULT_MISSING; };
    // A folder too long to take the name, whose start alone names a real image: never loaded.
    const size_t cut = MAX_PATH + RAW_NAME_SLOT - 1;
    const size_t base = m_Dir.Path().size() + 1;
    std::string image = "long/";
    // Folders of 100 characters keep the path's parts short. The loop stops with 20 to 120
    // characters left, provided it started with more, so the last part is 16 to 116 f's plus
    // ".raw" and the whole path is exactly cut characters long.
    while (base + image.size() + 120 < cut)
        image += std::string(100, 'd') + "/";
    image += std::string(cut - base - image.size() - 4, 'f') + ".raw";
    // Because this file exists, a path silently cut to that length would open it and the load
    // would succeed; the RESULT_TEXTURE_MISSING below shows that it doesn't.
    m_Dir.Write(image, m_Image);
    const std::u16string tooLong = m_Dir.WideFile(image) + u"/textures/";
    struct Case
    {
        const char16_t* m_szFolder;
        StaticDataFinder m_pfnStatic;
        PackerFinder m_pfnPacker;
        std::u16string m_szLine;
        std::u16string m_szShown;
    };
    // The first case reports the full path that was tried. The second reports the bare name, since
    // its folder leaves no room to join the two.
    const Case cases[] = {
        {folder.c_str(), nullptr, nullptr, u"LoadOneTextureFromFile", path},
        {tooLong.c_str(), nullptr, nullptr, u"LoadOneTextureFromFile", u"textures/a.raw"},
        {nullptr, [](const WCHAR*, StaticDataRecord*) { return RESULT_MISSING; }, nullptr,
         u"MakeOneTextureFromAddress", u"textures/a.raw"},
        {nullptr, nullptr, missing, u"LoadOneTextureFromPacker", u"textures/a.raw"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // Cleared so that the code read at the end of the pass comes from this load.
        World()->m_nLastError = 0;
        C3DObject* object = NewObject(kTextured);
        EXPECT_EQ(object->LoadFromRaw(&m_File, c.m_pfnStatic, c.m_pfnPacker, c.m_szFolder),
                  RESULT_TEXTURE_MISSING);
        EXPECT_EQ(object->GetSubsetCount(), 2u);
        EXPECT_EQ(object->GetBatchCullMode(1), 2u);
        // One line, not two: subset 1 has no name, so it is not looked for.
        ASSERT_EQ(LogCapture::Lines().size(), 1u);
        EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 0);
        EXPECT_EQ(LogCapture::Lines()[0].m_szLine,
                  u"# C3DObject::LoadFromRaw " + c.m_szLine + u" failed! \"" + c.m_szShown + u"\"\n");
        EXPECT_EQ(std::u16string(World()->m_szLastError), u"Missing file: " + c.m_szShown);
        EXPECT_EQ(World()->m_nLastError, RESULT_TEXTURE_MISSING);
        Engine()->ReleaseObject(object);
    }
}

TEST_F(ObjectMeshTest, LoadersKeepTheNameTheMeshCameFrom)
{
    const std::string bytes = Encode3dx(m_Model, 16);
    World()->m_pfnStaticFinder = FindStatic;

    C3DObject* fromMemory = NewObject(kTextured);
    ASSERT_EQ(fromMemory->MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), u"meshes/m.3dx"),
              RESULT_OK);
    EXPECT_EQ(std::u16string(fromMemory->m_szFileName), u"meshes/m.3dx");
    EXPECT_NE(fromMemory->GetTexture(0, 0), nullptr); // through the world's static data

    ArchiveFile archive(BuildPak({{"meshes/p.3dx", bytes}, {"textures/a.raw", m_Image}}, PROGRAM_KEY));
    World()->m_MainPacker = *archive.Record();
    World()->m_pfnPackerFinder = FindPackerEntry;
    // A private copy: FindPackerEntry moves a record to the entry it finds, and this one must
    // point at the mesh without moving the world's.
    PackerRecord record = *archive.Record();
    ASSERT_EQ(FindPackerEntry(u"meshes/p.3dx", &record), RESULT_OK);
    C3DObject* fromArchive = NewObject(kTextured);
    ASSERT_EQ(fromArchive->LoadFromPacker(&record), RESULT_OK);
    EXPECT_EQ(std::u16string(fromArchive->m_szFileName), u"meshes/p.3dx");
    EXPECT_NE(fromArchive->GetTexture(0, 0), nullptr); // through the world's archive finder
    // Loaded through the world's own archive record, which the texture lookup moves on.
    ASSERT_EQ(FindPackerEntry(u"meshes/p.3dx", &World()->m_MainPacker), RESULT_OK);
    C3DObject* fromWorldRecord = NewObject(kTextured);
    ASSERT_EQ(fromWorldRecord->LoadFromPacker(&World()->m_MainPacker), RESULT_OK);
    EXPECT_EQ(std::u16string(World()->m_MainPacker.m_szEntryName), u"textures/a.raw");
    // The object's name has to be taken before the textures are looked up; read afterwards, the
    // record would give textures/a.raw.
    EXPECT_EQ(std::u16string(fromWorldRecord->m_szFileName), u"meshes/p.3dx");

    m_Dir.Write("data/meshes/f.3dx", bytes);
    m_Dir.Write("data/textures/a.raw", m_Image);
    const std::u16string data = m_Dir.WideFile("data/");
    // Names stored in objects drop this many leading characters: the data folder's path followed
    // by meshes/f.3dx becomes meshes/f.3dx.
    World()->m_nResourceNameOffset = static_cast<int32_t>(data.size());
    C3DObject* fromFile = NewObject(kTextured);
    ASSERT_EQ(fromFile->LoadFromFile((data + u"meshes/f.3dx").c_str(), data.c_str()), RESULT_OK);
    EXPECT_EQ(std::u16string(fromFile->m_szFileName), u"meshes/f.3dx");
    EXPECT_NE(fromFile->GetTexture(0, 0), nullptr);

    // A mesh that cannot be read leaves the object as it was.
    EXPECT_EQ(fromFile->LoadFromFile((data + u"meshes/none.obj").c_str(), data.c_str()), RESULT_FILE_OPEN);
    EXPECT_EQ(fromFile->GetSubsetCount(), 2u);
    EXPECT_EQ(std::u16string(fromFile->m_szFileName), u"meshes/f.3dx");
    // Cut to 40 bytes, the file opens but can't be decoded, so the error is RESULT_FAIL and not
    // RESULT_FILE_OPEN. The 7 vertices of the earlier load must survive it.
    m_Dir.Write("data/meshes/bad.3dx", bytes.substr(0, 40));
    EXPECT_EQ(fromFile->LoadFromFileEx((data + u"meshes/bad.3dx").c_str(), data.c_str(), nullptr, nullptr),
              RESULT_FAIL);
    EXPECT_EQ(fromFile->GetVertexCount(), 7u);

    Engine()->ReleaseObject(fromMemory);
    Engine()->ReleaseObject(fromArchive);
    Engine()->ReleaseObject(fromWorldRecord);
    Engine()->ReleaseObject(fromFile);
    World()->m_MainPacker = PackerRecord{};
}

TEST_F(ObjectMeshTest, ASavedMeshKeepsItsTextureNames)
{
    m_Dir.Write("data/textures/a.raw", m_Image);
    const std::u16string data = m_Dir.WideFile("data/");
    // With the offset set, the texture's name is stored without the folder. Without it the name
    // would be the full path, as in the source table above, and that is what the save would write.
    World()->m_nResourceNameOffset = static_cast<int32_t>(data.size());
    C3DObject* object = NewObject(kTextured);
    ASSERT_EQ(object->LoadFromRaw(&m_File, nullptr, nullptr, data.c_str()), RESULT_OK);
    ASSERT_EQ(object->SaveToFile((data + u"saved.3dx").c_str(), C3DX_ALL), RESULT_OK);

    C3DObjectFile saved(nullptr);
    ASSERT_EQ(saved.LoadFromFile((data + u"saved.3dx").c_str()), RESULT_OK);
    EXPECT_STREQ(saved.GetRawData()->TextureName(0), "textures/a.raw");
    EXPECT_STREQ(saved.GetRawData()->TextureName(1), "");
    saved.Release();

    // Loaded again, it finds its texture.
    C3DObject* again = NewObject(kTextured);
    ASSERT_EQ(again->LoadFromFile((data + u"saved.3dx").c_str(), data.c_str()), RESULT_OK);
    ASSERT_NE(again->GetTexture(0, 0), nullptr);
    EXPECT_EQ(std::u16string(again->GetTexture(0, 0)->GetName()), u"textures/a.raw");
    Engine()->ReleaseObject(object);
    Engine()->ReleaseObject(again);
}

TEST_F(ObjectMeshTest, SaveToFileWritesObjectsWithoutTextures)
{
    C3DObject* quads = MakeQuads(Engine(), 2);
    const std::u16string path = m_Dir.WideFile("quads.3dx");
    ASSERT_EQ(quads->SaveToFile(path.c_str(), C3DX_ALL), RESULT_OK);
    C3DObjectFile saved(nullptr);
    ASSERT_EQ(saved.LoadFromFile(path.c_str()), RESULT_OK);
    const C3DObjectRawData& r = *saved.GetRawData();
    EXPECT_EQ(r.m_nSubsetCount, 2u);
    EXPECT_EQ(r.m_nVertexCount, 8u);
    EXPECT_STREQ(r.TextureName(0), "");
    EXPECT_STREQ(r.TextureName(1), "");
    // Three floats per vertex, so 3 * 6 is the x of vertex 6, the third vertex of the second quad.
    // The save without fields below brings the same coordinate back as 0.
    EXPECT_EQ(r.m_pPositions[3 * 6], 2.0f);
    EXPECT_EQ(r.m_pBatches[1].m_nFirstVertex, 4u);
    saved.Release();

    // Without vertex fields the file keeps the counts, batches and indices; the vertices read back zero.
    ASSERT_EQ(quads->SaveToFile(path.c_str(), 0), RESULT_OK);
    C3DObject* again = NewObject(0);
    ASSERT_EQ(again->LoadFromFile(path.c_str(), nullptr), RESULT_OK);
    EXPECT_EQ(again->GetSubsetCount(), 2u);
    EXPECT_EQ(again->GetVertexCount(), 8u);
    EXPECT_EQ(again->GetIndexBuffer()->GetIndexCount(), 8u);
    again->Lock();
    EXPECT_EQ(again->GetVertexPosition(6).x, 0.0f);
    again->Unlock(0);
    Engine()->ReleaseObject(again);
    Engine()->ReleaseObject(quads);

    C3DObject* empty = NewObject(0); // no index buffer
    // An object that Create was never called on has no indices to save, so the call is refused.
    EXPECT_EQ(empty->SaveToFile(path.c_str(), C3DX_ALL), RESULT_FAIL);
    Engine()->ReleaseObject(empty);
}
} // namespace
