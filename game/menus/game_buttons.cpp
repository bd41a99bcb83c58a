// The menus' free-standing screen buttons (the mini-games' tools, the web and social links, the edition
// emblem, the timed mode's stop button, the platform logo) and the credits logos with the version text.
#include "core/format_string.h"
#include "core/managed_world.h"
#include "core/module_entry.h"
#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "engine3d/texture.h"
#include "game/menus/click_target.h"
#include "game/menus/menu_scene.h"
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "platform/win32/language_id.h"
#include "present/auto_load.h"
#include "present/strings_manager.h"

namespace
{
constexpr uint32_t kTextureFlags = 0x1;
constexpr uint32_t kTextureFormat = 0x52;
constexpr uint32_t kToolPlaces = 7;
// Per place of the mini-games' column: the cells of the even and the odd button, and the height.
constexpr int32_t kToolCells[kToolPlaces][2] = {{29, 33}, {32, 36}, {30, 34}, {22, 26},
                                                {21, 25}, {23, 27}, {24, 28}};
constexpr float kToolHeights[kToolPlaces] = {0.65f, 0.77f, 0.89f, 0.10f, 0.22f, 0.34f, 0.46f};
// The small tools take ids 0 to 13, two for each of the seven places (2 * 6 + 1 = 13), so the
// large ones start at 14 and end at 20.
constexpr GameButton kFirstLargeTool = 14;

// Ties a credits logo's click id to its texture slot, the parameter key and default name of its
// file, and its height on the screen.
struct LogoKey
{
    uint32_t m_nId;
    MenuTexture m_nTexture;
    const WCHAR* m_szKey;
    const WCHAR* m_szDefault;
    // A share of the virtual height: 0.175 on a screen 1000 high puts the centre at 175.
    float m_fHeight;
};
constexpr LogoKey kLogos[] = {
    {CREDITS_LOGO_EDITOR, MENU_TEXTURE_LOGO_EDITOR, u"LOGO_EDITOR_TEXTURE_FILE_NAME", u"logo_editor.png",
     0.175f},
    {CREDITS_LOGO_GRAPH, MENU_TEXTURE_LOGO_GRAPH, u"LOGO_GRAPH_TEXTURE_FILE_NAME", u"logo_graph.png", 0.825f},
    {CREDITS_LOGO_DEV, MENU_TEXTURE_LOGO_DEV, u"LOGO_DEV_TEXTURE_FILE_NAME", u"logo_dev.png", 0.5f}};
constexpr int32_t kCellLogo = 41;
// The version numbers shown under the credits.
constexpr int kVersionMajor = 2, kVersionMinor = 61;

// One button of the container: the shared cell object, its texture and cell, its place and, with a half
// width, its hit area.
bool AddButton(C3DEngine* engine, C3DContainer* parent, C3DObject* cells, uint32_t id, C3DTexture* texture,
               int32_t cell, float x, float y, float halfWidth, float halfHeight)
{
    // The container is the button's own, but the cell object is shared, so the texture and subset
    // set below are what make buttons look different.
    C3DContainerObject* button = engine->CreateContainerObject(id, 0);
    if (button == nullptr)
        return false;
    button->SetObject(cells);
    button->SetTexture(texture);
    button->SetSubset(cell);
    PlaceContainer(button, x, y);
    // A half width of 0 leaves the extents unset, which callers use for buttons that are only
    // drawn. The half height is then ignored.
    if (halfWidth > 0.0f)
    {
        const float extents[4] = {halfWidth, halfHeight, halfWidth, halfHeight};
        button->SetExtents(extents);
    }
    parent->AddChild(button, 1);
    return true;
}

// Without game data or with web links off, neither social button is enabled. An id other than
// GAME_BUTTON_SOCIAL_1 is judged by the second button's flag, so pass only the two social ids.
bool IsSocialEnabled(const HiddenObjectsGameData* data, GameButton id)
{
    return data != nullptr && data->m_bWebLinks &&
           (id == GAME_BUTTON_SOCIAL_1 ? data->m_bFacebook : data->m_bTwitter) != 0;
}
} // namespace

// Places the buttons once in the shared container, at shares of the virtual screen size, and
// leaves them hidden. Which ones appear is chosen later by id or by mask. The container must exist
// before the call.
ResultCode CMenus::CreateGameButtons(float collectionHalfWidth, float collectionHalfHeight,
                                     float editionHalfWidth, float editionHalfHeight, float platformHalfWidth,
                                     float platformHalfHeight)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    const HiddenObjectsGameData* data = GameData();
    if (engine == nullptr || m_pGameButtons == nullptr)
        return RESULT_FAIL;
    const float W = m_pPrivate->m_nVirtualWidth, H = m_pPrivate->m_nVirtualHeight;
    const bool webLinks = data != nullptr && data->m_bWebLinks;
    const float NW = m_fNormalButtonHalf, BW = m_fBigButtonHalf;
    C3DContainer* root = m_pGameButtons;
    C3DObject* cells = m_pNavObject;
    C3DTexture* const* t = m_apTextures;
    // The button is made even when web links are off, but then without a hit area. In the chain
    // that starts here, ok stops further creation after the first failure, while buttons already
    // added stay in the container.
    bool ok = AddButton(engine, root, cells, GAME_BUTTON_WEB_SITE, t[MENU_TEXTURE_COLLECTION], 39, 0.07f * W,
                        0.93f * H, webLinks ? collectionHalfWidth : 0.0f, collectionHalfHeight);
    ok = ok && AddButton(engine, root, cells, GAME_BUTTON_WEB_SITE_MORE_GAMES, t[MENU_TEXTURE_COLLECTION], 39,
                         0.5f * W, 0.93f * H, collectionHalfWidth, collectionHalfHeight);
    // Half its own size away from the edges, the emblem sits flush in the top right corner. It
    // gets no hit area.
    ok = ok && AddButton(engine, root, cells, GAME_BUTTON_EDITION, t[MENU_TEXTURE_EDITION], 40,
                         W - editionHalfWidth, editionHalfHeight, 0.0f, 0.0f);
    ok = ok && AddButton(engine, root, cells, GAME_BUTTON_STOP, t[MENU_TEXTURE_NAV], 38,
                         W - 3.0f * m_fBorderSize * m_fSmallBorderRatioX,
                         3.0f * m_fBorderSize * m_fSmallBorderRatioY, NW, NW);
    ok = ok && AddButton(engine, root, cells, GAME_BUTTON_PLATFORM, t[MENU_TEXTURE_PLATFORM], 42, 0.5f * W,
                         H - platformHalfHeight, platformHalfWidth, platformHalfHeight);
    // The social buttons stack upward above the web-site button.
    float socialY = 0.93f * H - 3.0f * collectionHalfHeight;
    // The second button comes first and so sits lower. With H = 1000, a collection half height of
    // 40 and NW = 30, it lands at 930 - 120 = 810 and the first button at 810 - 90 = 720.
    for (GameButton id : {GAME_BUTTON_SOCIAL_2, GAME_BUTTON_SOCIAL_1})
    {
        // Skipping before socialY moves leaves no gap: a lone first button takes the lower place.
        if (!IsSocialEnabled(data, id))
            continue;
        ok = ok && AddButton(engine, root, cells, id, t[MENU_TEXTURE_SOCIAL],
                             id == GAME_BUTTON_SOCIAL_1 ? 1 : 2, 0.07f * W, socialY, NW, NW);
        socialY -= 3.0f * NW;
    }
    // The even and the odd button of a place share one position, so showing both would draw them
    // over each other. Place 3, for example, gives ids 6 and 7 with cells 22 and 26 at 0.10 * H.
    for (uint32_t place = 0; place < kToolPlaces; ++place)
        for (uint32_t odd = 0; odd < 2; ++odd)
            ok = ok && AddButton(engine, root, cells, 2 * place + odd, t[MENU_TEXTURE_GAMES],
                                 kToolCells[place][odd], 0.95f * W, kToolHeights[place] * H, BW, BW);
    // The large tools reuse the even button's cell and share one spot near the top centre, so they
    // are meant to be shown one at a time. They get no hit area.
    for (uint32_t place = 0; place < kToolPlaces; ++place)
        ok = ok && AddButton(engine, root, cells, kFirstLargeTool + place, t[MENU_TEXTURE_GAMES],
                             kToolCells[place][0], 0.5f * W, 0.15f * H, 0.0f, 0.0f);
    root->SetVisible(0);
    return ok ? RESULT_OK : RESULT_FAIL;
}

void CMenus::HideGameButtons()
{
    // Hidden with the container; each button is shown on its own again.
    if (m_pGameButtons != nullptr)
        m_pGameButtons->SetVisible(0);
}

// Ids that have no button in the container are skipped. Nothing is hidden here, so buttons shown
// earlier stay until HideGameButtons.
void CMenus::ShowGameButtonsById(const GameButton* ids, uint32_t count)
{
    if (m_pGameButtons == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (C3DContainer* button = m_pGameButtons->FindById(ids[i]))
            button->SetVisible(1);
}

// Turns mask bits into buttons to show; a clear bit does not hide its button. On an entry page
// only the stop and platform bits count, so mask 0x1D shows just those two there.
void CMenus::ShowGameButtons(uint32_t mask)
{
    const HiddenObjectsGameData* data = GameData();
    const auto show = [this](GameButton id) { ShowGameButtonsById(&id, 1); };
    // An entry page keeps the screen free for its field.
    if (MenuEntryRuleOf(m_nPage) == nullptr)
    {
        // Both buttons use the same texture and cell, and bit 0x01 wins: mask 0x03 shows only the
        // corner button.
        if (mask & 0x01)
            show(GAME_BUTTON_WEB_SITE);
        else if (mask & 0x02)
            show(GAME_BUTTON_WEB_SITE_MORE_GAMES);
        if (mask & 0x04)
            show(GAME_BUTTON_EDITION);
        // The social buttons need three things: the main page, their mask bit and their flag in
        // the game data.
        if (m_nPage == MENU_PAGE_MAIN)
        {
            if ((mask & 0x40) && IsSocialEnabled(data, GAME_BUTTON_SOCIAL_1))
                show(GAME_BUTTON_SOCIAL_1);
            if ((mask & 0x80) && IsSocialEnabled(data, GAME_BUTTON_SOCIAL_2))
                show(GAME_BUTTON_SOCIAL_2);
        }
    }
    if (mask & 0x08)
        show(GAME_BUTTON_STOP);
    if (mask & 0x10)
        show(GAME_BUTTON_PLATFORM);
}

void CMenus::UpdateGameButtons()
{
    if (m_pGameButtons != nullptr)
        m_pGameButtons->Update();
}

void CMenus::RenderGameButtons()
{
    if (m_pGameButtons != nullptr)
        m_pGameButtons->Draw(nullptr);
}

// Needs a click completed this frame with press and release on the same button. A missing
// container also gives GAME_BUTTON_NONE, because the hit test accepts a null root.
GameButton CMenus::GetClickedGameButton()
{
    C3DContainer* button = ContainerUnderClick(m_pGameButtons, m_pPrivate);
    return button != nullptr ? button->GetId() : GAME_BUTTON_NONE;
}

ResultCode CMenus::LoadGamesButton()
{
    C3DTexture* texture = m_apTextures[MENU_TEXTURE_GAMES];
    if (texture == nullptr)
        return RESULT_FAIL;
    // Repeated calls are cheap: a texture that is already created is not loaded again.
    if (texture->IsCreated())
        return RESULT_OK;
    return Failed(AutoLoadTextureFromParam(STORAGE_ARCHIVE, texture, u"MENU_DIALOG",
                                           u"BUTTONS_GAMES_TEXTURE_FILE_NAME", u"buttons.games.png",
                                           m_pPrivate->m_pParamPath, m_pPrivate))
               ? RESULT_FAIL
               : RESULT_OK;
}

// The slot keeps its pointer, unlike in ReleaseLogos, because LoadGamesButton refills that same
// texture object and fails on a null slot.
void CMenus::ReleaseGamesButton()
{
    if (C3DTexture* texture = m_apTextures[MENU_TEXTURE_GAMES])
        texture->Release();
}

// Loads the three textures first, then builds the container with the logos and the version line.
// Both failure paths after the first load go through ReleaseLogos, so a later call can start
// again.
ResultCode CMenus::LoadLogosCredits()
{
    // The container doubles as the mark that the logos are loaded; ReleaseLogos clears it.
    if (m_pLogos != nullptr)
        return RESULT_OK;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    CManagedWorld* world = World();
    const HiddenObjectsGameData* data = GameData();
    if (engine == nullptr || world == nullptr)
        return RESULT_FAIL;
    for (const LogoKey& logo : kLogos)
    {
        m_apTextures[logo.m_nTexture] =
            AutoLoadTextureFromParamEx(STORAGE_ARCHIVE, kTextureFlags, kTextureFormat, u"LOGOS_CREDITS",
                                       logo.m_szKey, logo.m_szDefault, m_pPrivate->m_pParamPath, m_pPrivate);
        if (m_apTextures[logo.m_nTexture] == nullptr)
        {
            // What was loaded before the failure goes back too.
            ReleaseLogos();
            return RESULT_FAIL;
        }
    }
    m_pLogos = engine->CreateContainer(CONTAINER_ID_MASK, 1);
    if (m_pLogos == nullptr)
    {
        ReleaseLogos();
        return RESULT_FAIL;
    }
    const float W = m_pPrivate->m_nVirtualWidth, H = m_pPrivate->m_nVirtualHeight;
    // With web links off the logos are still drawn, but no hit area is set for them.
    const float half = data != nullptr && data->m_bWebLinks ? m_fCreditsLogoHalf : 0.0f;
    for (const LogoKey& logo : kLogos)
        AddButton(engine, m_pLogos, m_pNavObject, logo.m_nId, m_apTextures[logo.m_nTexture], kCellLogo,
                  0.15f * W, logo.m_fHeight * H, half, half);
    // The version line is optional: if its container cannot be made, the logos are still shown and
    // the load succeeds.
    if (C3DContainerText* version = engine->CreateContainerText(CONTAINER_ID_MASK, 0))
    {
        const TextStyle& menu = world->m_MenuTextStyle;
        const TextStyle& game = world->m_GameTextStyle;
        version->SetDrawCallback(m_pfnDrawText);
        version->SetDrawContext(world);
        version->SetScale(0.6f * menu.m_fWidth, 0.6f * menu.m_fHeight);
        version->SetTextFlags(0);
        const ModuleDescriptor* module = m_pPrivate->m_aSelectedModules[MODULE_3D].m_pDescriptor;
        WCHAR text[MAX_PATH];
        // The minor number is padded to three digits, so 2 and 61 read "v 2,061". The construct
        // version follows in brackets, 0 without game data, then the system language in hex, such
        // as 0x409 for US English, and the code of the 3D module if one is selected.
        FormatStringN(text, MAX_PATH, u"v %d,%03d [%d] (0x%x) %s%s", kVersionMajor, kVersionMinor,
                      data != nullptr ? static_cast<int>(data->m_nConstructVersion) : 0,
                      static_cast<unsigned>(GetSystemDefaultLangID()),
                      module != nullptr ? module->m_szCode : u"", u"");
        Decode(text);
        version->SetText(text);
        // The offsets come from the game text style although the scale comes from the menu style:
        // half a character from the left edge and three quarters of a line above the bottom.
        PlaceContainer(version, 0.5f * game.m_fWidth, H - 0.75f * game.m_fHeight);
        m_pLogos->AddChild(version, 1);
    }
    return RESULT_OK;
}

// Also works on a half-loaded set, since null textures and a null container are skipped.
// LoadLogosCredits relies on this when it fails midway.
void CMenus::ReleaseLogos()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    for (const LogoKey& logo : kLogos)
    {
        // A reference to the slot, so that setting it to null below clears the array and not a
        // copy.
        C3DTexture*& texture = m_apTextures[logo.m_nTexture];
        if (texture != nullptr && engine != nullptr)
            engine->ReleaseTexture(texture, 1);
        texture = nullptr;
    }
    if (m_pLogos != nullptr && engine != nullptr)
        engine->ReleaseContainer(m_pLogos);
    m_pLogos = nullptr;
}

uint32_t CMenus::GetClickedLogo()
{
    if (m_pLogos == nullptr)
        return CREDITS_LOGO_NONE;
    // The container is brought up to date just before the hit test, whereas the game buttons have
    // a separate update call.
    m_pLogos->Update();
    C3DContainer* logo = ContainerUnderClick(m_pLogos, m_pPrivate);
    return logo != nullptr ? logo->GetId() : CREDITS_LOGO_NONE;
}

void CMenus::RenderLogos()
{
    if (m_pLogos != nullptr)
        m_pLogos->Draw(nullptr);
}
