// The model-file object: its sources and readers by extension, the save through a temporary file, and
// the builders that assemble a record vertex by vertex.
#include "core/program_key.h"
#include "engine3d/object_file.h"
#include "tests/engine3d/model_3ds_fixture.h"
#include "tests/engine3d/model_test_support.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/obj_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// The tests take C3DObjectFile through its sources, its save and its builders. Memory and archive
// loads accept ".3dx" names only, while a disk load chooses its reader by the file's extension. A
// save writes to a ".tmp" neighbour of the target, and the save tests check that the old file
// survives each kind of failure. The builders add subsets first, then vertices to a subset by its
// number, and Finalise works out the vertex and index runs and the primitive counts.
TEST(ModelFileTest, MemoryAndArchiveTakeOnly3dx)
{
    const std::string bytes = Encode3dx(TwoSubsetModel(), 16);
    struct Case
    {
        const char16_t* m_szName;
        ResultCode m_nResult;
    };
    // The bytes are the same valid mesh in each case, so the name alone decides. The extension is
    // matched without regard to case.
    const Case cases[] = {{u"meshes/model.3DX", RESULT_OK},
                          {u"model.3dx", RESULT_FAIL}, // no folder part, so no extension
                          {u"meshes/model.obj", RESULT_FAIL},
                          {u"meshes/model.3ds", RESULT_FAIL}};
    for (const Case& c : cases)
    {
        C3DObjectFile file(nullptr);
        EXPECT_EQ(file.MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), c.m_szName),
                  c.m_nResult);
        file.Release();
    }

    // The archive entry sits between two others; the reader stays inside it.
    ArchiveFile archive(BuildPak({{"before.bin", std::string(33, 'x')},
                                  {"meshes/model.3dx", bytes},
                                  {"meshes/model.obj", EncodeObj("")},
                                  {"after.bin", std::string(100, '\xFF')}},
                                 PROGRAM_KEY));
    C3DObjectFile file(nullptr);
    // The lookup makes the archive's record describe the entry, and the load then reads what that
    // record describes, so the lookup has to come first. Reading into a neighbour would bring in
    // 'x' or 0xFF bytes and spoil the comparison.
    ASSERT_EQ(FindPackerEntry(u"meshes/model.3dx", archive.Record()), RESULT_OK);
    ASSERT_EQ(file.LoadFromPacker(archive.Record()), RESULT_OK);
    ExpectRecordMatches(*file.GetRawData(), TwoSubsetModel(), C3DX_ALL);
    file.Release();
    ASSERT_EQ(FindPackerEntry(u"meshes/model.obj", archive.Record()), RESULT_OK);
    EXPECT_EQ(file.LoadFromPacker(archive.Record()), RESULT_FAIL);
    // The object was released before this load and is used again. A refused entry must not leave a
    // record behind.
    EXPECT_EQ(file.GetRawData(), nullptr);
}

TEST(ModelFileTest, DiskFilesAreReadByExtension)
{
    TempDir dir;
    dir.Write("scene.3dx", Encode3dx(TwoSubsetModel(), 8));
    dir.Write("scene.OBJ", EncodeObj("v 0 0 0\nvt 0 0 0\ng one\nf 1/1 1/1 1/1\n"));
    Scene3ds scene;
    // One material is all that is set in the scene, and the file is expected to load as one
    // subset.
    scene.materials.push_back(NamedMaterial("m"));
    ASSERT_TRUE(Write3dsScene(scene, dir.File("scene.3ds")));
    // These are valid mesh bytes under an extension that has no reader.
    dir.Write("scene.x", Encode3dx(TwoSubsetModel(), 16));
    struct Case
    {
        std::u16string m_szPath;
        ResultCode m_nResult;
        uint32_t m_nSubsets;
    };
    // A bare file name has no folder part and so no extension, as with the memory names above. A
    // missing ".obj" reports RESULT_FILE_OPEN, while a missing ".3dx" or ".3ds" gives the plain
    // failure.
    const Case cases[] = {
        {dir.WideFile("scene.3dx"), RESULT_OK, 2},
        {dir.WideFile("scene.OBJ"), RESULT_OK, 1},
        {dir.WideFile("scene.3ds"), RESULT_OK, 1},
        {dir.WideFile("scene.x"), RESULT_FAIL, 0},
        {u"scene.3dx", RESULT_FAIL, 0},
        {dir.WideFile("missing.3dx"), RESULT_FAIL, 0},
        {dir.WideFile("missing.obj"), RESULT_FILE_OPEN, 0},
        {dir.WideFile("missing.3ds"), RESULT_FAIL, 0},
    };
    for (const Case& c : cases)
    {
        // The world starts zeroed, so an error found in it later was put there by this load. It is
        // declared before the file object and thus outlives it.
        CWorldPrivate world{};
        C3DObjectFile file(&world);
        EXPECT_EQ(file.LoadFromFile(c.m_szPath.c_str()), c.m_nResult);
        // A refused file has no record, which counts as 0 subsets here.
        EXPECT_EQ(file.GetRawData() != nullptr ? file.GetRawData()->m_nSubsetCount : 0u, c.m_nSubsets);
        if (c.m_nResult == RESULT_FILE_OPEN)
        {
            EXPECT_EQ(world.m_nLastError, RESULT_FILE_OPEN);
        }
        file.Release();
    }
}

// Gives each test a filled record and a target file that already has contents, so a test can tell
// a replaced file from an untouched one.
class ModelSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.Write("mesh.3dx", "old contents");
        FillRecord(m_File, TwoSubsetModel());
    }
    void TearDown() override { m_File.Release(); }

    std::u16string Target() const { return m_Dir.WideFile("mesh.3dx"); }
    // The save's temporary name is the target's name with ".tmp" added. The failure tests occupy
    // that name to make a save go wrong.
    bool TemporaryLeft() const { return std::filesystem::exists(m_Dir.File("mesh.3dx.tmp")); }

    TempDir m_Dir;
    C3DObjectFile m_File{nullptr};
};

TEST_F(ModelSaveTest, ASaveReplacesTheFileWhenComplete)
{
    ASSERT_EQ(m_File.SaveToFile(Target().c_str(), C3DX_ALL), RESULT_OK);
    // The old contents are shorter and of another kind, so equality shows that the whole file was
    // replaced.
    EXPECT_EQ(m_Dir.Read("mesh.3dx"), Encode3dx(TwoSubsetModel(), 16));
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(ModelSaveTest, AFailedSaveLeavesTheOldFile)
{
    // No ".3ds" writer exists, and nothing else is written.
    m_Dir.Write("mesh.3ds", "scene");
    // The refusal comes before the target is touched: the old text under that name is still there
    // afterwards.
    EXPECT_EQ(m_File.SaveToFile(m_Dir.WideFile("mesh.3ds").c_str(), C3DX_ALL), RESULT_FAIL);
    EXPECT_EQ(m_Dir.Read("mesh.3ds"), "scene");
    EXPECT_EQ(m_File.SaveToFile(m_Dir.WideFile("mesh.obj").c_str(), C3DX_ALL), RESULT_FAIL);

    // The temporary file cannot be made.
    std::filesystem::create_directory(m_Dir.File("mesh.3dx.tmp"));
    // A directory under the temporary name cannot be opened as a file for writing.
    EXPECT_EQ(m_File.SaveToFile(Target().c_str(), C3DX_ALL), RESULT_FAIL);
    EXPECT_EQ(m_Dir.Read("mesh.3dx"), "old contents");
    // The name has to be free again, since symlink fails when its path exists.
    std::filesystem::remove(m_Dir.File("mesh.3dx.tmp"));

    // The bytes do not reach the disk (the device is full when the buffer is flushed at close).
    ASSERT_EQ(symlink("/dev/full", m_Dir.File("mesh.3dx.tmp").c_str()), 0);
    // The device can be opened, but writing to it fails for lack of space. Small output stays in
    // the buffer until the close, so the save must take the result of the close into account
    // before it replaces the target.
    EXPECT_EQ(m_File.SaveToFile(Target().c_str(), C3DX_ALL), RESULT_FAIL);
    EXPECT_EQ(m_Dir.Read("mesh.3dx"), "old contents");
    // The link itself is examined, not the device it points to: the failed save has to remove its
    // temporary name.
    EXPECT_FALSE(std::filesystem::is_symlink(m_Dir.File("mesh.3dx.tmp")));

    // Nothing to save.
    C3DObjectFile empty(nullptr);
    // An object without a record is refused and does not produce an empty file.
    EXPECT_EQ(empty.SaveToFile(Target().c_str(), C3DX_ALL), RESULT_FAIL);
    EXPECT_EQ(m_Dir.Read("mesh.3dx"), "old contents");
}

TEST(ModelBuildTest, SubsetsGetTheNextRunsOfVerticesAndIndices)
{
    C3DObjectFile file(nullptr);
    // A count of 0 succeeds and adds nothing, so the next call's subsets are numbers 0 and 1.
    ASSERT_EQ(file.AddSubsets(0, 1, 0, "ignored"), RESULT_OK);
    ASSERT_EQ(file.AddSubsets(2, 1, 0, nullptr), RESULT_OK);
    // All three vertices go to subset 1, while subset 0 stays empty.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(file.AddVertex(1, static_cast<float>(k), 0, 0, 0xFFu, 0, 0, 0, 0, 1, 0xFF000000u),
                  RESULT_OK);
    EXPECT_EQ(file.AddVertex(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), RESULT_FAIL); // no such subset
    ASSERT_EQ(file.Finalise(), RESULT_OK);

    const C3DObjectRawData& r = *file.GetRawData();
    ASSERT_EQ(r.m_nSubsetCount, 2u);
    EXPECT_EQ(r.m_nVertexCount, 3u);
    ASSERT_EQ(r.m_nIndexCount, 3u);
    const C3DBatch empty = r.m_pBatches[0];
    const C3DBatch three = r.m_pBatches[1];
    // One sum checks five fields at once. The empty subset takes no room, so the next one also
    // starts at 0.
    EXPECT_EQ(empty.m_nFirstVertex + empty.m_nVertexCount + empty.m_nFirstIndex + empty.m_nIndexCount +
                  empty.m_nPrimitiveCount,
              0u);
    EXPECT_EQ(three.m_nFirstVertex, 0u);
    EXPECT_EQ(three.m_nVertexCount, 3u);
    EXPECT_EQ(three.m_nFirstIndex, 0u);
    EXPECT_EQ(three.m_nIndexCount, 3u);
    EXPECT_EQ(three.m_nPrimitiveCount, 1u);
    // Each AddVertex adds one vertex and one index to its subset, so the indices simply count up.
    EXPECT_EQ(r.m_pIndices[0], 0u);
    EXPECT_EQ(r.m_pIndices[1], 1u);
    EXPECT_EQ(r.m_pIndices[2], 2u);
    EXPECT_EQ(r.m_pPositions[3 * 2], 2.0f);
    EXPECT_EQ(r.m_pNormals[3 * 2 + 2], 1.0f);
    EXPECT_EQ(r.m_pSecondColors[2], 0xFF000000u);
    file.Release();
}

TEST(ModelBuildTest, PrimitiveCountsFollowTheType)
{
    struct Case
    {
        uint32_t m_nType;
        uint32_t m_nIndices;
        uint32_t m_nPrimitives;
    };
    // For n indices, types 0 and 2 give n - 2 primitives, type 1 gives n / 3, type 3 gives n / 2,
    // type 4 gives n - 1 and type 5 gives n. Divisions drop the remainder, so 7 indices of type 1
    // make 2. The shortest runs, such as 2 indices of type 0, must come out as 0.
    const Case cases[] = {{0, 2, 0}, {0, 5, 3}, {2, 5, 3}, {1, 7, 2}, {1, 2, 0}, {3, 5, 2},
                          {4, 1, 0}, {4, 4, 3}, {5, 7, 7}, {9, 4, 77}}; // an unknown type keeps its count
    C3DObjectFile file(nullptr);
    for (const Case& c : cases)
    {
        // New subsets go to the end, so the count before the call is the new subset's number.
        // Before the first call there is no record yet.
        const uint32_t subset = file.GetRawData() != nullptr ? file.GetRawData()->m_nSubsetCount : 0;
        ASSERT_EQ(file.AddSubsets(1, c.m_nType, 2, "part"), RESULT_OK);
        // The planted 77 shows whether Finalise sets the count: it must be overwritten for the
        // known types and survive for type 9.
        file.GetRawData()->m_pBatches[subset].m_nPrimitiveCount = 77;
        for (uint32_t i = 0; i < c.m_nIndices; ++i)
            ASSERT_EQ(file.AddVertex(subset, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), RESULT_OK);
    }
    ASSERT_EQ(file.Finalise(), RESULT_OK);
    uint32_t first = 0;
    for (uint32_t k = 0; k < std::size(cases); ++k)
    {
        const C3DBatch& b = file.GetRawData()->m_pBatches[k];
        EXPECT_EQ(b.m_nPrimitiveCount, cases[k].m_nPrimitives) << "subset " << k;
        // The runs follow one another in subset order: they start at 0, 2, 7, 12, 19 and so on.
        EXPECT_EQ(b.m_nFirstIndex, first);
        EXPECT_EQ(b.m_nCullMode, 2u);
        EXPECT_STREQ(file.GetRawData()->SubsetName(k), "part");
        first += cases[k].m_nIndices;
    }
    EXPECT_TRUE(CheckRawRanges(*file.GetRawData()));
    file.Release();
}

TEST(ModelBuildTest, CopySubsetTakesOneVertexPerIndexPosition)
{
    C3DObjectFile source(nullptr);
    ASSERT_EQ(source.AddSubsets(2, 1, 1, nullptr), RESULT_OK);
    // Vertices 0 and 1 go to subset 0 and vertices 2 to 4 to subset 1. The x value and the colour
    // carry the number, so a copied vertex can be traced back.
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(
            source.AddVertex(k < 2 ? 0 : 1, static_cast<float>(k), 0, 0, 0x10u + k, 0.5f, 0, 0, 0, 0, 0),
            RESULT_OK);
    ASSERT_EQ(source.SetSubsetTexture(1, std::string(300, 't').c_str(), 1, 0x52), RESULT_OK);
    ASSERT_EQ(source.Finalise(), RESULT_OK);

    C3DObjectFile copy(nullptr);
    ASSERT_EQ(copy.CopySubset(&source, 1), RESULT_OK);
    // Adding to the record may move the arrays that are being read, so a copy from itself works
    // only if no pointer into them is kept across an addition.
    ASSERT_EQ(copy.CopySubset(&copy, 0), RESULT_OK); // from itself, while its arrays grow
    ASSERT_EQ(copy.Finalise(), RESULT_OK);
    const C3DObjectRawData& r = *copy.GetRawData();
    ASSERT_EQ(r.m_nSubsetCount, 2u);
    ASSERT_EQ(r.m_nVertexCount, 6u);
    for (uint32_t k = 0; k < 6; ++k)
        EXPECT_EQ(r.m_pPositions[3 * k], static_cast<float>(2 + k % 3));
    // The last vertex comes from source vertex 4, whose colour is 0x10 + 4.
    EXPECT_EQ(r.m_pColors[5], 0x14u);
    EXPECT_EQ(std::string(r.TextureName(1)), std::string(259, 't'));
    EXPECT_EQ(r.m_pTextureFormats[1], 0x52u);
    EXPECT_EQ(r.m_pBatches[1].m_nCullMode, 1u);

    // The source has subsets 0 and 1, so 2 is the first number out of range.
    EXPECT_EQ(copy.CopySubset(&source, 2), RESULT_FAIL);
    EXPECT_EQ(copy.SetSubsetTexture(2, "x", 0, 0), RESULT_FAIL);
    copy.Release();
    source.Release();

    // In a record with shared vertices the index positions run past the vertices.
    C3DObjectFile indexed(nullptr);
    ASSERT_EQ(Read3dxBytes(indexed, Encode3dx(MakePlaneModel(), 16)), RESULT_OK);
    C3DObjectFile target(nullptr);
    // The plane has 6 index positions but 4 vertices, so positions 4 and 5 have no vertex to take.
    // The copy is refused before the target gets a record.
    EXPECT_EQ(target.CopySubset(&indexed, 0), RESULT_FAIL);
    EXPECT_EQ(target.GetRawData(), nullptr);
    indexed.Release();
}
} // namespace
