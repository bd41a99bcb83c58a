// ".3dx" mesh files: the four layouts read, layout 16 written and read back, and files that are refused.
#include "engine3d/object_file.h"
#include "tests/engine3d/model_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/model_3dx_writer.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The tests turn a fixture mesh into ".3dx" bytes with Encode3dx, let C3DObjectFile read them, and
// compare the resulting record with the fixture field by field. Layout 2 stores less than the
// others, so its expected record first goes through AsLayout2. The refusal tests start from good
// bytes, overwrite single header or batch words with PutWord at computed offsets, and expect
// RESULT_FAIL. The last group feeds cut and randomly changed files and looks only at the ranges of
// what was accepted.
constexpr uint32_t kLayouts[] = {16, 8, 4, 2};

// What layout 2 keeps of the fixture: names; texture flags 1 and format 0x52; the default material with
// the file's diffuse, ambient and specular colours; batches numbered and laid end to end with a third of
// their indices as primitives.
Model3dxFixture AsLayout2(Model3dxFixture model)
{
    // A default-constructed subset supplies the material values that layout 2 does not carry.
    const Model3dxSubset plain;
    uint32_t vertices = 0, indices = 0;
    for (uint32_t k = 0; k < model.subsets.size(); ++k)
    {
        Model3dxSubset& s = model.subsets[k];
        s.textureFlags = 1;
        s.textureFormat = 0x52;
        float material[17];
        std::memcpy(material, plain.material, sizeof(material));
        // Each group copies three floats (12 bytes), so values 3, 7, 11 and 12 to 16 stay at their
        // defaults. The NaN flag word that the fixture keeps in value 3 is therefore not expected
        // back.
        for (int group : {0, 4, 8})
            std::memcpy(material + group, s.material + group, 12);
        std::memcpy(s.material, material, sizeof(material));
        // The fixture's ids 7 and 9 become 0 and 1.
        s.id = k;
        // The totals are read before this subset's counts are added: with 3 and 4 vertices the
        // first vertices are 0 and 3.
        s.firstVertex = vertices;
        s.firstIndex = indices;
        // This is integer division whatever the primitive type: the strip's 4 indices give 1 here,
        // not the 2 that the fixture states.
        s.primitiveCount = s.indexCount / 3;
        vertices += s.vertexCount;
        indices += s.indexCount;
    }
    return model;
}

TEST(Model3dxTest, EveryLayoutIsRead)
{
    const Model3dxFixture model = TwoSubsetModel();
    for (uint32_t layout : kLayouts)
    {
        SCOPED_TRACE(layout);
        C3DObjectFile file(nullptr);
        ASSERT_EQ(Read3dxBytes(file, Encode3dx(model, layout)), RESULT_OK);
        ExpectRecordMatches(*file.GetRawData(), layout == 2 ? AsLayout2(model) : model, C3DX_ALL);
        file.Release();
    }
}

TEST(Model3dxTest, Layout4PlacesEachSubsetAtItsBatchRanges)
{
    // Subsets stored in the other order than their ranges.
    Model3dxFixture model = TwoSubsetModel();
    // The strip now comes first but still claims vertices 3 to 6 and indices 3 to 6. A reader that
    // laid subsets end to end in file order would put it at 0 and fail the comparison.
    std::swap(model.subsets[0], model.subsets[1]);
    C3DObjectFile file(nullptr);
    ASSERT_EQ(Read3dxBytes(file, Encode3dx(model, 4)), RESULT_OK);
    ExpectRecordMatches(*file.GetRawData(), model, C3DX_ALL);
    file.Release();
}

TEST(Model3dxTest, Layout16RoundTripsThroughTheWriter)
{
    struct Case
    {
        uint32_t m_nIndexWidth;
        uint32_t m_nFlags;
    };
    // The flags choose the stored fields and the width chooses the index size: width 1 gives
    // 2-byte indices and width 2 gives 4-byte ones, as the size checks below work out. Flags of 0
    // still store the batches and the indices.
    const Case cases[] = {
        {0, C3DX_ALL}, {1, C3DX_ALL}, {2, C3DX_POSITION | C3DX_UV | C3DX_TEXTURE_NAME}, {1, 0}};
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nFlags);
        Model3dxFixture model = TwoSubsetModel();
        model.indexWidth = c.m_nIndexWidth;
        model.flags = c.m_nFlags;
        C3DObjectFile source(nullptr);
        FillRecord(source, model);
        ASSERT_EQ(source.SaveToFile(dir.WideFile("mesh.3dx").c_str(), c.m_nFlags), RESULT_OK);
        source.Release();

        // The tool writes the very same bytes.
        const std::string bytes = dir.Read("mesh.3dx");
        // This ties the tool to the engine's own writer, so the tool's bytes can stand for saved
        // files in the other tests.
        EXPECT_EQ(bytes, Encode3dx(model, 16));
        C3DObjectFile copy(nullptr);
        ASSERT_EQ(copy.LoadFromFile(dir.WideFile("mesh.3dx").c_str()), RESULT_OK);
        // Fields left out by the flags must come back with their creation values, although the
        // source record had them filled.
        ExpectRecordMatches(*copy.GetRawData(), model, c.m_nFlags);
        EXPECT_EQ(copy.GetRawData()->m_nIndexWidth, c.m_nIndexWidth);
        copy.Release();

        if (c.m_nFlags == (C3DX_POSITION | C3DX_UV | C3DX_TEXTURE_NAME))
        {
            // Per subset the batch, the name's length and the name; per vertex 20 bytes.
            const size_t names = model.subsets[0].textureName.size() + model.subsets[1].textureName.size();
            // With two 14-byte names this is 20 + 72 + 28 + 140 + 4 + 28 = 292 bytes.
            EXPECT_EQ(bytes.size(), 20 + 2 * (32 + 4) + names + 7 * 20 + 4 + 7 * 4);
        }
        if (c.m_nFlags == 0)
        {
            // The batches and the 16-bit indices only.
            EXPECT_EQ(bytes.size(), 20 + 2 * 32 + 4 + 7 * 2u);
        }
    }
}

TEST(Model3dxTest, NoIndicesMeansNoIndexSection)
{
    Model3dxFixture model = TwoSubsetModel();
    model.indices.clear();
    model.flags = C3DX_POSITION;
    // The batches must give up their index ranges too, since a range past the indices makes the
    // reader refuse the file.
    for (Model3dxSubset& s : model.subsets)
        s.firstIndex = s.indexCount = s.primitiveCount = 0;
    const std::string bytes = Encode3dx(model, 16);
    // The size is 20 + 64 + 84 = 168 bytes: even the 4-byte word that comes before the indices is
    // left out.
    EXPECT_EQ(bytes.size(), 20 + 2 * 32 + 7 * 12u);
    C3DObjectFile file(nullptr);
    ASSERT_EQ(Read3dxBytes(file, bytes), RESULT_OK);
    ExpectRecordMatches(*file.GetRawData(), model, C3DX_POSITION);
    EXPECT_EQ(file.GetRawData()->m_pIndices, nullptr);
    file.Release();
}

TEST(Model3dxTest, TextureNamesAreBoundedToTheSlot)
{
    struct Case
    {
        uint32_t m_nLayout;
        size_t m_nLength;
        size_t m_nKept;
    };
    // A fixed 128-byte name is read whole; longer names are cut to 259 bytes and the reading stays in step.
    const Case cases[] = {{8, 128, 128}, {4, 128, 128}, {16, 300, 259}, {16, 259, 259}, {2, 300, 259}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nLayout);
        Model3dxFixture model = TwoSubsetModel();
        // In layouts 8 and 4 a name of 128 characters fills its field and leaves no room for a
        // terminating zero, so the reader has to stop at the field's end by itself.
        model.subsets[0].textureName = std::string(c.m_nLength, 'n');
        C3DObjectFile file(nullptr);
        ASSERT_EQ(Read3dxBytes(file, Encode3dx(model, c.m_nLayout)), RESULT_OK);
        // The expectation is cut only after encoding, so the file holds the full name. Of 300
        // bytes the reader keeps 259 and must still step over the other 41, or the fields after
        // the name would be read from the wrong place.
        model.subsets[0].textureName.resize(c.m_nKept);
        ExpectRecordMatches(*file.GetRawData(), c.m_nLayout == 2 ? AsLayout2(model) : model, C3DX_ALL);
        file.Release();
    }
}

// Overwrites four bytes in place, lowest byte first, so 3 becomes 03 00 00 00. The length stays
// the same, and offset + 3 must lie inside the string.
void PutWord(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(Model3dxTest, BadFilesAreRefused)
{
    const Model3dxFixture model = TwoSubsetModel();
    const std::string layout16 = Encode3dx(model, 16);
    struct Case
    {
        const char* m_szWhat;
        std::string m_Bytes;
        bool m_bAllocated; // whether the record was made before the refusal
    };
    std::vector<Case> cases;
    cases.push_back({"layout 3", layout16, false});
    // Each case gets its own copy of the good bytes and is patched after the push, so layout16
    // itself stays intact for the next case.
    PutWord(cases.back().m_Bytes, 12, 3);
    cases.push_back({"layout 2 without normals", Encode3dx(model, 2), false});
    PutWord(cases.back().m_Bytes, 16, C3DX_ALL & ~C3DX_NORMAL);
    cases.push_back({"more vertices than the file holds", layout16, false});
    // The count is refused before any record is made, so a false header cannot cause an allocation
    // of that size.
    PutWord(cases.back().m_Bytes, 4, 1000000000);
    // The header takes 20 bytes, so this is one byte short.
    cases.push_back({"short header", layout16.substr(0, 19), false});
    Model3dxFixture noFields = model;
    // Without fields a vertex takes no bytes in the file, so comparing the needed size with the
    // file size proves nothing: a billion times 0 is still 0. The count needs a limit of its own.
    noFields.flags = 0;
    cases.push_back({"more vertices than bytes, none with fields", Encode3dx(noFields, 16), false});
    PutWord(cases.back().m_Bytes, 4, 1000000000);

    // Batch 1 starts at 20 + 32 + 4 + 14 + 4 + 4 + 68 (first subset) and holds id, first vertex, count ...
    const size_t batch1 = 20 + 32 + 4 + 14 + 4 + 4 + 68;
    cases.push_back({"vertex range past the vertices", layout16, true});
    // Subset 1 starts at vertex 3, and 3 + 5 = 8 is more than the 7 vertices.
    PutWord(cases.back().m_Bytes, batch1 + 8, 5);
    cases.push_back({"index range past the indices", layout16, true});
    // Likewise for the indices: 3 + 5 = 8 is more than 7.
    PutWord(cases.back().m_Bytes, batch1 + 16, 5);
    cases.push_back({"more primitives than indices", layout16, true});
    // A strip of 4 indices makes only 2 triangles.
    PutWord(cases.back().m_Bytes, batch1 + 20, 3);
    cases.push_back({"index naming a vertex past the end", layout16, true});
    // The indices end the file. Those of the strip count from its first vertex, so 4 means vertex
    // 3 + 4 = 7, one past the last.
    PutWord(cases.back().m_Bytes, layout16.size() - 4, 4);

    std::string layout4 = Encode3dx(model, 4);
    PutWord(layout4, 20 + 128 + 4 + 4 + 4, 5); // the first subset's vertices at 5: 5 + 3 > 7
    cases.push_back({"layout 4 vertices past the record", layout4, true});
    std::string layout2 = Encode3dx(model, 2);
    PutWord(layout2, 20 + 616, 5); // the first subset claims 5 vertices: 5 + 4 > 7
    cases.push_back({"layout 2 totals past the header", layout2, true});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        C3DObjectFile file(nullptr);
        EXPECT_EQ(Read3dxBytes(file, c.m_Bytes), RESULT_FAIL);
        // A refusal during the range checks leaves the record in place, while an earlier one
        // leaves none. Release is called in both cases.
        EXPECT_EQ(file.GetRawData() != nullptr, c.m_bAllocated);
        file.Release();
    }
}

// Every cut and a few hundred scattered byte changes of each layout: a refusal, or a record whose batches
// stay inside its arrays.
TEST(Model3dxTest, TruncatedAndGarbledFilesNeverOverrun)
{
    // The fixed seed makes each run try the same changes, so a failure can be repeated.
    std::mt19937 random(12345);
    for (uint32_t layout : kLayouts)
    {
        SCOPED_TRACE(layout);
        const std::string bytes = Encode3dx(TwoSubsetModel(), layout);
        // The cuts run from the empty file to one byte short of the whole, and none of them may be
        // accepted.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            C3DObjectFile file(nullptr);
            EXPECT_EQ(Read3dxBytes(file, bytes.substr(0, cut)), RESULT_FAIL) << "cut at " << cut;
            file.Release();
        }
        for (int round = 0; round < 300; ++round)
        {
            std::string garbled = bytes;
            // Each round changes 1 to 6 bytes. A change may hit the same place twice, write the
            // value already there or alter only a coordinate, so acceptance is allowed and only
            // the ranges are checked.
            for (int n = 1 + round % 6; n > 0; --n)
                garbled[random() % garbled.size()] = static_cast<char>(random());
            C3DObjectFile file(nullptr);
            if (Read3dxBytes(file, garbled) == RESULT_OK)
            {
                EXPECT_TRUE(CheckRawRanges(*file.GetRawData()));
            }
            file.Release();
        }
    }
}

TEST(Model3dxTest, SamplePlaneReads)
{
    C3DObjectFile file(nullptr);
    ASSERT_EQ(Read3dxBytes(file, Encode3dx(MakePlaneModel(), 16)), RESULT_OK);
    const C3DObjectRawData& r = *file.GetRawData();
    EXPECT_EQ(r.m_nSubsetCount, 1u);
    EXPECT_EQ(r.m_nVertexCount, 4u);
    // Two triangles share the four vertices, so there are more indices than vertices.
    EXPECT_EQ(r.m_nIndexCount, 6u);
    EXPECT_EQ(r.m_nIndexWidth, 1u);
    EXPECT_EQ(r.m_pBatches[0].m_nPrimitiveCount, 2u);
    file.Release();
}
} // namespace
