// The conditional tooltip: objects picked in the scene taken by the slots that accept them, the count
// down across tooltips, wrong slots, triggers, and its record and state.
#include "present/element_kind.h"
#include "tests/game/levels/tooltip_world.h"

#include <algorithm>

namespace
{
constexpr float kSlot1X = 140.0f, kSlot2X = 240.0f, kButtonX = 40.0f, kPanelY = 40.0f;
const uint32_t kObject5 = MakePartRef(0, 5);
const uint32_t kObject6 = MakePartRef(0, 6);

class ConditionalTooltipTest : public TooltipWorldTest
{
protected:
    void SetUp() override
    {
        m_pScene = AddScene(8);
        m_pScene->m_pParts[3].m_nFlags = 0;
        UseSounds(6);
    }

    // Slot 2 takes two of object 5 (match 21 with sound 1, wrong 22 with sound 2, completion 23); slot 3
    // one of object 6 (match 31, wrong 32 with sound 3). Trigger 0 waits for both slots (message 40,
    // scene part 3 shown, sound 4); trigger 1 waits for nothing (message 41).
    static ConditionalTooltipInput Taking()
    {
        ConditionalTooltipInput record;
        record.head = PanelHead();
        record.head.sound = 0;
        record.head.parts = {{2, 0, 0}, {3, 0, 0}};
        record.slots = {{{kObject5}, 2, 21, 1, 22, 2, 23}, {{kObject6}, 1, 31, 0xFFFF, 32, 3, -1}};
        TooltipTriggerInput both;
        both.slots = {0, 1};
        both.message = 40;
        both.actions.show = {0x0003};
        both.sound = 4;
        TooltipTriggerInput none;
        none.message = 41;
        record.triggers = {both, none};
        return record;
    }

    CConditionalTooltip* Add(const ConditionalTooltipInput& record = Taking())
    {
        CConditionalTooltip* tooltip = AddConditional(record);
        EXPECT_NE(tooltip, nullptr);
        return tooltip;
    }

    // Opens the panel with the object picked and clicks at x on the panel.
    ResultCode PickAndClick(CConditionalTooltip* tooltip, uint32_t object, float x)
    {
        tooltip->Open(object);
        SetClick(x, kPanelY, x, kPanelY);
        return tooltip->OnClick(x, kPanelY);
    }

    // The scene's queued messages, emptied.
    std::vector<int32_t> TakeMessages()
    {
        std::vector<int32_t> ids;
        for (int32_t id = m_pScene->PeekMessageId(); id != -1; id = m_pScene->PeekMessageId())
        {
            ids.push_back(id);
            m_pScene->PopMessageId();
        }
        return ids;
    }

    CTestScene* m_pScene = nullptr;
};

TEST_F(ConditionalTooltipTest, ASlotNeedingTwoObjectsAnswersMatchThenCompletionAndHidesAtOnce)
{
    CConditionalTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->m_nKind, ELEMENT_KIND_CONDITIONAL_TOOLTIP);
    EXPECT_EQ(tooltip->m_nSelection, TOOLTIP_NO_SELECTION);

    EXPECT_EQ(PickAndClick(tooltip, kObject5, kSlot1X), RESULT_OK);
    EXPECT_EQ(m_pScene->m_aFound, std::vector<uint32_t>{5});
    EXPECT_EQ(tooltip->m_nSelection, TOOLTIP_NO_SELECTION);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSING);
    // The empty trigger fires at the first object taken.
    EXPECT_EQ(TakeMessages(), (std::vector<int32_t>{21, 41}));
    EXPECT_EQ(Sound(1)->m_nPlays, 1u);
    EXPECT_NE(tooltip->m_pParts[2].m_nFlags & PART_SHOWN, 0u);

    EXPECT_EQ(PickAndClick(tooltip, kObject5, kSlot1X), RESULT_OK);
    EXPECT_EQ(TakeMessages(), std::vector<int32_t>{23});
    EXPECT_EQ(tooltip->Record(0)->m_nRemaining, 0u);
    EXPECT_EQ(tooltip->m_pParts[2].m_nFlags & (PART_SHOWN | PART_FADING_IN | PART_FADING_OUT), 0u);

    // Slot 3 completes the first trigger: once, with its message, action and sound.
    EXPECT_EQ(PickAndClick(tooltip, kObject6, kSlot2X), RESULT_OK);
    EXPECT_EQ(TakeMessages(), (std::vector<int32_t>{31, 40}));
    EXPECT_NE(m_pScene->m_pParts[3].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(Sound(4)->m_nPlays, 1u);
    EXPECT_EQ(tooltip->Triggers()[0].m_bArmed, 0u);
    EXPECT_EQ(tooltip->OnObjectFound(3, 1, 0, 0, kObject6), RESULT_OK);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Sound(4)->m_nPlays, 1u);
}

TEST_F(ConditionalTooltipTest, ACompleteSlotTakesNothingMoreYetTheSceneStillGetsTheObject)
{
    ConditionalTooltipInput record = Taking();
    record.slots[1].remaining = 0;
    record.triggers.clear();
    CConditionalTooltip* tooltip = Add(record);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(PickAndClick(tooltip, kObject6, kSlot2X), RESULT_OK);
    EXPECT_EQ(m_pScene->m_aFound, std::vector<uint32_t>{6});
    EXPECT_EQ(tooltip->m_nSelection, TOOLTIP_NO_SELECTION);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ConditionalTooltipTest, ClicksWithASelectionOnTheBackgroundAWrongSlotTheButtonAndOutside)
{
    CConditionalTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    const struct
    {
        const char* name;
        float x, y;
        ResultCode answer;
        uint32_t state;
        std::vector<int32_t> messages;
    } cases[] = {
        {"Background", 350.0f, 90.0f, RESULT_FAIL, TOOLTIP_OPENING, {}},
        {"WrongSlot", kSlot2X, kPanelY, RESULT_FAIL, TOOLTIP_CLOSING, {32}},
        {"Button", kButtonX, kPanelY, RESULT_OK, TOOLTIP_CLOSING, {}},
        {"Outside", 600.0f, kPanelY, RESULT_FAIL, TOOLTIP_CLOSING, {}},
    };
    for (const auto& c : cases)
    {
        tooltip->ResetState();
        tooltip->Open(kObject5);
        SetClick(c.x, c.y, c.x, c.y);
        EXPECT_EQ(tooltip->OnClick(c.x, c.y), c.answer) << c.name;
        EXPECT_EQ(tooltip->m_nTooltipState, c.state) << c.name;
        EXPECT_EQ(TakeMessages(), c.messages) << c.name;
        // The object stays picked and nothing was taken.
        EXPECT_EQ(tooltip->m_nSelection, kObject5) << c.name;
    }
    EXPECT_TRUE(m_pScene->m_aFound.empty());
    EXPECT_EQ(Sound(3)->m_nPlays, 1u);
    EXPECT_EQ(tooltip->Record(0)->m_nRemaining, 2u);

    // Without a selection the button closes an open panel as in every tooltip.
    tooltip->m_nSelection = TOOLTIP_NO_SELECTION;
    tooltip->m_nTooltipState = TOOLTIP_OPEN;
    SetClick(kButtonX, kPanelY, kButtonX, kPanelY);
    EXPECT_EQ(tooltip->OnClick(0, 0), RESULT_OK);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSING);
}

// Every tooltip's records whose managed part has the clicked part's index answer, each with its messages
// and sounds; only the clicked tooltip's triggers fire.
TEST_F(ConditionalTooltipTest, OnePickCountsDownEveryTooltipAndTheirRecordsOfTheClickedPartAnswer)
{
    CConditionalTooltip* a = Add();
    ConditionalTooltipInput other = Taking();
    other.slots = {{{kObject5}, 1, 51, 5, 52, 5, 53}};
    other.head.parts.resize(1);
    other.triggers.resize(1);
    other.triggers[0].slots = {0};
    CConditionalTooltip* b = Add(other);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(PickAndClick(a, kObject5, kSlot1X), RESULT_OK);
    EXPECT_EQ(b->Record(0)->m_nRemaining, 0u);
    EXPECT_EQ(b->m_pParts[2].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(TakeMessages(), (std::vector<int32_t>{21, 53, 41}));
    EXPECT_EQ(Sound(1)->m_nPlays, 1u);
    EXPECT_EQ(Sound(5)->m_nPlays, 1u);
    // The other tooltip's trigger waits for a pick of its own.
    EXPECT_EQ(b->Triggers()[0].m_bArmed, 1u);
}

TEST_F(ConditionalTooltipTest, NothingIsTakenOutsideAHiddenObjectScene)
{
    CConditionalTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    m_pScene->m_nKind = ELEMENT_KIND_LEVEL;
    EXPECT_EQ(tooltip->OnObjectFound(2, 0, 0, 0, kObject5), RESULT_FAIL);
    EXPECT_EQ(tooltip->OnPartClicked(2, 0), RESULT_FAIL);
    EXPECT_EQ(PickAndClick(tooltip, kObject5, kSlot1X), RESULT_FAIL);
    EXPECT_TRUE(m_pScene->m_aFound.empty());
    EXPECT_EQ(tooltip->Record(0)->m_nRemaining, 2u);
    // A selection of another level than the current one takes nothing either.
    m_pScene->m_nKind = ELEMENT_KIND_HIDDEN_OBJECTS_SCENE;
    EXPECT_EQ(PickAndClick(tooltip, MakePartRef(1, 5), kSlot1X), RESULT_FAIL);
    EXPECT_TRUE(m_pScene->m_aFound.empty());
}

TEST_F(ConditionalTooltipTest, TheRecordFailsAtAnyCutAndTheStateRoundTripsWithItsBounds)
{
    const std::string whole = BuildConditionalTooltipRecord(Taking());
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        CConditionalTooltip tooltip(m_world.m_pPrivate, 0);
        ASSERT_EQ(tooltip.Load(), RESULT_OK);
        EXPECT_EQ(LoadRecord(&tooltip, whole.substr(0, cut)), RESULT_FAIL) << cut;
        tooltip.Release();
    }
    // A trigger slot must name a part record.
    ConditionalTooltipInput bad = Taking();
    bad.triggers[0].slots = {2};
    CConditionalTooltip refused(m_world.m_pPrivate, 0);
    ASSERT_EQ(refused.Load(), RESULT_OK);
    EXPECT_EQ(LoadRecord(&refused, BuildConditionalTooltipRecord(bad)), RESULT_FAIL);
    refused.Release();

    CConditionalTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    ConditionalStateInput state;
    state.tooltip.parts = {{0x3, 1.0f}, {0x1, 1.0f}, {0x0, 0.0f}, {0x1, 1.0f}};
    state.selection = kObject6;
    state.remaining = {1, 0};
    state.armed = {0, 1};
    const std::string bytes = BuildConditionalTooltipState(state);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(LoadState(tooltip, bytes.substr(0, cut)), RESULT_FAIL) << cut;
    ASSERT_EQ(LoadState(tooltip, bytes), RESULT_OK);
    EXPECT_EQ(tooltip->m_nSelection, kObject6);
    EXPECT_EQ(tooltip->Record(0)->m_nRemaining, 1u);
    EXPECT_EQ(tooltip->Triggers()[0].m_bArmed, 0u);
    EXPECT_EQ(SaveState(tooltip), bytes);

    // A selection must name a part of an existing level.
    for (uint32_t selection : {MakePartRef(1, 0), MakePartRef(0, 8)})
    {
        state.selection = selection;
        EXPECT_EQ(LoadState(tooltip, BuildConditionalTooltipState(state)), RESULT_FAIL) << selection;
    }
    EXPECT_EQ(tooltip->m_nSelection, kObject6);
}
TEST_F(ConditionalTooltipTest, TheDeveloperViewShowsTheCollisionModelWithTheSelectionsSlotLastInGreen)
{
    CConditionalTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    const auto collision = [&]
    {
        m_pEngine->m_Log.Clear();
        tooltip->RenderParts();
        std::vector<std::pair<uint32_t, uint32_t>> drawn;
        for (const C3DRecordEvent& event : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
            if (event.m_pObject == tooltip->m_pCollisionObject)
                drawn.emplace_back(event.m_nSubset, event.m_nColor);
        return drawn;
    };
    tooltip->m_nSelection = kObject5;
    EXPECT_TRUE(collision().empty());

    m_pData->m_bDeveloper = 1;
    m_pData->m_abDeveloperKeys[1] = 1;
    const auto drawn = collision();
    ASSERT_FALSE(drawn.empty());
    // Slot 2 takes object 5: it alone is green, drawn after every other part.
    EXPECT_EQ(drawn.back(), std::make_pair(2u, 0xFF00FF00u));
    EXPECT_EQ(
        std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.second == 0xFF00FF00u; }), 1);

    tooltip->m_bDisabled = 1;
    EXPECT_TRUE(collision().empty());
}
} // namespace
