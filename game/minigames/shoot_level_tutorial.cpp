// The shoot level's tutorial pages: the hidden ones, their texts and what each page draws.
#include "game/minigames/shoot_level.h"

#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/widgets/hint.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Prepares and draws the shooting level's tutorial pages. SetTutorialPageText has to run first for
// a page: it sets the text with its numbers and leaves the index of the kind to show in
// m_nTutorialKind, which RenderTutorial then reads. Pages below 30 have fixed contents. From 30 on
// they follow the current param's kinds that have a text, in list order, and end with a closing
// page.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Where a kind page draws its target and its texts, in parts of the virtual screen.
constexpr float kTargetX = 0.5f, kTargetY = 0.25f;
constexpr float kKindTextY = 0.075f, kKindTextAloneY = 0.15f, kEscapeTextY = 0.225f;
} // namespace

// This count also fixes the last page: two kinds with a text make pages 30 and 31, with page 32
// closing the tutorial.
uint32_t CShoot::TutorialKindCount()
{
    const CShootParam* param = CurrentKindParam();
    uint32_t count = 0;
    if (param != nullptr)
        for (const ShootKind& kind : param->m_Tail.m_Rules.m_aKinds)
            count += kind.m_nTutorialText != -1;
    return count;
}

bool CShoot::IsTutorialPageHidden(uint32_t page)
{
    return page == 25 || (page == 26 && AreStarsDisabled());
}

void CShoot::SetTutorialPageText()
{
    // Cleared before the early return, so a kind left from an earlier page cannot be drawn with
    // this one.
    m_nTutorialKind = -1;
    const HiddenObjectsGameData* data = GameData();
    const CShootParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr)
        return;
    const ShootParamTail& tail = param->m_Tail;
    const uint32_t page = data->m_nTutorialPage;
    const CHint* hint = Hint();
    const int32_t solve = ChargeMinutes(data->m_fSolveChargeTicks);
    const int32_t skip = ChargeMinutes(data->m_fSkipChargeTicks);
    if (page < 30)
    {
        const int32_t values[2][2] = {{tail.m_nHintReward, hint != nullptr ? hint->m_nMaxCount : 0},
                                      {tail.m_nSolutionGain, solve}};
        // Page 24 takes the hint reward and the hint limit, page 28 the solve points and the solve
        // minutes, and page 29 the single skip value. Where the count below is 0, the pointer's
        // values go unused.
        const int32_t* used = page == 24 ? values[0] : page == 29 ? &skip : values[1];
        const uint32_t count = page == 24 || page == 28 ? 2 : page == 25 || page == 29 ? 1 : 0;
        SetTutorialText(TutorialString(page), used, count, page == 24 || page == 26);
        return;
    }
    // Page 30 + k shows the k-th kind with a tutorial text; the page after them closes the tutorial.
    const std::vector<ShootKind>& kinds = tail.m_Rules.m_aKinds;
    uint32_t k = page - 30;
    // One past the last kind marks the closing page: RenderTutorial's range check rejects it and
    // draws the plain bubble.
    m_nTutorialKind = static_cast<int32_t>(kinds.size());
    // Only kinds with a text use up k. With texts on kinds 0 and 2, page 31 starts with k at 1:
    // kind 0 lowers it to 0, kind 1 is passed over without touching it, and kind 2 matches.
    for (uint32_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].m_nTutorialText != -1 && k-- == 0)
        {
            m_nTutorialKind = static_cast<int32_t>(i);
            // The texts get amounts without a sign, so a score of -10 is shown as 10.
            const int32_t values[2] = {std::abs(kinds[i].m_nHitScore), std::abs(kinds[i].m_nEscapeScore)};
            SetTutorialText(kinds[i].m_nTutorialText, values, 2, true);
            return;
        }
    // The closing page's text is the table's entry 1.
    const CHiddenObjectsWorld* world = World();
    SetTutorialText(world != nullptr ? world->GetTutorialString(1) : -1, nullptr, 0);
}

void CShoot::RenderTutorial()
{
    const HiddenObjectsGameData* data = GameData();
    const CShootParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr)
        return;
    // Pages 27 to 29 picture the reset, solve and skip buttons, page 25 the hint button, page 26 the star.
    const uint32_t page = data->m_nTutorialPage;
    // Subtracting 13 turns pages 27, 28 and 29 into button numbers 14, 15 and 16.
    if (page >= 27 && page <= 29)
        RenderTutorialButton(page - 13);
    else if (page == 24)
        DrawHintRewardPage(param->m_Tail.m_nHintReward != 0);
    else if (page == 25)
    {
        if (CHint* hint = Hint())
            hint->RenderButton(0.0f);
        RenderPopupBubble();
    }
    else if (page == 26)
        DrawTutorialCaption();
    else if (m_nTutorialKind >= 0 &&
             static_cast<size_t>(m_nTutorialKind) < param->m_Tail.m_Rules.m_aKinds.size())
        DrawKindPage(param->m_Tail.m_Rules.m_aKinds[m_nTutorialKind]);
    else
        RenderPopupBubble();
}

// RenderTutorial has already returned if the game data is null, so it is used here without another
// test.
void CShoot::DrawKindPage(const ShootKind& kind)
{
    const float width = m_pPrivate->m_nVirtualWidth, height = m_pPrivate->m_nVirtualHeight;
    const HiddenObjectsGameData* data = GameData();
    const uint32_t target = kind.m_nTutorialTarget;
    // A target number outside the list only leaves out the picture; the texts are still drawn.
    if (m_pSceneObject != nullptr && target < m_Gallery.m_aTargets.size())
    {
        const float* home = &m_Gallery.m_aHomes[target * 3u];
        // The position is a shift from the target's home to the page's spot. On a screen 1024
        // wide, a home x of 300 gives 512 - 300 = 212.
        const float position[3] = {kTargetX * width - home[0], kTargetY * height - home[1], -home[2]};
        m_pSceneObject->UseOwnMatrix();
        m_pSceneObject->SetMatrix(data->m_mCamera);
        m_pSceneObject->SetPosition(position);
        m_pSceneObject->SetColor(kWhite);
        m_pSceneObject->DrawSubset(m_Gallery.m_aTargets[target].m_nSubset);
    }
    // The hit text, and below it the escape text when escaping costs points.
    const std::u16string text = TutorialPopupText();
    const WCHAR pageBreak = TutorialPageBreak();
    const size_t first = text.find(pageBreak);
    const bool escapes = kind.m_nEscapeScore != 0;
    // Without a page break, first is npos and substr takes the whole text.
    DrawTutorialText(text.substr(0, first), (escapes ? kKindTextY : kKindTextAloneY) * height,
                     data->m_nTextFlags);
    if (!escapes || first == std::u16string::npos)
        return;
    const size_t next = text.find(pageBreak, first + 1);
    // The escape text runs up to the second break, or to the end if there is none. With breaks at
    // 1 and 3, it starts at 2 and is 3 - 1 - 1 = 1 character long.
    DrawTutorialText(text.substr(first + 1, next == std::u16string::npos ? next : next - first - 1),
                     kEscapeTextY * height, data->m_nTextFlags);
}
