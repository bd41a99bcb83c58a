// The level's construction record as the writer makes it: params, arrow links, the common head of each
// param and its scene actions; and records cut short or holding counts and indices out of range.
#include "core/stream_memory.h"
#include "game/levels/scene_action.h"
#include "tests/game/levels/level_world.h"
#include "tools/file_writers/little_endian_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The two params set mostly different fields, so a value read into the wrong param or the wrong
// place shows up. The fields they leave alone test the defaults.
LevelRecordInput TwoParamsThreeLinks()
{
    LevelRecordInput record = LevelRecord(4, 6);
    // The second param is the current one after loading, which tells a start index that was read
    // from a plain 0.
    record.startParam = 1;
    record.arrowLinks = {{1, 5}, {2, 0}, {3, 7}};
    record.params.resize(2);
    LevelParamHeadInput& a = record.params[0];
    a.ignoresClickAbuse = 1;
    // Four different bytes reveal a wrong byte order, or a field cut down to a single byte.
    a.zoomLocked = 0x01020304;
    a.takesPointerInput = 1;
    a.menuBarHidden = 1;
    a.reserved = 0xCAFEF00D;
    a.paramFloat = 0.75f;
    a.introSound = 12;
    a.introMessage = {41, 1, 0xDEADBEEF, 0};
    a.background = "backgrounds/forest.jpg";
    a.startMessage = {42, 0, 0, 1};
    a.startShow = {0x0001, 0x8102};
    a.startDisableTooltip = {3};
    a.timeOverMessage = {43, 0, 0, 0};
    a.timeOverSound = 9;
    a.leaveMessage = {44, 1, 0, 0};
    a.resetSetParam = {0x0201};
    a.resetActivate = {0x0003};
    a.ambient[0] = {30.0f, 90.0f, 4, 1};
    a.ambient[1] = {60.0f, 60.0f, 5, 0};
    // One sound for each of the three arrow links. The second param sets none, yet it must come
    // out with three entries as well.
    a.arrowSounds = {7, 0xFFFF, 8};
    a.ghostsAfterDone = 1;
    LevelParamHeadInput& b = record.params[1];
    b.dragInverted = 1;
    b.toolbarHidden = 1;
    b.startsAtTop = 1;
    // Longer than the param's buffer, to test that the name is cut and still ends with a zero.
    b.background = std::string(300, 'x');
    b.startEnableTooltip = {1, 2, 255};
    b.resetHide = {0x0100};
    return record;
}
} // namespace

class LevelRecordTest : public LevelWorldTest
{
};

TEST_F(LevelRecordTest, ReadsWhatTheWriterWrote)
{
    // Loading adds its own params to the running total and does not replace it: 3 + 2 = 5.
    m_pData->m_nParamTotal = 3;
    CTestLevel* level = AddLoadedLevel(TwoParamsThreeLinks());
    EXPECT_EQ(5u, m_pData->m_nParamTotal);
    // Both params come from a single allocation call.
    EXPECT_EQ(1u, level->m_nAllocCalls);
    EXPECT_EQ(4u, level->m_nPartCount);
    EXPECT_EQ(2u, level->m_nParamCount);
    EXPECT_EQ(1u, level->m_nCurrentParam);
    ASSERT_EQ(3u, level->m_aArrowLinks.size());
    EXPECT_EQ(3u, level->m_aArrowLinks[2].m_nPart);
    EXPECT_EQ(7u, level->m_aArrowLinks[2].m_nLevel);

    const CLevelParam* a = level->GetParam(0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, a->m_bIgnoresClickAbuse);
    EXPECT_EQ(0x01020304u, a->m_nZoomLocked);
    EXPECT_EQ(1, a->m_bTakesPointerInput);
    EXPECT_EQ(1, a->m_bMenuBarHidden);
    EXPECT_EQ(0xCAFEF00Du, a->m_nReserved);
    EXPECT_EQ(0.75f, a->m_fParamFloat);
    EXPECT_EQ(12, a->m_nIntroSound);
    EXPECT_EQ(41, a->m_IntroMessage.m_nId);
    EXPECT_EQ(1, a->m_IntroMessage.m_bRepeat);
    EXPECT_EQ(0xDEADBEEFu, a->m_IntroMessage.m_nValue);
    EXPECT_STREQ("backgrounds/forest.jpg", a->m_szBackground);
    EXPECT_EQ(1, a->m_StartMessage.m_bShown);
    // An objective not set in the input reads back with id -1, the value for no message.
    EXPECT_EQ(-1, a->m_StartObjective.m_nId);
    ASSERT_EQ(2, a->m_pStartShow->Count());
    EXPECT_EQ(0x8102u, a->m_pStartShow->Entry(1));
    EXPECT_EQ(0, a->m_pStartHide->Count());
    EXPECT_EQ(3u, a->m_pStartDisableTooltip->Entry(0));
    // Tooltip actions store one byte an entry, while the part entries above need two, as 0x8102
    // does.
    EXPECT_EQ(1, a->m_pStartDisableTooltip->EntryWidth());
    EXPECT_EQ(43, a->m_TimeOverMessage.m_nId);
    EXPECT_EQ(9, a->m_nTimeOverSound);
    EXPECT_EQ(44, a->m_LeaveMessage.m_nId);
    EXPECT_EQ(0x0201u, a->m_pResetSetParam->Entry(0));
    EXPECT_EQ(0x0003u, a->m_pResetActivate->Entry(0));
    EXPECT_EQ(90.0f, a->m_aAmbient[0].m_fMaxInterval);
    EXPECT_EQ(4, a->m_aAmbient[0].m_nSound);
    EXPECT_EQ(1, a->m_aAmbient[0].m_bLoop);
    EXPECT_EQ(5, a->m_aAmbient[1].m_nSound);
    // 0xFFFF passes through unchanged and does not end the list.
    EXPECT_EQ((std::vector<uint16_t>{7, 0xFFFF, 8}), a->m_aArrowSounds);
    EXPECT_EQ(1, a->m_bGhostsAfterDone);

    const CLevelParam* b = level->GetParam(1);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1, b->m_bDragInverted);
    EXPECT_EQ(1, b->m_bToolbarHidden);
    EXPECT_EQ(1, b->m_bStartsAtTop);
    // Of the 300 characters 259 are kept.
    EXPECT_EQ(259u, std::strlen(b->m_szBackground));
    ASSERT_EQ(3, b->m_pStartEnableTooltip->Count());
    EXPECT_EQ(255u, b->m_pStartEnableTooltip->Entry(2));
    EXPECT_EQ(0x0100u, b->m_pResetHide->Entry(0));
    // The number of arrow sounds follows the level's three links, not what the param itself lists.
    EXPECT_EQ(3u, b->m_aArrowSounds.size());

    // The queries answer the current param: the second one.
    EXPECT_TRUE(level->IsDragInverted());
    EXPECT_TRUE(level->IsToolbarHidden());
    EXPECT_FALSE(level->IsMenuBarHidden());
    EXPECT_TRUE(level->StartsAtTop());
    // The queries look the param up at each call, so changing the index is enough to get the first
    // param's answers.
    level->m_nCurrentParam = 0;
    EXPECT_EQ(0x01020304u, level->IsZoomLocked());
    EXPECT_TRUE(level->IgnoresClickAbuse());
    EXPECT_TRUE(level->IsHintPaused());
    EXPECT_EQ(0.75f, level->GetParamFloat());
}

TEST_F(LevelRecordTest, ALevelWithoutParamsAllocatesNone)
{
    LevelRecordInput record = LevelRecord(2);
    record.params.clear();
    CTestLevel* level = AddLoadedLevel(record);
    EXPECT_EQ(0u, level->m_nAllocCalls);
    EXPECT_EQ(0u, level->m_nParamCount);
    // With no params there is no current one, and the queries below must answer false or 0 without
    // reaching through the null pointer.
    EXPECT_EQ(nullptr, level->CurrentParam());
    EXPECT_FALSE(level->TakesPointerInput());
    EXPECT_EQ(0u, level->IsZoomLocked());
}

TEST_F(LevelRecordTest, ARecordCutAnywhereFails)
{
    const std::string body = BuildLevelRecord(TwoParamsThreeLinks());
    for (size_t size = 0; size < body.size(); ++size)
    {
        // A fresh level for each cut, so nothing left by an earlier partial read can affect the
        // result.
        CTestLevel* level = AddLevel();
        EXPECT_EQ(RESULT_FAIL, LoadRecord(level, body.substr(0, size))) << "cut at " << size;
    }
}

TEST_F(LevelRecordTest, RefusesCountsAndIndicesTheRecordCannotHold)
{
    const LevelRecordInput record = TwoParamsThreeLinks();
    const std::string body = BuildLevelRecord(record);
    // The three counters follow the element's bytes, each four bytes wide: the param count at +0,
    // the start param at +4 and the number of arrow links at +8.
    const size_t counts = BuildElementRecord(record.element).size();
    struct Case
    {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Two params make 0 and 1 the valid start indices, so 2 is the smallest value to refuse. The
    // other two are counts far larger than the bytes that follow.
    const Case cases[] = {{"param count", counts, 0xFFFFFFFF},
                          {"start param", counts + 4, 2},
                          {"arrow links", counts + 8, 0x40000000}};
    for (const Case& c : cases)
    {
        std::string changed = body;
        changed.replace(c.offset, 4, LittleEndian32(c.value));
        CTestLevel* level = AddLevel();
        EXPECT_EQ(RESULT_FAIL, LoadRecord(level, changed)) << c.name;
        // All three values have to be refused before any param is allocated, the link count
        // included, although it stands last.
        EXPECT_EQ(0u, level->m_nAllocCalls) << c.name;
    }
}

TEST_F(LevelRecordTest, AFailingParamAllocationFailsTheRecord)
{
    CTestLevel* level = AddLevel();
    level->m_bFailAlloc = true;
    EXPECT_EQ(RESULT_FAIL, LoadRecord(level, BuildLevelRecord(TwoParamsThreeLinks())));
    // The count must not keep the 2 from the record when no params exist behind it, or later
    // lookups would reach for them.
    EXPECT_EQ(0u, level->m_nParamCount);
}

// Needs no level or world, since an action is read from a plain stream.
TEST(SceneActionRecord, ReadsAndWritesEachWidth)
{
    struct Case
    {
        SceneActionKind kind;
        uint8_t width;
        std::vector<uint32_t> entries;
    };
    // The values reach the edges of each width: 255 for one byte, entries with and without the
    // high bit for two, all bits set for four. The last action has no entries.
    const Case cases[] = {{SCENE_ACTION_SHOW, 2, {0x8001, 0x7FFF}},
                          {SCENE_ACTION_TOGGLE_PART, 4, {0x00030002, 0xFFFFFFFF}},
                          {SCENE_ACTION_ENABLE_TOOLTIP, 1, {0, 255}},
                          {SCENE_ACTION_UNLIST, 2, {}}};
    for (const Case& c : cases)
    {
        // Only the writer is told the width. The reader gets just the kind, so the right entries
        // come back only if it derives the same width from that.
        const std::string bytes = BuildSceneAction(c.entries, c.width);
        CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(RESULT_OK, stream.Open());
        std::unique_ptr<CSceneAction> action;
        ASSERT_EQ(RESULT_OK, ReadSceneAction(&stream, c.kind, nullptr, &action)) << c.kind;
        ASSERT_EQ(c.entries.size(), action->Count());
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(c.entries[i], action->Entry(static_cast<uint32_t>(i)));
        StringStream out;
        ASSERT_EQ(RESULT_OK, action->Write(&out));
        EXPECT_EQ(bytes, out.m_szBytes) << c.kind;

        // Every shorter record fails and leaves no action.
        for (size_t size = 0; size < bytes.size(); ++size)
        {
            // On the first cut, action still holds the one read in full above, so the null check
            // proves that a failing read clears it.
            CStreamMemory cut(STREAM_READ, bytes.data(), static_cast<uint32_t>(size));
            cut.Open();
            EXPECT_EQ(RESULT_FAIL, ReadSceneAction(&cut, c.kind, nullptr, &action));
            EXPECT_EQ(nullptr, action);
        }
    }
}
