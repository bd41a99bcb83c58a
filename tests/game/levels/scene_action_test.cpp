// The scene actions' target decoding and what each kind does to tooltip parts, hidden-object scene
// parts, mini-game parts and levels; entries naming nothing are skipped and logged.
#include "core/stream_memory.h"
#include "game/levels/scene_action_kinds.h"
#include "game/levels/scene_action_target.h"
#include "present/element_kind.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_world.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace
{
// Each test builds an action from raw entry numbers, runs it on a small world held in memory, then
// compares part flags, current params and tooltip states with expected values. The entries name
// their targets by index, so the order in which the fixture and the tests add tooltips and levels
// decides what a number such as 0x0101 points at. The flags of a part are often overwritten by
// hand first, so that a result depends on the action alone.
constexpr uint32_t kFades = PART_FADING_IN | PART_FADING_OUT;

// The entries go in as plain numbers, with no check here, so a test can also hand over targets
// that do not exist.
std::unique_ptr<CSceneAction> Action(SceneActionKind kind, CWorldPrivate* world,
                                     std::vector<uint32_t> entries)
{
    std::unique_ptr<CSceneAction> action = CreateSceneAction(kind, world);
    action->SetEntries(entries);
    return action;
}

// Matches a fragment anywhere in a captured line, so the expected texts need not repeat the whole
// message.
bool Logged(const std::u16string& part)
{
    for (const LogCapture::Line& line : LogCapture::Lines())
        if (line.m_szLine.find(part) != std::u16string::npos)
            return true;
    return false;
}
} // namespace

TEST(SceneActionTarget, DecodesTooltipOrLevelIndexAndPart)
{
    struct Case
    {
        uint32_t entry;
        bool tooltip;
        uint8_t element;
        uint8_t part;
    };
    // The top bit selects a tooltip, the next seven bits the element and the low byte the part.
    // 0x8103 is therefore tooltip 1, part 3, and 0x7FFF is level 127, part 255, the largest level
    // index this form can hold.
    const Case cases[] = {{0x0000, false, 0, 0},     {0x0103, false, 1, 3},    {0x8103, true, 1, 3},
                          {0x7FFF, false, 127, 255}, {0xFFFF, true, 127, 255}, {0x80FF, true, 0, 255}};
    for (const Case& c : cases)
    {
        const SceneActionTarget target = DecodeSceneActionTarget(c.entry);
        EXPECT_EQ(c.tooltip, target.m_bTooltip) << std::hex << c.entry;
        EXPECT_EQ(c.element, target.m_nElement) << std::hex << c.entry;
        EXPECT_EQ(c.part, target.m_nPart) << std::hex << c.entry;
        // Encoding the decoded target must give the same number back, so the two functions have to
        // change together.
        EXPECT_EQ(c.entry, EncodeSceneActionTarget(target));
    }
    // A pair has no tooltip bit: the whole high byte is the level and the low byte the value, so
    // 0x0A05 is value 5 for level 10. The encoder takes the value first and the level second.
    const SceneActionPair pair = DecodeSceneActionPair(0x0A05);
    EXPECT_EQ(5, pair.m_nValue);
    EXPECT_EQ(10, pair.m_nLevel);
    EXPECT_EQ(0x0A05, EncodeSceneActionPair(5, 10));
}

// Gives each test a world with tooltip 0, level 0 as a hidden-object scene and level 1 as a
// sliding mini-game.
class SceneActionTest : public LevelWorldTest
{
protected:
    SceneActionTest()
    {
        // Keep this order: the entries in the tests count on the scene being level 0 and the
        // mini-game level 1. Whatever a test adds itself comes after these, as tooltip 1 or level
        // 2.
        m_pTooltip = AddTooltip(2);
        m_pScene = AddLoadedLevel(LevelRecord(2), ELEMENT_KIND_HIDDEN_OBJECTS_SCENE);
        m_pMiniGame = AddLoadedLevel(LevelRecord(2), ELEMENT_KIND_SLIDING);
    }

    CManagedObject3D* m_pTooltip;
    CTestLevel* m_pScene;
    CTestLevel* m_pMiniGame;
};

TEST_F(SceneActionTest, PartKindsChangeTooltipSceneAndMiniGameParts)
{
    // The flags a part starts with, then those expected on the tooltip's part and on the scene's
    // part. The mini-game has no column because its part must keep the starting flags.
    struct Case
    {
        SceneActionKind kind;
        uint32_t before;
        uint32_t tooltip;
        uint32_t scene;
    };
    const uint32_t all = PART_SHOWN | PART_ACTIVE | PART_FOUND | kFades;
    // Tooltip parts are switched on through PART_FOUND, scene parts through PART_ACTIVE. From 0,
    // activating gives PART_FOUND on the tooltip but PART_ACTIVE on the scene, where it also
    // clears an old PART_FOUND. Hiding and showing treat both alike and clear both fade bits, so
    // no half-run fade is left behind.
    const Case cases[] = {
        {SCENE_ACTION_ACTIVATE, 0, PART_FOUND, PART_ACTIVE},
        {SCENE_ACTION_ACTIVATE, PART_FOUND, PART_FOUND, PART_ACTIVE},
        {SCENE_ACTION_DEACTIVATE, all, all & ~PART_FOUND, all & ~(PART_ACTIVE | PART_FOUND)},
        {SCENE_ACTION_HIDE, PART_SHOWN | PART_FADING_IN, 0, 0},
        {SCENE_ACTION_HIDE, all, PART_ACTIVE | PART_FOUND, PART_ACTIVE | PART_FOUND},
        {SCENE_ACTION_SHOW, PART_FADING_OUT, PART_SHOWN, PART_SHOWN},
        {SCENE_ACTION_SHOW, PART_ACTIVE | PART_FADING_IN, PART_SHOWN | PART_ACTIVE, PART_SHOWN | PART_ACTIVE},
    };
    for (const Case& c : cases)
    {
        // All three parts are set again for each case, since the case before has already changed
        // them.
        for (CManagedObject3D* element : {m_pTooltip, static_cast<CManagedObject3D*>(m_pScene),
                                          static_cast<CManagedObject3D*>(m_pMiniGame)})
            element->m_pParts[1].m_nFlags = c.before;
        // Part 1 of tooltip 0, of level 0 (the scene) and of level 1 (the mini-game).
        ASSERT_EQ(
            RESULT_OK,
            Action(c.kind, m_world.m_pPrivate, {0x8001, 0x0001, 0x0101})->Execute(SCENE_ACTION_NO_ARGUMENT));
        EXPECT_EQ(c.tooltip, m_pTooltip->m_pParts[1].m_nFlags) << "kind " << c.kind << " before " << c.before;
        EXPECT_EQ(c.scene, m_pScene->m_pParts[1].m_nFlags) << "kind " << c.kind << " before " << c.before;
        EXPECT_EQ(c.before, m_pMiniGame->m_pParts[1].m_nFlags) << "kind " << c.kind;
        // Part 0 is not named by the entries, so a found or fade bit here would mean that the
        // action reached the wrong part.
        EXPECT_EQ(0u, m_pScene->m_pParts[0].m_nFlags & ~(PART_SHOWN | PART_ACTIVE));
    }
}

TEST_F(SceneActionTest, BytePairKindsReachEveryLevelKind)
{
    m_pMiniGame->m_nCurrentParam = 0;
    // Three params make index 2 valid. This level is added third, so it is level 2, and the pair
    // (2, 2) below means param 2 of level 2.
    LevelRecordInput two = LevelRecord(1);
    two.params.resize(3);
    CTestLevel* third = AddLoadedLevel(two, ELEMENT_KIND_MATCH3);
    ASSERT_EQ(RESULT_OK,
              Action(SCENE_ACTION_SET_PARAM, m_world.m_pPrivate, {EncodeSceneActionPair(2, 2)})->Execute(0));
    EXPECT_EQ(2u, third->m_nCurrentParam);

    // One action carries two entries for different levels: part 1 of level 1 and part 0 of level
    // 0.
    ASSERT_EQ(RESULT_OK, Action(SCENE_ACTION_PIN_TO_SCREEN, m_world.m_pPrivate,
                                {EncodeSceneActionPair(1, 1), EncodeSceneActionPair(0, 0)})
                             ->Execute(SCENE_ACTION_NO_ARGUMENT));
    ASSERT_EQ(RESULT_OK, Action(SCENE_ACTION_UNLIST, m_world.m_pPrivate, {EncodeSceneActionPair(1, 1)})
                             ->Execute(SCENE_ACTION_NO_ARGUMENT));
    // The part was pinned first and unlisted by a second action, so both bits must stand together.
    // The mask leaves out the flags that the part had from loading.
    EXPECT_EQ(PART_PINNED | PART_UNLISTED, m_pMiniGame->m_pParts[1].m_nFlags & (PART_PINNED | PART_UNLISTED));
    EXPECT_EQ(PART_PINNED, m_pScene->m_pParts[0].m_nFlags & (PART_PINNED | PART_UNLISTED));
}

TEST_F(SceneActionTest, EntriesNamingNothingAreSkippedAndLogged)
{
    struct Case
    {
        SceneActionKind kind;
        uint32_t entry;
        const char16_t* logged;
    };
    // The entries break at different places: 0x0501 names level 5, 0x8301 tooltip 3, and 0x0009
    // part 9 of a level that does exist. Level 200 is above 127, which a pair can hold because its
    // high byte is all level.
    const Case cases[] = {{SCENE_ACTION_SHOW, 0x0501, u"no level 5"},
                          {SCENE_ACTION_HIDE, 0x8301, u"no tooltip 3"},
                          {SCENE_ACTION_ACTIVATE, 0x0009, u"no part 9"},
                          {SCENE_ACTION_SET_PARAM, EncodeSceneActionPair(4, 0), u"no param 4"},
                          {SCENE_ACTION_SET_PARAM, EncodeSceneActionPair(0, 200), u"no level 200"},
                          {SCENE_ACTION_UNLIST, EncodeSceneActionPair(2, 1), u"no part 2"}};
    for (const Case& c : cases)
    {
        LogCapture log;
        // Cleared for each case, so the check after the loop sees what the last case did: there
        // 0x0001 is read as a pair, value 1 for level 0, and part 1 becomes unlisted.
        m_pScene->m_pParts[1].m_nFlags = 0;
        EXPECT_EQ(RESULT_OK,
                  Action(c.kind, m_world.m_pPrivate, {c.entry, 0x0001})->Execute(SCENE_ACTION_NO_ARGUMENT));
        EXPECT_TRUE(Logged(c.logged)) << c.kind << " " << std::hex << c.entry;
        // For the param kind the second entry, 0x0001, reads as param 1 of level 0, and the scene
        // still has to stay on param 0.
        EXPECT_EQ(0u, m_pScene->m_nCurrentParam);
    }
    // The valid entry after a missing one still runs.
    EXPECT_NE(0u, m_pScene->m_pParts[1].m_nFlags);
}

TEST_F(SceneActionTest, ToggleFadesTheTooltipPartsThatMirrorTheLevelPart)
{
    // Tooltip 1's own part 1 mirrors part 1 of level 1; its part 0 mirrors level 0.
    CSimpleTooltip* tooltip = AddSimpleTooltip({{0, 0, 1}, {1, 1, 1}});
    // The second entry differs from the first in its upper half alone, 5 instead of 1, and must
    // not turn the result into a failure.
    const std::unique_ptr<CSceneAction> toggle =
        Action(SCENE_ACTION_TOGGLE_PART, m_world.m_pPrivate, {0x00010001, 0x00050001});
    // Run by the tooltips, it changes nothing.
    EXPECT_EQ(RESULT_FAIL, toggle->Execute(SCENE_ACTION_NO_ARGUMENT));
    // Read between the two runs, to show that the flags set below come from the run with an
    // argument.
    EXPECT_EQ(0u, tooltip->m_pParts[1].m_nFlags);
    EXPECT_EQ(RESULT_OK, toggle->Execute(1));
    // The part starts to fade in and is marked found, but is not yet PART_SHOWN.
    EXPECT_EQ(PART_FADING_IN | PART_FOUND, tooltip->m_pParts[1].m_nFlags);
    EXPECT_EQ(0u, tooltip->m_pParts[0].m_nFlags);
    EXPECT_EQ(TOOLTIP_OPENING, tooltip->m_nTooltipState);
}

TEST_F(SceneActionTest, TooltipKindsEnableAndDisable)
{
    // The fixture already holds tooltip 0, so this one is tooltip 1, the entry used by both
    // actions below.
    CSimpleTooltip* tooltip = AddSimpleTooltip({{0, 0, 1}});
    // Set to 0 so that the checks below measure what these actions add to the counter.
    m_world.m_nTooltipBusy = 0;
    // A closed tooltip is disabled without a fade.
    EXPECT_EQ(RESULT_OK, Action(SCENE_ACTION_DISABLE_TOOLTIP, m_world.m_pPrivate, {1})->Execute(0));
    EXPECT_EQ(1, tooltip->m_bDisabled);
    EXPECT_EQ(TOOLTIP_CLOSED, tooltip->m_nTooltipState);
    EXPECT_EQ(0u, m_world.m_nTooltipBusy);
    // Opened by hand, so that enabling is tried on an open tooltip: it clears the disabled mark,
    // keeps the state and raises the busy counter.
    tooltip->m_nTooltipState = TOOLTIP_OPEN;
    EXPECT_EQ(RESULT_OK, Action(SCENE_ACTION_ENABLE_TOOLTIP, m_world.m_pPrivate, {1})->Execute(0));
    EXPECT_EQ(0, tooltip->m_bDisabled);
    EXPECT_EQ(TOOLTIP_OPEN, tooltip->m_nTooltipState);
    EXPECT_EQ(3u, m_world.m_nTooltipBusy);

    // An empty action reads its one count byte and does nothing.
    const std::string empty = BuildSceneAction({}, 1);
    CStreamMemory stream(STREAM_READ, empty.data(), static_cast<uint32_t>(empty.size()));
    ASSERT_EQ(RESULT_OK, stream.Open());
    std::unique_ptr<CSceneAction> action;
    ASSERT_EQ(RESULT_OK, ReadSceneAction(&stream, SCENE_ACTION_DISABLE_TOOLTIP, m_world.m_pPrivate, &action));
    EXPECT_EQ(0, action->Count());
    // Enabling left the counter at 3, so it has to be cleared before the empty action can be seen
    // to leave it alone.
    m_world.m_nTooltipBusy = 0;
    EXPECT_EQ(RESULT_OK, action->Execute(0));
    EXPECT_EQ(0u, m_world.m_nTooltipBusy);
}
