// Elements with their engine objects: making and giving them back, models read from the archive, and
// the snapshot of the part flags with what a restore brings back.
#include "core/stream.h"
#include "engine3d/object.h"
#include "present/managed_object3d.h"
#include "tests/present/element_world.h"
#include "tools/file_writers/element_record_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The object kind given to RestoreSnapshot as the one being searched for; found parts of this
// kind, and found ghosts, can come back.
constexpr uint32_t kSearched = 1;

std::string PartsRecord(const std::vector<ElementPartInput>& parts)
{
    ElementRecordInput record;
    record.parts = parts;
    return BuildRawFileHeader(ELEMENT_TEST_TAG) + BuildElementRecord(record);
}

// n small quads side by side.
std::string Quads(uint32_t n)
{
    // Quads are 8 wide and start every 10, so they have gaps of 2 and do not overlap; each becomes
    // one subset.
    std::vector<ElementQuad> quads;
    for (uint32_t i = 0; i < n; ++i)
        quads.push_back({10.0f * i, 0, 10.0f * i + 8, 8, 0, ""});
    return QuadModel(quads);
}

// An engine whose second object cannot be made.
class CSecondObjectFails : public C3DEngineRecording
{
public:
    using C3DEngineRecording::C3DEngineRecording;
    C3DObject* CreateObject(uint32_t format, uint32_t renderFlags) override
    {
        // The call is noted before it is answered, so size 2 means this is the second call, and
        // the arguments of the refused one are kept too. Later calls succeed again.
        m_formats.push_back(format);
        m_flags.push_back(renderFlags);
        return m_formats.size() == 2 ? nullptr : C3DEngineRecording::CreateObject(format, renderFlags);
    }
    std::vector<uint32_t> m_formats;
    std::vector<uint32_t> m_flags;
};
} // namespace

TEST(ElementObjects, LoadMakesBothObjectsAndReleaseGivesThemBack)
{
    CElementWorld world;
    ASSERT_TRUE(world.OpenArchive(
        {{"e.raw", PartsRecord({{}, {}})}, {"models/e.obj.3dx", Quads(2)}, {"models/e.col.3dx", Quads(2)}}));
    // Counted before the element is made, so the checks hold whatever objects the world itself
    // owns.
    const int before = world.Engine()->m_Counters.m_nObjects;
    CManagedObject3D element(world.Private(), 0);
    ASSERT_EQ(PrepareElement(&world, &element, u"e.raw", u"models/e.obj.3dx", u"models/e.col.3dx"),
              RESULT_OK);
    EXPECT_EQ(world.Engine()->m_Counters.m_nObjects, before + 2);
    // Just these bits are compared, so a format with more bits set after loading passes too; the
    // exact request is checked in the next test.
    EXPECT_EQ(element.m_pSceneObject->GetFormat() & 0x28010u, 0x28010u);
    EXPECT_EQ(element.m_pSceneObject->GetRenderFlags(), 0x20C29u);
    EXPECT_EQ(element.m_pCollisionObject->GetRenderFlags(), 0x24429u);
    EXPECT_EQ(element.m_pSceneObject->GetSubsetCount(), 2u);
    EXPECT_EQ(element.m_pCollisionObject->GetSubsetCount(), 2u);
    EXPECT_EQ(element.Show(), RESULT_OK);
    EXPECT_EQ(element.m_bVisible, 1);
    EXPECT_EQ(element.TakeSnapshot(), 2u);

    // An entry that is not there and one that is no model both give RESULT_FAIL, and the element
    // can still be released afterwards.
    EXPECT_EQ(element.LoadObjectFromPacker(element.m_pSceneObject, u"missing.3dx"), RESULT_FAIL);
    EXPECT_EQ(element.LoadObjectFromPacker(element.m_pSceneObject, u"e.raw"), RESULT_FAIL);

    EXPECT_EQ(element.Release(), RESULT_OK);
    EXPECT_EQ(world.Engine()->m_Counters.m_nObjects, before);
    EXPECT_EQ(element.m_pSceneObject, nullptr);
    EXPECT_EQ(element.m_pCollisionObject, nullptr);
    EXPECT_EQ(element.m_pParts, nullptr);
    EXPECT_EQ(element.m_pPartOrder, nullptr);
    EXPECT_EQ(element.m_pSnapshot, nullptr);
    // Release keeps the part count while the arrays are null, so code that walks the parts must
    // look at the pointer too.
    EXPECT_EQ(element.m_nPartCount, 2u);
    // Nothing is left to snapshot or restore.
    EXPECT_EQ(element.TakeSnapshot(), 0u);
    EXPECT_FALSE(element.RestoreSnapshot(kSearched, -1));
}

TEST(ElementObjects, FailedCollisionObjectKeepsTheSceneObject)
{
    CElementWorld world;
    CSecondObjectFails engine(world.Private());
    engine.Load(nullptr);
    // The element makes its objects through the world's engine, so the failing one is put in
    // before Load.
    world.m_p3DEngine = &engine;
    CManagedObject3D element(world.Private(), 0);
    EXPECT_EQ(element.Load(), RESULT_FAIL);
    // Load does not undo its first object when the second fails; the caller has to call Release.
    EXPECT_NE(element.m_pSceneObject, nullptr);
    EXPECT_EQ(element.m_pCollisionObject, nullptr);
    EXPECT_EQ(engine.m_formats, (std::vector<uint32_t>{0x28010, 0x28010}));
    EXPECT_EQ(engine.m_flags, (std::vector<uint32_t>{0x20C29, 0x24429}));
    EXPECT_EQ(element.Release(), RESULT_OK);
    EXPECT_EQ(element.m_pSceneObject, nullptr);
    engine.Release();
    // engine is destroyed before world, so the world gets its own engine back first.
    world.m_p3DEngine = world.Engine();
}

TEST(ElementSnapshot, SavedLoadedAndRefused)
{
    CElementWorld world;
    ASSERT_TRUE(world.OpenArchive({{"e.raw", PartsRecord({{}, {}, {}})},
                                   {"models/e.obj.3dx", Quads(3)},
                                   {"models/e.col.3dx", Quads(3)}}));
    CManagedObject3D element(world.Private(), 0);
    ASSERT_EQ(PrepareElement(&world, &element, u"e.raw", u"models/e.obj.3dx", u"models/e.col.3dx"),
              RESULT_OK);
    auto save = [&]()
    {
        CStream* stream = world.OpenProfile("snapshot.sav", true);
        EXPECT_EQ(element.SaveSnapshot(stream), RESULT_OK);
        CloseStream(stream);
        return world.Dir().Read("snapshot.sav");
    };
    auto load = [&](const std::string& bytes)
    {
        world.Dir().Write("snapshot.sav", bytes);
        CStream* stream = world.OpenProfile("snapshot.sav", false);
        const ResultCode result = element.LoadSnapshot(stream, 3);
        CloseStream(stream);
        return result;
    };

    // Without a snapshot: four zero bytes.
    EXPECT_EQ(save(), std::string(4, '\0'));
    element.m_pParts[0].m_nFlags = 0x1;
    element.m_pParts[1].m_nFlags = 0x6;
    element.m_pParts[2].m_nFlags = 0x40;
    EXPECT_EQ(element.TakeSnapshot(), 3u);
    // A count, then one 4-byte flag word per part, so three parts make 4 + 3 * 4 = 16 bytes.
    EXPECT_EQ(save(), BuildElementSnapshot({0x1, 0x6, 0x40}));

    const std::string stored = BuildElementSnapshot({0x3, 0x5, 0x7});
    ASSERT_EQ(load(stored), RESULT_OK);
    // SaveSnapshot writes the loaded values and not the flags of the parts, which were set to 0x1,
    // 0x6 and 0x40.
    EXPECT_EQ(save(), stored);
    // A count of 0 leaves no snapshot.
    ASSERT_EQ(load(BuildElementSnapshot({})), RESULT_OK);
    EXPECT_EQ(element.m_pSnapshot, nullptr);
    EXPECT_FALSE(element.RestoreSnapshot(kSearched, -1));

    // A count other than the part count, or a cut record, leaves no snapshot instead of a misread one.
    std::vector<std::string> refused = {BuildElementSnapshot({0x1, 0x1}), BuildElementSnapshot({1, 1, 1, 1}),
                                        BuildElementSnapshot(std::vector<uint32_t>(100000, 1))};
    // Lengths 0 to 15 of the 16-byte record: even an empty file is refused, unlike a full record
    // with a count of 0.
    for (size_t length = 0; length < stored.size(); ++length)
        refused.push_back(stored.substr(0, length));
    for (const std::string& bytes : refused)
    {
        // A good snapshot is loaded first, so the null pointer afterwards shows that a failed load
        // drops the old snapshot too.
        ASSERT_EQ(load(stored), RESULT_OK);
        EXPECT_EQ(load(bytes), RESULT_FAIL) << bytes.size();
        EXPECT_EQ(element.m_pSnapshot, nullptr);
    }
    element.Release();
}

// A scene mesh with more or fewer subsets than the record has parts: what is taken and saved reads back.
TEST(ElementSnapshot, TakenAndSavedReadsBackWhateverTheSubsetCount)
{
    // Three parts against two and then four subsets: the snapshot goes by the part count of the
    // record, so the count it saves is the one LoadSnapshot asks for.
    for (const int subsets : {2, 4})
    {
        CElementWorld world;
        ASSERT_TRUE(world.OpenArchive({{"e.raw", PartsRecord({{}, {}, {}})},
                                       {"models/e.obj.3dx", Quads(subsets)},
                                       {"models/e.col.3dx", Quads(subsets)}}));
        CManagedObject3D element(world.Private(), 0);
        ASSERT_EQ(PrepareElement(&world, &element, u"e.raw", u"models/e.obj.3dx", u"models/e.col.3dx"),
                  RESULT_OK);
        for (uint32_t i = 0; i < 3; ++i)
            element.m_pParts[i].m_nFlags = 0x10 + i;
        EXPECT_EQ(element.TakeSnapshot(), 3u) << subsets;
        CStream* out = world.OpenProfile("snapshot.sav", true);
        ASSERT_EQ(element.SaveSnapshot(out), RESULT_OK);
        CloseStream(out);
        const std::string saved = world.Dir().Read("snapshot.sav");
        EXPECT_EQ(saved, BuildElementSnapshot({0x10, 0x11, 0x12})) << subsets;

        CStream* in = world.OpenProfile("snapshot.sav", false);
        EXPECT_EQ(element.LoadSnapshot(in, 3), RESULT_OK) << subsets;
        CloseStream(in);
        ASSERT_NE(element.m_pSnapshot, nullptr);
        EXPECT_EQ(element.m_pSnapshot[2], 0x12u);
        element.Release();
    }
}

TEST(ElementSnapshot, RestoreBringsFoundPartsBack)
{
    struct Case
    {
        const char* what;
        uint32_t kind;
        uint32_t flags; // when the snapshot is taken
        uint32_t now;   // flags at the restore
        float alpha;    // at the restore
        // A running fade is ended before the part is judged. In the last row 0x17 at alpha 0.25
        // first loses the fade out and the shown bit, leaving 0x6; 0x4 is still set, so the part
        // comes back as a hidden one, 0xA with alpha 0.
        uint32_t flagsAfter;
        float alphaAfter;
    };
    // In these rows 0x1 goes with a shown part, 0x4 with a found one, 0x8 with a fade in and 0x10
    // with a fade out. A part that comes back while shown gets 0x13, a fade out; one that is
    // hidden gets 0xA, a fade in.
    const Case cases[] = {
        {"found object of the searched kind, shown", kSearched, 0x3, 0x5, 1.0f, 0x13, 1.0f},
        {"found object of the searched kind, hidden", kSearched, 0x3, 0x4, 0.0f, 0xA, 0.0f},
        {"found ghost, other kind searched", PART_KIND_GHOST, 0x3, 0x5, 1.0f, 0x13, 1.0f},
        {"found object of another kind", 2, 0x3, 0x5, 1.0f, 0x5, 1.0f},
        {"left alone: unchanged though found", kSearched, 0x5, 0x5, 1.0f, 0x5, 1.0f},
        {"left alone: the excepted part", kSearched, 0x3, 0x5, 1.0f, 0x5, 1.0f},
        {"fade in running ends shown", 2, 0x2, 0xA, 0.5f, 0x3, 0.5f},
        {"fade out running ends hidden", 2, 0x3, 0x13, 0.5f, 0x2, 0.5f},
        {"fade in at its end keeps its bits", 2, 0x2, 0xA, 1.0f, 0xA, 1.0f},
        {"fade out ended, then found again", kSearched, 0x3, 0x17, 0.25f, 0xA, 0.0f},
    };
    const uint32_t n = sizeof(cases) / sizeof(cases[0]);
    // Row 5 has the same values as row 0, which does come back, so the index alone makes the
    // difference. The other tests pass -1, which is no part's index.
    const int32_t except = 5;

    std::vector<ElementPartInput> parts(n);
    // Each row is one part of the same element, so a single restore goes through all the cases,
    // and each part has its own quad in the models.
    for (uint32_t i = 0; i < n; ++i)
    {
        parts[i].objectKind = cases[i].kind;
        parts[i].flags = cases[i].flags;
    }
    CElementWorld world;
    ASSERT_TRUE(world.OpenArchive(
        {{"e.raw", PartsRecord(parts)}, {"models/e.obj.3dx", Quads(n)}, {"models/e.col.3dx", Quads(n)}}));
    CManagedObject3D element(world.Private(), 0);
    ASSERT_EQ(PrepareElement(&world, &element, u"e.raw", u"models/e.obj.3dx", u"models/e.col.3dx"),
              RESULT_OK);
    // The snapshot takes the flags of the record; the loop below then changes the parts, so the
    // two differ except in the row called unchanged.
    ASSERT_EQ(element.TakeSnapshot(), n);
    for (uint32_t i = 0; i < n; ++i)
    {
        element.m_pParts[i].m_nFlags = cases[i].now;
        element.m_pParts[i].m_fAlpha = cases[i].alpha;
    }
    EXPECT_TRUE(element.RestoreSnapshot(kSearched, except));
    for (uint32_t i = 0; i < n; ++i)
    {
        EXPECT_EQ(element.m_pParts[i].m_nFlags, cases[i].flagsAfter) << cases[i].what;
        EXPECT_EQ(element.m_pParts[i].m_fAlpha, cases[i].alphaAfter) << cases[i].what;
    }
    // The snapshot itself is not changed.
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_EQ(element.m_pSnapshot[i], cases[i].flags);
    // Nothing found is left: the restarted fades end, and nothing comes back.
    EXPECT_FALSE(element.RestoreSnapshot(kSearched, except));
    element.Release();
}
