// Texture names read from model files, and those a merge reloads by, stay inside the folder they are
// looked up in: absolute names and ".." steps are missing textures, even when the file they name exists.
#include "core/program_key.h"
#include "engine3d/engine.h"
#include "engine3d/texture.h"
#include "platform/win32/utf16.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/model_3ds_fixture.h"
#include "tests/engine3d/model_test_support.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/obj_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Each test gives a texture name to one route that looks textures up: a model file, a built-in or
// archive finder, or a merge of objects. Model bytes are generated with the name inside, written
// below the temporary data folder and loaded, and then the result code, the texture on stage 0 and
// the reported error are compared. A picture really exists where most of the refused names lead,
// so a failure shows that the name was refused and not that the file was absent. ExpectMissing
// reads the captured log, so it has to run while the caller's LogCapture is in scope.
constexpr uint32_t kLitFormat = 0x2;
constexpr uint32_t kTextured = 0x800;

std::string Png()
{
    PngFixture png;
    png.width = 2;
    png.height = 2;
    // Each row holds 2 pixels of 3 bytes, hence 6 bytes.
    png.rows = {std::string(6, '\x40'), std::string(6, '\x80')};
    return EncodePng(png);
}

// A small mesh whose first subset names the texture, in each model format the loaders read.
std::string Mesh3dx(const std::string& texture)
{
    Model3dxFixture model = TwoSubsetModel();
    // Only the first subset names a texture. A second name could add a log line of its own, and
    // ExpectMissing accepts exactly one.
    model.subsets[0].textureName = texture;
    model.subsets[1].textureName = "";
    return Encode3dx(model, 16);
}

// The texture is spliced in as the material name of usemtl, which the loader takes as the file to
// look for; no material library is written.
std::string MeshObj(const std::string& texture)
{
    return EncodeObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0 0\nvt 1 0 0\nvt 1 1 0\n"
                     "g tri\nusemtl " +
                     texture + "\nf 1/1 2/2 3/3\n");
}

// lib3ds writes to a path, so this one leaves its bytes in a file of the folder.
std::string Mesh3ds(const TempDir& dir, const std::string& texture)
{
    Scene3ds scene;
    Scene3dsMaterial material = NamedMaterial("skin");
    material.texture = texture;
    scene.materials = {material};
    Scene3dsMesh mesh;
    mesh.name = "tri";
    mesh.points = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}};
    mesh.texels = {{{0, 0}}, {{1, 0}}, {{1, 1}}};
    // The face refers to its material by name, so "skin" must match the material above for the
    // texture to reach the mesh.
    mesh.faces = {{"skin", {{0, 1, 2}}}};
    scene.meshes = {mesh};
    scene.nodes = {{"tri"}};
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed write is
    // recorded and the function goes on to read.
    EXPECT_TRUE(Write3dsScene(scene, dir.File("written.3ds")));
    return dir.Read("written.3ds");
}

std::u16string Wide(const std::string& text)
{
    return Utf8ToUtf16(text.c_str());
}

// <temp>/x.png exists beside the data folder <temp>/data/, which holds x.png and t/x.png too.
class TextureNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.Write("x.png", Png());
        m_Dir.Write("data/x.png", Png());
        m_Dir.Write("data/t/x.png", Png());
        // Ends with a slash because the expected paths are built by simply joining folder and
        // name.
        m_szData = m_Dir.WideFile("data/");
    }

    C3DEngineRecording* Engine() { return m_World.Engine(); }
    CWorldPrivate* World() { return m_World.Private(); }

    struct Loaded
    {
        ResultCode m_nResult;
        bool m_bTextured;
    };

    // The mesh file loaded with textures from the folder; every missing texture checked as the world
    // reports it.
    Loaded LoadFile(const std::string& file, const std::string& bytes, const std::u16string& folder,
                    const std::u16string& path)
    {
        m_Dir.Write("data/meshes/" + file, bytes);
        // The world keeps its last error between loads. Clearing code and text stops the report of
        // an earlier case from satisfying the check for this one.
        World()->m_nLastError = 0;
        World()->m_szLastError[0] = 0;
        LogCapture log;
        C3DObject* object = Engine()->CreateObject(kLitFormat, kTextured);
        const ResultCode result =
            object->LoadFromFile(m_Dir.WideFile("data/meshes/" + file).c_str(), folder.c_str());
        // Taken before the object is released below, since the stage can only be asked while the
        // object exists.
        const Loaded loaded = {result, object->GetTexture(0, 0) != nullptr};
        // A missing texture must not cost the caller the mesh: the subsets are there even when the
        // result is RESULT_TEXTURE_MISSING.
        EXPECT_GE(object->GetSubsetCount(), 1u) << "the mesh itself loads";
        if (result == RESULT_TEXTURE_MISSING)
            ExpectMissing(u"LoadOneTextureFromFile", path);
        Engine()->ReleaseObject(object);
        return loaded;
    }

    void ExpectMissing(const std::u16string& loader, const std::u16string& shown)
    {
        // Guards the index below. A fatal failure leaves only this helper, and the calling test
        // carries on.
        ASSERT_EQ(LogCapture::Lines().size(), 1u);
        EXPECT_EQ(LogCapture::Lines()[0].m_szLine,
                  u"# C3DObject::LoadFromRaw " + loader + u" failed! \"" + shown + u"\"\n");
        // The message shows the joined path as it was asked for, with its ".." steps unresolved.
        EXPECT_EQ(std::u16string(World()->m_szLastError), u"Missing file: " + shown);
        EXPECT_EQ(World()->m_nLastError, RESULT_TEXTURE_MISSING);
    }

    CRecordingWorld m_World;
    TempDir m_Dir;
    std::u16string m_szData;
};

TEST_F(TextureNameTest, NamesLeavingTheFolderAreMissingInEveryModelFormat)
{
    // Used with an empty folder, so the joined path is this very file and simply opening it would
    // succeed.
    const std::string outside = m_Dir.File("x.png"); // absolute, and the file is there
    struct Case
    {
        std::string m_szName;
        std::u16string m_szFolder;
        bool m_bLoads;
    };
    // The first row is the control that proves mesh and picture load at all. "meshes/../../x.png"
    // starts inside the folder but climbs out: data/meshes/../../x.png is <temp>/x.png, which
    // exists. The backslash row checks the other separator.
    const Case cases[] = {
        {"x.png", m_szData, true},      {"../x.png", m_szData, false},
        {"..\\x.png", m_szData, false}, {"meshes/../../x.png", m_szData, false},
        {outside, u"", false},          {"/etc/x.png", u"", false},
    };
    struct Format
    {
        const char* m_szFile;
        // A std::function, because the 3DS writer needs the fixture's folder through a capture
        // while the other two are plain functions.
        std::function<std::string(const std::string&)> m_pfnWrite;
    };
    const Format formats[] = {
        {"m.3dx", Mesh3dx},
        {"m.obj", MeshObj},
        {"m.3ds", [this](const std::string& texture) { return Mesh3ds(m_Dir, texture); }},
    };
    for (const Format& format : formats)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(format.m_szFile) + " naming " + c.m_szName);
            const Loaded loaded = LoadFile(format.m_szFile, format.m_pfnWrite(c.m_szName), c.m_szFolder,
                                           c.m_szFolder + Wide(c.m_szName));
            EXPECT_EQ(loaded.m_nResult, c.m_bLoads ? RESULT_OK : RESULT_TEXTURE_MISSING);
            EXPECT_EQ(loaded.m_bTextured, c.m_bLoads);
        }
}

TEST_F(TextureNameTest, BuiltInDataAndTheArchiveRefuseThemToo)
{
    // Both sources would answer any name.
    ArchiveFile archive(BuildPak({{"../x.png", Png()}}, PROGRAM_KEY));
    // The archive holds an entry literally named "../x.png", so a lookup by that name would
    // succeed if it were allowed to happen.
    World()->m_MainPacker = *archive.Record();
    // Static, so the lambda below can use it without a capture, and so the bytes stay in place
    // while a loader reads them through the record.
    static const std::string image = Png();
    const StaticDataFinder anyStatic = [](const WCHAR*, StaticDataRecord* record)
    {
        record->m_pAddress = image.data();
        record->m_nSize = static_cast<uint32_t>(image.size());
        return RESULT_OK;
    };
    // Ignores the requested name and finds the entry that exists, so only a check made on the name
    // itself can refuse it.
    const PackerFinder anyEntry = [](const WCHAR*, PackerRecord* record)
    { return FindPackerEntry(u"../x.png", record); };

    struct Case
    {
        StaticDataFinder m_pfnStatic;
        PackerFinder m_pfnPacker;
        std::u16string m_szLoader;
    };
    // Each case offers one source only, so the loader named in the log shows which route refused
    // the name.
    const Case cases[] = {{anyStatic, nullptr, u"MakeOneTextureFromAddress"},
                          {nullptr, anyEntry, u"LoadOneTextureFromPacker"}};
    m_Dir.Write("data/meshes/m.3dx", Mesh3dx("../x.png"));
    const std::u16string mesh = m_Dir.WideFile("data/meshes/m.3dx");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf16ToUtf8(c.m_szLoader));
        LogCapture log;
        C3DObject* object = Engine()->CreateObject(kLitFormat, kTextured);
        // No folder is given, so the reported path is the bare name from the mesh.
        EXPECT_EQ(object->LoadFromFileEx(mesh.c_str(), nullptr, c.m_pfnStatic, c.m_pfnPacker),
                  RESULT_TEXTURE_MISSING);
        EXPECT_EQ(object->GetTexture(0, 0), nullptr);
        ExpectMissing(c.m_szLoader, u"../x.png");
        Engine()->ReleaseObject(object);
    }
    // The world outlives the local archive, so its record is emptied before the archive goes away.
    World()->m_MainPacker = PackerRecord{};
}

TEST_F(TextureNameTest, AMergeReloadsOnlyNamesInsideTheFolder)
{
    const std::string outside = m_Dir.File("x.png");
    struct Case
    {
        std::u16string m_szName;
        bool m_bLoads;
    };
    const Case cases[] = {{u"t/x.png", true}, {u"../x.png", false}, {Wide(outside), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf16ToUtf8(c.m_szName));
        C3DObject* source = MakeQuads(Engine(), 1);
        const std::string png = Png();
        // The picture comes from memory and the name is only a label here, so even a name that
        // leads outside gives the source a texture. The merge is what turns the name into a path.
        ASSERT_EQ(source->MakeTextureFromAddress(TEXTURE_SHARED, 0, png.data(),
                                                 static_cast<uint32_t>(png.size()), 0, c.m_szName.c_str()),
                  RESULT_OK);
        C3DObject* merged = Engine()->CreateObject(kLitFormat, 0);
        // A refused name makes the merge return RESULT_FAIL, not the RESULT_TEXTURE_MISSING that
        // model files give.
        EXPECT_EQ(merged->CreateFromObjects(&source, 1, m_szData.c_str()),
                  c.m_bLoads ? RESULT_OK : RESULT_FAIL);
        EXPECT_EQ(merged->GetTexture(0, 0) != nullptr, c.m_bLoads);
        // The geometry is merged in either case: one quad, four vertices.
        EXPECT_EQ(merged->GetVertexCount(), 4u);
        Engine()->ReleaseObject(merged);
        Engine()->ReleaseObject(source);
    }
}
} // namespace
