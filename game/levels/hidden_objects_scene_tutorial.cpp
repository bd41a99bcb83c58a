// The scene's tutorial pages: which tutorial is due, which pages apply now, each page's text and its
// illustration drawn from the live scene and the HUD.
#include "game/levels/hidden_objects_scene.h"

#include "game/levels/game_timer.h"
#include "game/levels/tooltip.h"
#include "game/menus/menu_dialog.h"
#include "game/saves/profile_blocks.h"
#include "game/widgets/background.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"

#include <string>

namespace
{
// m_nPlatform of the touch platforms.
bool IsTouchPlatform(uint32_t platform)
{
    // Any other value counts as not touch, and this answer alone lets the platform change which
    // text SetTutorialPageText shows.
    return platform == 3 || platform == 4 || platform == 5;
}
} // namespace

namespace
{
// Gathers into plain values all that the SceneTutorial functions decide from, so that they need no
// scene. The view starts zeroed, and a missing world, record or game data leaves the matching
// flags at 0 instead of failing.
SceneTutorialView MakeView(CHiddenObjectsScene* scene)
{
    SceneTutorialView view{};
    const CHiddenObjectsWorld* world = scene->World();
    const ProfileData* record = world != nullptr ? world->CurrentRecord() : nullptr;
    // Without a current record all four flags read 0, the same as a record in which none of them
    // is set.
    for (uint32_t i = 0; i < 4; ++i)
        view.seen[i] = record != nullptr ? record->m_abTutorial[i] : 0;
    const HiddenObjectsGameData* data = scene->GameData();
    view.swayIntro = scene->m_sceneTail.m_bSwayIntro != 0;
    view.flashlightStep = scene->InFlashlightStep();
    view.toolFlag1 = data != nullptr && data->m_bToolFlag1 != 0;
    view.toolFlag2 = data != nullptr && data->m_bToolFlag2 != 0;
    view.state = scene->m_nState;
    view.openTooltip = scene->m_pOpenTooltip != nullptr;
    view.timedPlay = scene->PlayMode() == PLAY_MODE_TIMED;
    view.starsDisabled = scene->AreStarsDisabled();
    return view;
}
} // namespace

// The view is built anew on each call, so the answer follows the scene's state at that moment and
// can differ between two calls.
uint32_t CHiddenObjectsScene::GetTutorialIndex()
{
    return SceneTutorialIndex(MakeView(this));
}

// Goes through GetTutorialIndex, as GetLastTutorialPage does. The two pages belong to the same
// tutorial only while the state that MakeView reads stays unchanged between the calls.
uint32_t CHiddenObjectsScene::GetFirstTutorialPage()
{
    return SceneTutorialFirstPage(GetTutorialIndex());
}

uint32_t CHiddenObjectsScene::GetLastTutorialPage()
{
    return SceneTutorialLastPage(GetTutorialIndex());
}

bool CHiddenObjectsScene::IsTutorialPageHidden(uint32_t page)
{
    return SceneTutorialPageHidden(MakeView(this), page);
}

// Goes from the page to an entry of m_anTutorial, from there to a string id and then to the text.
// Each early return leaves the pop-up with the text it had.
void CHiddenObjectsScene::SetTutorialPageText()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (world == nullptr || data == nullptr || world->m_pPopupTuto == nullptr)
        return;
    // The platform is part of the choice, so one page can lead to different entries on touch and
    // other platforms.
    const int32_t entry = SceneTutorialEntry(data->m_nTutorialPage, IsTouchPlatform(world->m_nPlatform));
    // The entry indexes m_anTutorial below, so a negative one or one past the table has to be
    // turned away first.
    if (entry < 0 || static_cast<uint32_t>(entry) >= TUTORIAL_TABLE_SIZE)
        return;
    const int32_t id = static_cast<int32_t>(data->m_anTutorial[entry]);
    const WCHAR* text = world->m_pStringsManager != nullptr
                            ? world->m_pStringsManager->GetEntry(static_cast<uint32_t>(id))
                            : u"";
    // The id is handed over even without a strings manager; the text is then empty.
    world->m_pPopupTuto->SetText(id, text);
    // Pagination works on the text just set, so it has to follow SetText. A pop-up of another
    // class has no such step and is left as it is.
    if (CPopupText* popup = dynamic_cast<CPopupText*>(world->m_pPopupTuto))
        popup->Paginate(true);
}

// Draws the toolbar's and the hint's own buttons, then a column of five sample buttons with one
// line of the pop-up's text beside each. The lines are drawn here, which is why RenderTutorial
// leaves the pop-up out for this page.
void CHiddenObjectsScene::RenderMenuBarPage()
{
    CHiddenObjectsWorld* world = World();
    CToolbar* toolbar = Toolbar();
    CHint* hint = Hint();
    if (toolbar != nullptr)
        toolbar->RenderButtons();
    if (hint != nullptr)
        hint->RenderButton(0.0f);
    // The checks above stand apart so that the hint button is still drawn when there is no
    // toolbar; the column needs both the toolbar and the world.
    if (toolbar == nullptr || world == nullptr)
        return;
    const float vw = static_cast<float>(m_pPrivate->m_nVirtualWidth);
    const float vh = static_cast<float>(m_pPrivate->m_nVirtualHeight);
    // A switch, not a table of member-function pointers: the sanitizer's bounds check misreads such a table.
    const auto drawButton = [toolbar](uint32_t k, const float* at)
    {
        switch (k)
        {
        case 0:
            toolbar->RenderObjectiveButton(at);
            break;
        case 1:
            toolbar->RenderObjectiveButtonOff(at);
            break;
        case 2:
            toolbar->RenderZoomButton(at);
            break;
        case 3:
            toolbar->RenderZoomButtonOff(at);
            break;
        default:
            toolbar->RenderPauseButton(at);
            break;
        }
    };
    // The pop-up's text, one line per button.
    std::u16string text = TutorialPopupText();
    const CMenuDialog* dialog = dynamic_cast<CMenuDialog*>(world->m_pMenuDialog);
    // Without the dialog the half size is 0, and each line then starts at its button's own x.
    const float half = dialog != nullptr ? dialog->m_fNormalButtonHalf : 0.0f;
    // Added to the button's y. With a text height of 40 and a half size of 30 it is 40 / 4 - 30 =
    // -20.
    const float lift = world->m_GameTextStyle.m_fHeight / 4.0f - half;
    for (uint32_t k = 0; k < 5; ++k)
    {
        // The rows are evenly spaced: for a virtual height of 1000 the buttons stand at y 160,
        // 320, 480, 640 and 800.
        const float position[3] = {vw / 4.0f, (0.16f + 0.16f * static_cast<float>(k)) * vh, 0.0f};
        drawButton(k, position);
        const size_t end = text.find(u'\n');
        // With no line break left, end is npos and substr takes all the remaining text. An empty
        // line keeps its row, so "A\n\nB" puts A beside the first button, nothing beside the
        // second and B beside the third.
        const std::u16string line = text.substr(0, end);
        // The test for npos is needed because npos + 1 wraps to 0, and the last line would then be
        // repeated beside each remaining button. A sixth line or later is never drawn.
        text = end == std::u16string::npos ? u"" : text.substr(end + 1);
        if (!line.empty())
            DrawTutorialText(line, position[0] + 2.0f * half, position[1] + lift, 0);
    }
}

// Draws the page's illustration first and the pop-up last. Cases that place the text themselves
// clear withPopup, or it would appear twice.
void CHiddenObjectsScene::RenderTutorial()
{
    CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    // Nothing past the open tutorial's pages as it closes: a one-page tutorial would show the next page.
    if (world == nullptr || data == nullptr || !IsOpenTutorialPage(data->m_nTutorialPage))
        return;
    CPopupText* popup = dynamic_cast<CPopupText*>(world->m_pPopupTuto);
    const float vh = static_cast<float>(m_pPrivate->m_nVirtualHeight);
    CToolbar* toolbar = Toolbar();
    CHint* hint = Hint();
    bool withPopup = true;
    switch (data->m_nTutorialPage)
    {
    case 2:
        if (toolbar != nullptr)
        {
            toolbar->RenderBand();
            toolbar->RenderCaption(data->m_anTutorial[3]);
            toolbar->RenderFrame();
        }
        break;
    case 4:
    case 9:
        // Both pages show the scene's parts; page 4 then adds the flashlight and page 9 the
        // background's abuse picture.
        DrawParts();
        if (data->m_nTutorialPage == 4 && Flashlight() != nullptr)
        {
            // Centred across the screen and a quarter of the way along its height: (512, 192) for
            // a virtual size of 1024 by 768.
            const float light[3] = {static_cast<float>(m_pPrivate->m_nVirtualWidth) / 2.0f, vh / 4.0f, 0.0f};
            Flashlight()->RenderAt(light);
        }
        if (data->m_nTutorialPage == 9 && Background() != nullptr)
            Background()->RenderAbuse();
        break;
    case 5:
        RenderMenuBarPage();
        withPopup = false;
        break;
    case 6:
    case 7:
        // The simple tooltips (page 6) or the conditional ones (page 7) as they look in play.
        if (world->m_ppTooltips != nullptr)
            for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
                if (CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]))
                    if (tooltip->m_nKind == (data->m_nTutorialPage == 6 ? ELEMENT_KIND_SIMPLE_TOOLTIP
                                                                        : ELEMENT_KIND_CONDITIONAL_TOOLTIP))
                        tooltip->Draw(data->m_nTutorialPage == 6 ? 0 : 1);
        break;
    case 8:
        if (CGameTimer* timer = world->GameTimer())
            timer->RenderWithAlpha(99, 255);
        break;
    case 10:
        if (hint != nullptr)
        {
            hint->RenderChargeSteps(0.2f * vh);
            hint->RenderButton(0.0f);
        }
        break;
    case 11:
        if (hint != nullptr)
            hint->RenderButton(0.2f * vh);
        break;
    case 12:
        DrawTutorialCaption();
        withPopup = false;
        break;
    default:
        // A page without an illustration still shows its pop-up, but only inside the scene's own
        // page range; outside it nothing is drawn.
        withPopup = data->m_nTutorialPage >= SCENE_TUTORIAL_FIRST_PAGE &&
                    data->m_nTutorialPage <= SCENE_TUTORIAL_LAST_PAGE;
        break;
    }
    // Drawn after the switch so that the pop-up lies over the illustration.
    if (withPopup && popup != nullptr)
        popup->Render();
}
