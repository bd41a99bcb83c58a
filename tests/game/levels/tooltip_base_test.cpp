// The tooltip base, through the simple kind: toggled parts and their fades, opening and closing, the
// panel's slide, the button clicks, the snapshot and the record head.
#include "engine3d/object.h"
#include "present/element_kind.h"
#include "tests/game/levels/tooltip_world.h"

#include <algorithm>

namespace
{
constexpr uint16_t kScene = 0;

class TooltipBaseTest : public TooltipWorldTest
{
protected:
    // Records: slot 2 mirrors scene part 5, slot 3 scene part 6; the third record maps nothing.
    static SimpleTooltipInput Collecting()
    {
        SimpleTooltipInput record;
        record.head = PanelHead();
        record.head.parts = {{2, kScene, 5}, {3, kScene, 6}, {0xFFFF, kScene, 7}};
        return record;
    }
    CSimpleTooltip* Add(const SimpleTooltipInput& record = Collecting())
    {
        CSimpleTooltip* tooltip = AddSimple(record);
        EXPECT_NE(tooltip, nullptr);
        return tooltip;
    }
};

TEST_F(TooltipBaseTest, AFadedToggleKeepsTheShownFlagUntilTheFadeEnds)
{
    CSimpleTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->m_nKind, ELEMENT_KIND_SIMPLE_TOOLTIP);
    CManagedPart* slot = &tooltip->m_pParts[2];
    slot->m_nFlags = 0;

    // Hidden: it fades in, drawn with its alpha, and is shown once at 1.
    EXPECT_EQ(tooltip->TogglePart(kScene, 5, 1), 2);
    EXPECT_EQ(slot->m_nFlags, static_cast<uint32_t>(PART_FADING_IN | PART_FOUND));
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_OPENING);
    RunFades(2);
    EXPECT_EQ(slot->m_nFlags & PART_SHOWN, 0u);
    EXPECT_FLOAT_EQ(slot->m_fAlpha, 0.5f);
    const auto drawn = DrawnParts(tooltip);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(2u, uint8_t{127})), drawn.end());
    // A fade that lands on 1 exactly ends there.
    RunFades(2);
    EXPECT_EQ(slot->m_nFlags, static_cast<uint32_t>(PART_SHOWN | PART_FOUND));
    EXPECT_FLOAT_EQ(slot->m_fAlpha, 1.0f);

    // Shown: it fades out and is hidden once at 0.
    EXPECT_EQ(tooltip->TogglePart(kScene, 5, 1), 2);
    EXPECT_EQ(slot->m_nFlags, static_cast<uint32_t>(PART_SHOWN | PART_FADING_OUT | PART_FOUND));
    RunFades(3);
    EXPECT_NE(slot->m_nFlags & PART_SHOWN, 0u);
    RunFades(1);
    EXPECT_EQ(slot->m_nFlags, static_cast<uint32_t>(PART_FOUND));
    EXPECT_EQ(DrawnParts(tooltip).size(), 3u);

    // Without a fade the flag flips at once; the changed mark stays.
    EXPECT_EQ(tooltip->TogglePart(kScene, 5, 0), 2);
    EXPECT_EQ(slot->m_nFlags, static_cast<uint32_t>(PART_SHOWN | PART_FOUND));
}

TEST_F(TooltipBaseTest, ToggleOpensOnlyAnEnabledTooltipAndFindsTheFirstRecord)
{
    SimpleTooltipInput record = Collecting();
    // Two records of the same scene part: only the first is found.
    record.head.parts.push_back({3, kScene, 5});
    CSimpleTooltip* tooltip = Add(record);
    ASSERT_NE(tooltip, nullptr);

    tooltip->m_bDisabled = 1;
    EXPECT_EQ(tooltip->TogglePart(kScene, 5, 1), 2);
    EXPECT_NE(tooltip->m_pParts[2].m_nFlags & PART_FADING_OUT, 0u);
    EXPECT_EQ(tooltip->m_pParts[3].m_nFlags & PART_FOUND, 0u);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSED);

    tooltip->m_bDisabled = 0;
    tooltip->m_nTooltipState = TOOLTIP_OPEN;
    EXPECT_EQ(tooltip->TogglePart(kScene, 6, 1), 3);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_OPEN);

    // A level part no record maps, or one whose record drives no part: nothing changes.
    const uint32_t before = tooltip->m_pParts[0].m_nFlags;
    EXPECT_EQ(tooltip->TogglePart(kScene, 9, 1), -1);
    EXPECT_EQ(tooltip->TogglePart(kScene, 7, 1), -1);
    EXPECT_EQ(tooltip->TogglePart(1, 5, 1), -1);
    EXPECT_EQ(tooltip->m_pParts[0].m_nFlags, before);
}

TEST_F(TooltipBaseTest, OpeningOneClosesTheOpenOnesAndThePanelSlidesWhileBusy)
{
    SimpleTooltipInput record = Collecting();
    record.head.slide = 40.0f;
    CSimpleTooltip* a = Add(record);
    CSimpleTooltip* b = Add(record);
    CSimpleTooltip* c = Add(record);
    CSimpleTooltip* d = Add(record);
    ASSERT_TRUE(a && b && c && d);
    b->m_nTooltipState = TOOLTIP_OPEN;
    c->m_nTooltipState = TOOLTIP_CLOSING;
    d->m_nTooltipState = TOOLTIP_OPENING;
    EXPECT_FALSE(a->Open(TOOLTIP_NO_SELECTION));
    EXPECT_EQ(a->m_nTooltipState, TOOLTIP_OPENING);
    EXPECT_EQ(b->m_nTooltipState, TOOLTIP_CLOSING);
    EXPECT_EQ(c->m_nTooltipState, TOOLTIP_CLOSING);
    EXPECT_EQ(d->m_nTooltipState, TOOLTIP_CLOSING);
    b->ResetState();
    c->ResetState();
    d->ResetState();

    // Busy on every frame of the slide, open after ten frames, moved by the slide distance.
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_EQ(a->UpdateFade(), TOOLTIP_BUSY) << frame;
    EXPECT_EQ(a->m_nTooltipState, TOOLTIP_OPEN);
    EXPECT_EQ(a->UpdateFade(), 0u);
    EXPECT_FLOAT_EQ(a->m_pSceneObject->GetMatrix()[12], 40.0f);
    // A part fading keeps an open panel busy.
    a->TogglePart(kScene, 6, 1);
    EXPECT_EQ(a->UpdateFade(), TOOLTIP_BUSY);

    a->Close();
    EXPECT_EQ(a->m_nTooltipState, TOOLTIP_CLOSING);
    RunFades(11);
    EXPECT_EQ(a->m_nTooltipState, TOOLTIP_CLOSED);
    EXPECT_FLOAT_EQ(a->m_pSceneObject->GetMatrix()[12], 0.0f);
    EXPECT_FLOAT_EQ(a->m_fFade, 0.0f);
}

TEST_F(TooltipBaseTest, TheButtonOpensAndClosesOnlyWhenHitAtPressAndRelease)
{
    CSimpleTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    // Released on the button, pressed beside it.
    SetClick(150.0f, 40.0f, 40.0f, 40.0f);
    EXPECT_EQ(tooltip->OnButtonClick(0, 0), RESULT_FAIL);
    SetClick(40.0f, 40.0f, 40.0f, 40.0f);
    tooltip->m_bDisabled = 1;
    EXPECT_EQ(tooltip->OnButtonClick(0, 0), RESULT_FAIL);
    tooltip->m_bDisabled = 0;
    // A closed panel takes no click of OnClick.
    EXPECT_EQ(tooltip->OnClick(0, 0), RESULT_FAIL);
    EXPECT_EQ(tooltip->OnButtonClick(0, 0), RESULT_OK);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_OPENING);
    // Open: the button closes it through OnClick only.
    EXPECT_EQ(tooltip->OnButtonClick(0, 0), RESULT_FAIL);
    EXPECT_EQ(tooltip->OnClick(0, 0), RESULT_OK);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSING);
    // A changed button is no button.
    tooltip->m_nTooltipState = TOOLTIP_CLOSED;
    tooltip->m_pParts[1].m_nFlags |= PART_FOUND;
    EXPECT_EQ(tooltip->OnButtonClick(0, 0), RESULT_FAIL);
    // The hit test leaves the collision object on its own matrix.
    EXPECT_EQ(tooltip->m_pCollisionObject->GetMatrix(), tooltip->m_pCollisionObject->GetOwnMatrix());
}

TEST_F(TooltipBaseTest, TheWorldDrawsClosedPanelsLastAndTheTutorialDrawsEvenADisabledOne)
{
    SimpleTooltipInput record = Collecting();
    record.head.slide = 40.0f;
    CSimpleTooltip* closed = Add(record);
    CSimpleTooltip* open = Add(record);
    CSimpleTooltip* disabled = Add(record);
    ASSERT_TRUE(closed && open && disabled);
    open->m_nTooltipState = TOOLTIP_OPEN;
    disabled->m_nTooltipState = TOOLTIP_OPENING;
    disabled->m_bDisabled = 1;
    m_pEngine->m_Log.Clear();
    m_world.RenderTooltips();
    std::vector<const C3DObject*> order;
    for (const C3DRecordEvent& event : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
        if (order.empty() || order.back() != event.m_pObject)
            order.push_back(event.m_pObject);
    EXPECT_EQ(order, (std::vector<const C3DObject*>{open->m_pSceneObject, closed->m_pSceneObject}));

    // The tutorial's drawing: shifted by the slide or in place, disabled or not.
    disabled->Draw(1);
    EXPECT_FLOAT_EQ(disabled->m_pSceneObject->GetMatrix()[12], 40.0f);
    EXPECT_EQ(DrawnParts(disabled).size(), 0u);
    m_pEngine->m_Log.Clear();
    disabled->Draw(0);
    EXPECT_FLOAT_EQ(disabled->m_pSceneObject->GetMatrix()[12], 0.0f);
    EXPECT_EQ(m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset).size(), kTooltipParts);
}

TEST_F(TooltipBaseTest, ASnapshotRestoreGivesTheFlagsBackWithoutAFade)
{
    CSimpleTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->RestoreSnapshot(2, -1));
    tooltip->TakeSnapshot();
    tooltip->TogglePart(kScene, 5, 1);
    tooltip->TogglePart(kScene, 6, 0);
    EXPECT_FALSE(tooltip->RestoreSnapshot(2, 3));
    EXPECT_EQ(tooltip->m_pParts[2].m_nFlags, static_cast<uint32_t>(PART_SHOWN));
    EXPECT_EQ(tooltip->m_pParts[3].m_nFlags, static_cast<uint32_t>(PART_FOUND));
}

TEST_F(TooltipBaseTest, AnyCutOfTheRecordFailsAndTheBaseKindReadsNone)
{
    SimpleTooltipInput record = Collecting();
    record.messages = {3, 4, -1};
    record.actions.show = {0x0105};
    const std::string whole = BuildSimpleTooltipRecord(record);
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        CSimpleTooltip tooltip(m_world.m_pPrivate, 0);
        ASSERT_EQ(tooltip.Load(), RESULT_OK);
        EXPECT_EQ(LoadRecord(&tooltip, whole.substr(0, cut)), RESULT_FAIL) << cut;
        tooltip.Release();
    }
    CSimpleTooltip* tooltip = Add(record);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->m_nTooltipParts, 3u);
    EXPECT_EQ(tooltip->GetStateBlock()->m_nSound, 0xFFFF);

    const struct
    {
        const char* name;
        void (*change)(SimpleTooltipInput*);
    } refused[] = {
        {"ManagedPartPastThePanel", [](SimpleTooltipInput* r) { r->head.parts[0].managedPart = 4; }},
        {"UnknownState", [](SimpleTooltipInput* r) { r->head.state = 4; }},
    };
    for (const auto& c : refused)
    {
        SimpleTooltipInput bad = Collecting();
        c.change(&bad);
        CSimpleTooltip other(m_world.m_pPrivate, 0);
        ASSERT_EQ(other.Load(), RESULT_OK);
        EXPECT_EQ(LoadRecord(&other, BuildSimpleTooltipRecord(bad)), RESULT_FAIL) << c.name;
        other.Release();
    }
    // A record count far beyond the file fails at its end.
    std::string huge = BuildTooltipHead(Collecting().head);
    huge.replace(BuildElementRecord(Collecting().head.element).size() + 9, 4,
                 std::string("\xFF\xFF\xFF\x7F", 4));
    CSimpleTooltip other(m_world.m_pPrivate, 0);
    ASSERT_EQ(other.Load(), RESULT_OK);
    EXPECT_EQ(LoadRecord(&other, huge), RESULT_FAIL);
    other.Release();

    // The base kind has neither state block nor records.
    CTooltip base(m_world.m_pPrivate, 0);
    ASSERT_EQ(base.Load(), RESULT_OK);
    EXPECT_EQ(LoadRecord(&base, whole), RESULT_FAIL);
    base.Release();
}

TEST_F(TooltipBaseTest, TheStateRoundTripsAndAWrongPartCountIsRefused)
{
    CSimpleTooltip* tooltip = Add();
    ASSERT_NE(tooltip, nullptr);
    TooltipStateInput state;
    state.parts = {{0x3, 1.0f}, {0x5, 0.0f}, {0x0, 0.5f}, {0x1, 1.0f}};
    state.done = 1;
    state.disabled = 1;
    state.fade = 0.5f;
    state.state = TOOLTIP_CLOSING;
    state.queue = {7, 8};
    const std::string bytes = BuildSimpleTooltipState(state, 42);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(LoadState(tooltip, bytes.substr(0, cut)), RESULT_FAIL) << cut;
    ASSERT_EQ(LoadState(tooltip, bytes), RESULT_OK);
    EXPECT_EQ(tooltip->m_bDone, 1);
    EXPECT_EQ(tooltip->m_bDisabled, 1);
    EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSING);
    EXPECT_EQ(tooltip->PeekMessageId(), 7);
    EXPECT_EQ(tooltip->Block()->m_nDoneMessage, 42);
    EXPECT_EQ(SaveState(tooltip), bytes);

    // The queue empties one by one; an empty one answers -1 and pops nothing.
    tooltip->PopMessageId();
    tooltip->PopMessageId();
    EXPECT_EQ(tooltip->PeekMessageId(), -1);
    tooltip->PopMessageId();
    EXPECT_EQ(tooltip->PeekMessageId(), -1);

    state.parts.pop_back();
    EXPECT_EQ(LoadState(tooltip, BuildSimpleTooltipState(state, 42)), RESULT_FAIL);
}
} // namespace
