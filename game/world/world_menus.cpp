// The world's side of the menus: the menu dialog's load steps and release, the menu states' drawing and
// updates, and the more-games and more-bonus pages.
#include "core/format_string.h"
#include "core/log.h"
#include "core/param.h"
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/menus/more_bonus_page.h"
#include "game/menus/more_games_page.h"
#include "game/online/web_scoring.h"
#include "game/widgets/background.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"

#include <new>

namespace
{
// Falls back to 0 without a strings manager, the same language OpenMorePage tries second.
uint32_t CurrentLanguage(const CStringsManager* strings)
{
    return strings != nullptr ? strings->m_nLanguage : 0;
}

// A grid page made and loaded with the language after the one still open is closed; closed again, with
// RESULT_FAIL, when it does not load.
template <typename Page>
ResultCode OpenPage(CHiddenObjectsWorld* world, Page*& page, uint32_t language,
                    void (CHiddenObjectsWorld::*close)())
{
    (world->*close)();
    // The parameter is a reference to the world's own page pointer. A page that fails in Load is
    // therefore already in the place where the close method looks for it, and gets released there.
    page = new (std::nothrow) Page(world->m_pPrivate);
    // Load is skipped when the allocation failed; the close method below accepts the null page.
    if (page == nullptr || Failed(page->Load(language, world->MorePageReservedHeight())))
    {
        (world->*close)();
        return RESULT_FAIL;
    }
    return RESULT_OK;
}
} // namespace

CMenus* CHiddenObjectsWorld::Menus() const
{
    // The dialog is held under a more general type. The result is null when there is no dialog or
    // it is not a CMenus, so callers test it before use.
    return dynamic_cast<CMenus*>(m_pMenuDialog);
}

void CHiddenObjectsWorld::SetMenuPage(MenuPage page)
{
    if (CMenus* menus = Menus())
        menus->SetPage(page);
}

void CHiddenObjectsWorld::ReloadEditionEmblem(uint32_t language)
{
    if (CMenus* menus = Menus())
        menus->LoadExtendedEditionButton(language);
}

// First of two steps: makes the menu object and reads its record. LoadMenuDialog later loads that
// same object and makes none itself.
ResultCode CHiddenObjectsWorld::LoadMenuRecord()
{
    CMenus* menus = new (std::nothrow) CMenus(m_pPrivate);
    // Stored before anything can fail, so a menu whose record does not load still belongs to the
    // world and is released with it.
    m_pMenuDialog = menus;
    if (menus == nullptr)
        return RESULT_FAIL;
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, u"%s_menu_dialog.raw", GameData()->m_szRawFolder);
    CStreamHolder stream(OpenConstructionFile(name, u"Load"));
    if (stream.Get() == nullptr)
        return RESULT_FAIL;
    // A file that could not be opened was logged by OpenConstructionFile; one that opened but does
    // not read is named for the error box. The name has no number in it, so the index 0 goes
    // unused.
    return Failed(menus->LoadFromRaw(stream.Get())) ? FailOnRawFile(u"%s_menu_dialog.raw", 0) : RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadMenuDialog()
{
    CMenus* menus = Menus();
    // Fails if LoadMenuRecord has not made the menus before.
    if (menus == nullptr || Failed(menus->Load()))
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CHiddenObjectsWorld::Load failed! CMenuDialog error\n");
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

// Releases both pages before deleting either. Unlike CloseMoreBonus, it leaves the current level
// as it is.
void CHiddenObjectsWorld::ReleaseMorePages()
{
    if (m_pMoreGames != nullptr)
        m_pMoreGames->Release();
    if (m_pMoreBonus != nullptr)
        m_pMoreBonus->Release();
    delete m_pMoreGames;
    delete m_pMoreBonus;
    m_pMoreGames = nullptr;
    m_pMoreBonus = nullptr;
}

void CHiddenObjectsWorld::ReleaseMenuDialog()
{
    // The online scores were given the menus in LoadWorld. They must let go of them before the
    // menus are deleted, or they would hold a pointer to freed memory.
    if (m_pWebScoring != nullptr)
        m_pWebScoring->SetScorePages(nullptr);
    if (CMenus* menus = Menus())
        menus->Release();
    // Goes by the member and not by Menus(), so a dialog of another type is deleted too.
    delete m_pMenuDialog;
    m_pMenuDialog = nullptr;
}

// Only deletes: no Release is called and the online scores are not told, unlike in
// ReleaseMorePages and ReleaseMenuDialog. After those two have run, the pointers are null and this
// does nothing.
void CHiddenObjectsWorld::DeleteMenus()
{
    delete m_pMoreGames;
    delete m_pMoreBonus;
    delete m_pMenuDialog;
    m_pMoreGames = nullptr;
    m_pMoreBonus = nullptr;
    m_pMenuDialog = nullptr;
}

float CHiddenObjectsWorld::MorePageReservedHeight() const
{
    const CMenus* menus = Menus();
    // Twice the distance from the first navigation button's Y to the virtual height, so the band
    // reaches as far on one side of that Y as on the other. With a height of 768 and a Y of 700 it
    // is 2 * 68 = 136. Without menus Y counts as 0 and the result is twice the full height.
    const float closeY = menus != nullptr ? menus->m_aNavButtons[0].m_fY : 0.0f;
    return 2.0f * (static_cast<float>(m_pPrivate->m_nVirtualHeight) - closeY);
}

ResultCode CHiddenObjectsWorld::OpenMoreGames(uint32_t language)
{
    return OpenPage(this, m_pMoreGames, language, &CHiddenObjectsWorld::CloseMoreGames);
}

void CHiddenObjectsWorld::CloseMoreGames()
{
    // OpenPage calls this before making each page, so having none open is the normal case.
    if (m_pMoreGames == nullptr)
        return;
    m_pMoreGames->Release();
    delete m_pMoreGames;
    m_pMoreGames = nullptr;
}

ResultCode CHiddenObjectsWorld::OpenMoreBonus(uint32_t language)
{
    // Opening closes first, so in bonus mode this also gives up the current level, even when no
    // page was open.
    return OpenPage(this, m_pMoreBonus, language, &CHiddenObjectsWorld::CloseMoreBonus);
}

void CHiddenObjectsWorld::CloseMoreBonus()
{
    // Only a bonus replay gives its level up: a saved game keeps the level it resumes at.
    const HiddenObjectsGameData* data = GameData();
    if (m_nCurrentLevel != -1 && data != nullptr && data->m_nPlayMode == PLAY_MODE_BONUS)
    {
        CManagedObject3D* level = CurrentLevel();
        // The level object stays in the world's table; it is only hidden, and the index below
        // forgets it.
        if (level != nullptr && level->m_bVisible)
            level->Hide();
        m_nCurrentLevel = -1;
    }
    // Tested after the level part and not at the top, because the level must be given up even with
    // no page open.
    if (m_pMoreBonus == nullptr)
        return;
    m_pMoreBonus->Release();
    delete m_pMoreBonus;
    m_pMoreBonus = nullptr;
}

void CHiddenObjectsWorld::RenderMenuFrame()
{
    CMenus* menus = Menus();
    if (menus == nullptr)
        return;
    // Update comes before Render, and callers read m_nAction after both, so they see the action as
    // this frame left it.
    menus->Update();
    menus->Render();
}

void CHiddenObjectsWorld::RenderMainMenu()
{
    CMenus* menus = Menus();
    if (menus == nullptr)
        return;
    const HiddenObjectsGameData* data = GameData();
    // The set is rebuilt each frame: all buttons hidden, then those of the main menu shown, before
    // the update looks for a click.
    menus->HideGameButtons();
    menus->ShowGameButtons(GAME_BUTTONS_MAIN_MENU);
    menus->UpdateGameButtons();
    // Kept in a local until the menu has had its turn, because a menu action of the same frame
    // takes precedence over a clicked link button.
    const GameButton button = menus->GetClickedGameButton();
    menus->RenderGameButtons();
    RenderMenuFrame();
    const MenuAction action = menus->m_nAction;
    if (action != MENU_ACTION_NONE)
    {
        // Nothing after this uses the menus again in this frame, as the action may lead away from
        // the main menu.
        OnMenuAction(static_cast<uint32_t>(action));
        return;
    }
    // Other buttons, or no click, give null and open nothing.
    const WCHAR* address = button == GAME_BUTTON_WEB_SITE   ? data->m_szMainWebSite
                           : button == GAME_BUTTON_SOCIAL_1 ? data->m_szFacebookUrl
                           : button == GAME_BUTTON_SOCIAL_2 ? data->m_szTwitterUrl
                                                            : nullptr;
    if (address != nullptr)
    {
        menus->PlayClickSound();
        RequestWebPage(address);
    }
}

void CHiddenObjectsWorld::RenderPauseMenu()
{
    // Drawn before the menu so that the menu lies on top. Without a background the menu is drawn
    // alone.
    if (CBackground* background = dynamic_cast<CBackground*>(m_pBackground))
    {
        background->RenderFade(255);
        background->RenderFade(128);
    }
    RenderMenuFrame();
    const CMenus* menus = Menus();
    if (menus != nullptr && menus->m_nAction == MENU_ACTION_MORE_BONUS)
        ShowMoreBonus();
}

// Tries languages in turn and stops at the first page that loads; each failed try has already
// closed its page. With language 3, more games tries 3 then 0, and more bonus tries 3, 0 and then
// LANGUAGE_NONE. False means that none loaded.
bool CHiddenObjectsWorld::OpenMorePage(bool bonus)
{
    const uint32_t language = CurrentLanguage(m_pStringsManager);
    if (!bonus)
        return !Failed(OpenMoreGames(language)) || !Failed(OpenMoreGames(0));
    return !Failed(OpenMoreBonus(language)) || !Failed(OpenMoreBonus(0)) ||
           !Failed(OpenMoreBonus(LANGUAGE_NONE));
}

void CHiddenObjectsWorld::UpdateMorePage()
{
    if (m_nGameState == GAME_STATE_MORE_GAMES && m_pMoreGames != nullptr)
        m_pMoreGames->Update();
    else if (m_nGameState == GAME_STATE_MORE_BONUS && m_pMoreBonus != nullptr)
        m_pMoreBonus->Update();
}

void CHiddenObjectsWorld::RenderMorePage()
{
    const bool bonus = m_nGameState == GAME_STATE_MORE_BONUS;
    // The casts give both branches the one common type that the conditional needs.
    CMorePage* page = bonus ? static_cast<CMorePage*>(m_pMoreBonus) : static_cast<CMorePage*>(m_pMoreGames);
    if (page != nullptr)
        page->Render();
    // The page stays open and drawn until the fade has run out and the dialog reports a closing
    // code.
    if (GetFadeRatio() > 0.0f || !IsDialogClosed(GetDialogCode()))
        return;
    PlayMenuClick();
    if (bonus)
    {
        // This deletes the object that page points to, so page must not be used below.
        CloseMoreBonus();
        SetMenuPage(MENU_PAGE_MAIN);
    }
    else
        CloseMoreGames();
    SetGameState(GAME_STATE_MAIN_MENU, 1);
}

void CHiddenObjectsWorld::PlayMenuClick()
{
    if (CMenus* menus = Menus())
        menus->PlayClickSound();
}

void CHiddenObjectsWorld::RenderPageButtons()
{
    CMenus* menus = Menus();
    if (menus == nullptr)
        return;
    // Logos go first, so the navigation buttons are drawn over them.
    if (m_nGameState == GAME_STATE_CREDITS)
        menus->RenderLogos();
    menus->RenderNavButtons();
}

void CHiddenObjectsWorld::UpdateCreditsLogos()
{
    CMenus* menus = Menus();
    if (menus == nullptr)
        return;
    const uint32_t logo = menus->GetClickedLogo();
    // The partners' pages: the publisher, the developer studio and the developer lab.
    const WCHAR* key = logo == CREDITS_LOGO_EDITOR  ? u"LOGO_EDITOR_URL"
                       : logo == CREDITS_LOGO_GRAPH ? u"LOGO_GRAPH_URL"
                       : logo == CREDITS_LOGO_DEV   ? u"LOGO_DEV_URL"
                                                    : nullptr;
    const CParam* settings = m_pPrivate->m_pParamPath;
    // A page opens only when a logo was clicked, web links are switched on and the settings are
    // there.
    if (key == nullptr || !GameData()->m_bWebLinks || settings == nullptr)
        return;
    WCHAR address[MAX_PATH];
    settings->GetString(u"LOGOS_CREDITS", key, u"", address, MAX_PATH);
    RequestWebPage(address);
}
