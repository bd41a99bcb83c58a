// The simple tooltip: the messages of toggled slots and the completion once every mapped slot changed.
#include "present/element_kind.h"
#include "tests/game/levels/tooltip_world.h"

namespace
{
constexpr int32_t kDoneMessage = 90;

class SimpleTooltipTest : public TooltipWorldTest
{
protected:
    void SetUp() override
    {
        m_pScene = AddScene(8, 2);
        UseSounds(4);
    }

    // Slots 2 and 3 mirror scene parts 5 and 6 with messages 11 and -1; a third record maps nothing.
    // At completion: scene part 3 shown, part 4 hidden, scene param 1, done sound 2.
    static SimpleTooltipInput Collecting()
    {
        SimpleTooltipInput record;
        record.head = PanelHead();
        record.head.sound = 1;
        record.head.parts = {{2, 0, 5}, {3, 0, 6}, {0xFFFF, 0, 7}};
        record.messages = {11, -1, 13};
        record.doneMessage = kDoneMessage;
        record.actions.show = {0x0003};
        record.actions.hide = {0x0004};
        record.actions.setParam = {0x0001};
        record.doneSound = 2;
        return record;
    }

    CTestScene* m_pScene = nullptr;
};

TEST_F(SimpleTooltipTest, ToggledSlotsQueueTheirFirstRecordsMessageEvenWhenDisabled)
{
    SimpleTooltipInput record = Collecting();
    // A second record of slot 2: its message is never queued.
    record.head.parts.push_back({2, 0, 7});
    record.messages.push_back(14);
    CSimpleTooltip* tooltip = AddSimple(record);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->m_nKind, ELEMENT_KIND_SIMPLE_TOOLTIP);
    tooltip->m_bDisabled = 1;
    EXPECT_EQ(tooltip->TogglePart(0, 5, 1), 2);
    EXPECT_EQ(tooltip->TogglePart(0, 6, 1), 3);
    EXPECT_EQ(tooltip->TogglePart(0, 7, 1), 2);
    EXPECT_EQ(tooltip->PeekMessageId(), 11);
    tooltip->PopMessageId();
    EXPECT_EQ(tooltip->PeekMessageId(), 11);
    tooltip->PopMessageId();
    EXPECT_EQ(tooltip->PeekMessageId(), -1);
}

TEST_F(SimpleTooltipTest, TheCompletionFiresOncePerRequestWhenEveryMappedSlotChanged)
{
    CSimpleTooltip* tooltip = AddSimple(Collecting());
    ASSERT_NE(tooltip, nullptr);
    m_pScene->m_pParts[3].m_nFlags = 0;
    // Disabled and closed: the completion runs all the same.
    tooltip->m_bDisabled = 1;

    EXPECT_FALSE(tooltip->CheckDone());
    tooltip->TogglePart(0, 5, 1);
    EXPECT_FALSE(tooltip->CheckDone());
    // Found, then toggled back without a fade: still changed.
    tooltip->TogglePart(0, 6, 1);
    tooltip->TogglePart(0, 6, 0);
    while (tooltip->PeekMessageId() != -1)
        tooltip->PopMessageId();
    EXPECT_EQ(m_pScene->m_nCurrentParam, 0u);

    EXPECT_TRUE(tooltip->CheckDone());
    EXPECT_EQ(tooltip->m_bDone, 1);
    EXPECT_EQ(tooltip->PeekMessageId(), kDoneMessage);
    EXPECT_NE(m_pScene->m_pParts[3].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(m_pScene->m_pParts[4].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(m_pScene->m_nCurrentParam, 1u);
    EXPECT_EQ(Sound(2)->m_nPlays, 1u);
    EXPECT_EQ(Sound(1)->m_nPlays, 0u);

    // Asked again, it fires again.
    EXPECT_TRUE(tooltip->CheckDone());
    EXPECT_EQ(Sound(2)->m_nPlays, 2u);
}

TEST_F(SimpleTooltipTest, ATooltipMappingNoPartIsDoneAtOnce)
{
    SimpleTooltipInput record = Collecting();
    for (TooltipPartInput& part : record.head.parts)
        part.managedPart = 0xFFFF;
    record.doneMessage = -1;
    CSimpleTooltip* tooltip = AddSimple(record);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->CheckDone());
    EXPECT_EQ(tooltip->PeekMessageId(), -1);
}

TEST_F(SimpleTooltipTest, TheButtonSoundPlaysWhenTheButtonOpensThePanel)
{
    CSimpleTooltip* tooltip = AddSimple(Collecting());
    ASSERT_NE(tooltip, nullptr);
    SetClick(40.0f, 40.0f, 40.0f, 40.0f);
    ASSERT_EQ(tooltip->OnButtonClick(0, 0), RESULT_OK);
    EXPECT_EQ(Sound(1)->m_nPlays, 1u);
}
} // namespace
