// What the menus draw with: the metrics of the game settings, the frames, the button textures and the
// shared object of 43 cells.
#include "core/managed_world.h"
#include "core/param.h"
#include "core/platform_tables.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/menus/menu_text_draw.h"
#include "game/menus/menus.h"
#include "game/widgets/size_from_name.h"
#include "present/auto_load.h"
#include "present/nine_patch.h"
#include "present/nine_patch_textures.h"
#include "present/strings_manager.h"

namespace
{
// Most settings of the menus are read from this section. The text border, the credits logo size
// and the platform picture come from sections of their own, named where they are read.
constexpr const WCHAR* kSection = u"MENU_DIALOG";
constexpr uint32_t kTextureFlags = 0x1;
constexpr uint32_t kTextureFormat = 0x52;

// Ties a texture slot to the settings key that names its picture and to the file name used when
// the settings have no such key.
struct TextureKey
{
    MenuTexture m_nTexture;
    const WCHAR* m_szKey;
    const WCHAR* m_szDefault;
};
// Load fails if one of these five cannot be made. The slot is chosen by m_nTexture, not by the
// position in the table, so rows can be added or moved freely. The edition, platform, social and
// games textures are handled apart, as their file depends on more than one fixed key or is not
// needed at once.
constexpr TextureKey kButtonTextures[] = {
    {MENU_TEXTURE_NAV, u"BUTTONS_NAV_TEXTURE_FILE_NAME", u"buttons.nav.png"},
    {MENU_TEXTURE_COLLECTION, u"COLLECTION_BUTTON_TEXTURE_FILE_NAME", u"buttons.Kiv.png"},
    {MENU_TEXTURE_PROFILES, u"BUTTONS_PROFILES_TEXTURE_FILE_NAME", u"buttons.profiles.png"},
    {MENU_TEXTURE_MODES, u"BUTTONS_MODES_TEXTURE_FILE_NAME", u"buttons.modes.png"},
    {MENU_TEXTURE_LANGUAGES, u"BUTTONS_LANGS_TEXTURE_FILE_NAME", u"buttons.langs.png"}};
constexpr const WCHAR* kEditionKey = u"EXTENDED_EDITION_BUTTON_TEXTURE_FILE_NAME";
constexpr const WCHAR* kEditionDefault = u"extended.edition.png";

// The settings hold full sizes, while cells are built around their centre from -half to +half. The
// default is a full size too: 64 gives a half of 32.
float Half(const CParam* settings, const WCHAR* section, const WCHAR* key, float defaultValue)
{
    return settings->GetFloat(section, key, defaultValue) / 2.0f;
}

// One cell: its half size and its area of the texture.
struct Cell
{
    float m_fHalfWidth, m_fHalfHeight;
    float m_fLeft, m_fTop, m_fRight, m_fBottom;
};

// Counts the squares of a side by side grid row by row from the top left. Index 5 with side 4 has
// a step of 0.25, column 1 and row 1, so the area runs from 0.25 to 0.5 both ways. The side must
// not be 0.
Cell GridCell(float half, uint32_t index, uint32_t side)
{
    const float step = 1.0f / static_cast<float>(side);
    const float left = static_cast<float>(index % side) * step, top = static_cast<float>(index / side) * step;
    return Cell{half, half, left, top, left + step, top + step};
}
} // namespace

ResultCode CMenus::LoadFrameTextures(C3DTexture** textures)
{
    return LoadNinePatchTextures(STORAGE_ARCHIVE, kTextureFlags, kTextureFormat, kSection, u"dlg",
                                 m_pPrivate->m_pParamPath, m_pPrivate, textures);
}

// Can be called again for another language: the texture object is made once, and later calls only
// load another picture into it. It reads m_pParamPath without a test of its own, so the settings
// must exist.
ResultCode CMenus::LoadExtendedEditionButton(uint32_t language)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    // Replacing an existing texture here would lose the only pointer through which Release gives
    // it back.
    if (m_apTextures[MENU_TEXTURE_EDITION] == nullptr)
        m_apTextures[MENU_TEXTURE_EDITION] = engine->CreateTexture(kTextureFlags, kTextureFormat);
    if (m_apTextures[MENU_TEXTURE_EDITION] == nullptr)
        return RESULT_FAIL;
    WCHAR name[MAX_PATH];
    const CParam* settings = m_pPrivate->m_pParamPath;
    settings->GetString(kSection, kEditionKey, kEditionDefault, name, MAX_PATH);
    WCHAR localised[MAX_PATH];
    // The localised picture is taken only when its name could be built and the archive has the
    // file; otherwise the plain name is loaded. Once the file is found, a failure to load it is
    // returned and the plain picture is not tried.
    if (!Failed(AutoLoadLocalizedFileName(name, language, localised)) &&
        !Failed(AutoLoadFileExists(STORAGE_ARCHIVE, localised, m_pPrivate)))
        return AutoLoadTexture(STORAGE_ARCHIVE, m_apTextures[MENU_TEXTURE_EDITION], localised, m_pPrivate);
    return AutoLoadTexture(STORAGE_ARCHIVE, m_apTextures[MENU_TEXTURE_EDITION], name, m_pPrivate);
}

// Cell k owns the vertices 4k to 4k + 3, so cell 42 ends at vertex 171. The half sizes kept in
// members must be set before the call, since the cells copy them into the vertices.
ResultCode CMenus::BuildLayout(float collectionHalfWidth, float collectionHalfHeight, float editionHalfWidth,
                               float editionHalfHeight, float platformHalfWidth, float platformHalfHeight)
{
    for (uint32_t k = 0; k < MENU_CELL_COUNT; ++k)
    {
        // Every k from 1 to 42 is replaced below, so these values stay for cell 0 alone: a normal
        // button showing a whole texture.
        Cell cell{m_fNormalButtonHalf, m_fNormalButtonHalf, 0.0f, 0.0f, 1.0f, 1.0f};
        // Cells 5 to 20 and 21 to 36 show the same sixteen areas at normal and big size: k = 10
        // and k = 26 both give index 5. Cells 37 and 38 repeat the areas of cells 15 and 20
        // (indices 10 and 15) at small size. A change to these ranges moves the cell numbers that
        // buttons refer to.
        if (k >= 1 && k <= 4)
            cell = GridCell(m_fNormalButtonHalf, k - 1, 2);
        else if (k >= 5 && k <= 20)
            cell = GridCell(m_fNormalButtonHalf, k - 5, 4);
        else if (k >= 21 && k <= 36)
            cell = GridCell(m_fBigButtonHalf, k - 21, 4);
        else if (k == 37)
            cell = Cell{m_fSmallButtonHalf, m_fSmallButtonHalf, 0.5f, 0.5f, 0.75f, 0.75f};
        else if (k == 38)
            cell = Cell{m_fSmallButtonHalf, m_fSmallButtonHalf, 0.75f, 0.75f, 1.0f, 1.0f};
        else if (k == 39)
            cell = Cell{collectionHalfWidth, collectionHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f};
        else if (k == 40)
            cell = Cell{editionHalfWidth, editionHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f};
        else if (k == 41)
            cell = Cell{m_fCreditsLogoHalf, m_fCreditsLogoHalf, 0.0f, 0.0f, 1.0f, 1.0f};
        else if (k == 42)
            cell = Cell{platformHalfWidth, platformHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f};
        const float w = cell.m_fHalfWidth, h = cell.m_fHalfHeight;
        // Left then right at -h, then left then right at +h, with the texture's top on the -h
        // side.
        const float corners[4][4] = {{-w, -h, cell.m_fLeft, cell.m_fTop},
                                     {w, -h, cell.m_fRight, cell.m_fTop},
                                     {-w, h, cell.m_fLeft, cell.m_fBottom},
                                     {w, h, cell.m_fRight, cell.m_fBottom}};
        for (uint32_t c = 0; c < 4; ++c)
            m_pNavObject->SetVertex(4 * k + c, corners[c][0], corners[c][1], 0.0f, 0xFFFFFFFF, corners[c][2],
                                    corners[c][3], 0.0f, 0.0f, 0.0f, 0);
    }
    return RESULT_OK;
}

// Metrics come first because the cells and game buttons are built from them, then frames,
// textures, the cell object and the buttons. A failure returns at once and leaves what was already
// made in the members, where Release looks for it.
ResultCode CMenus::Load()
{
    const CParam* settings = m_pPrivate->m_pParamPath;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    CManagedWorld* world = World();
    if (settings == nullptr || engine == nullptr || world == nullptr)
        return RESULT_FAIL;
    m_fWidthBorderRatio = settings->GetFloat(kSection, u"DLG_WIDTH_EXTRA_BORDER_RATIO", 3.0f);
    m_fHeightFontRatio = settings->GetFloat(kSection, u"DLG_HEIGHT_EXTRA_FONT_RATIO", 1.8f);
    m_fNormalButtonHalf = Half(settings, kSection, u"NORMAL_BUTTON_WIDTH", 64.0f);
    m_fSmallButtonHalf = Half(settings, kSection, u"SMALL_BUTTON_WIDTH", 32.0f);
    m_fBigButtonHalf = Half(settings, kSection, u"BIG_BUTTON_WIDTH", 128.0f);
    m_fSmallBorderRatioX = settings->GetFloat(kSection, u"SMALL_BUTTON_BORDER_RATIO_X", 0.25f);
    m_fSmallBorderRatioY = settings->GetFloat(kSection, u"SMALL_BUTTON_BORDER_RATIO_Y", 0.15f);
    m_fButtonSpacing = settings->GetFloat(kSection, u"SPACING_BUTTONS", 0.04f);
    // Items are as wide as the pop-up texts: the screen less their border.
    m_nTextBorder = static_cast<uint16_t>(settings->GetInt(u"MAIN_FONT", u"POPUP_TEXT_SIZE_BORDER", 100));
    // The row number is the index into m_aNavButtons, so swapping rows would swap the places of
    // the buttons.
    const WCHAR* navKeys[MENU_NAV_BUTTON_COUNT][2] = {
        {u"NAV_CLOSE_BUTTON_POS_X", u"NAV_CLOSE_BUTTON_POS_Y"},
        {u"NAV_CLOSE_EX_BUTTON_POS_X", u"NAV_CLOSE_EX_BUTTON_POS_Y"},
        {u"NAV_NEXT_BUTTON_POS_X", u"NAV_NEXT_BUTTON_POS_Y"},
        {u"NAV_NEXT_EX_BUTTON_POS_X", u"NAV_NEXT_EX_BUTTON_POS_Y"},
        {u"NAV_PREV_BUTTON_POS_X", u"NAV_PREV_BUTTON_POS_Y"}};
    for (uint32_t i = 0; i < MENU_NAV_BUTTON_COUNT; ++i)
        m_aNavButtons[i] = MenuNavButton{settings->GetFloat(kSection, navKeys[i][0], 1.0f),
                                         settings->GetFloat(kSection, navKeys[i][1], 1.0f), 0.0f, nullptr};
    m_fSliderHalfWidth = Half(settings, kSection, u"BUTTONS_SLIDER_WIDTH", 1.0f);
    m_fSliderHalfHeight = Half(settings, kSection, u"BUTTONS_SLIDER_HEIGHT", 1.0f);
    const float collectionHalfWidth = Half(settings, kSection, u"COLLECTION_BUTTON_SIZE_WIDTH", 1.0f);
    const float collectionHalfHeight = Half(settings, kSection, u"COLLECTION_BUTTON_SIZE_HEIGHT", 1.0f);
    const float editionHalfWidth = Half(settings, kSection, u"EXTENDED_EDITION_BUTTON_SIZE_WIDTH", 1.0f);
    const float editionHalfHeight = Half(settings, kSection, u"EXTENDED_EDITION_BUTTON_SIZE_HEIGHT", 1.0f);
    m_fCreditsLogoHalf = Half(settings, u"LOGOS_CREDITS", u"CREDITS_BUTTON_SIZE", 1.0f);

    if (Failed(LoadFrameTextures(m_apFrameTextures)))
        return RESULT_FAIL;
    // Both frames are created from the same nine textures, which must be loaded by now. A frame
    // object that already exists is used again.
    for (CNinePatch** frame : {&m_pFrameButtons, &m_pFrameItems})
    {
        if (*frame == nullptr)
            *frame = new CNinePatch(m_pPrivate);
        if (Failed((*frame)->Create(m_apFrameTextures)))
            return RESULT_FAIL;
    }
    if (Failed(CMenuDialog::Load()))
        return RESULT_FAIL;
    SetDrawTextCallback(MenuDrawText);
    // Without a strings manager the emblem is looked up for language 0.
    const uint32_t language = world->m_pStringsManager != nullptr ? world->m_pStringsManager->m_nLanguage : 0;
    if (Failed(LoadExtendedEditionButton(language)))
        return RESULT_FAIL;
    for (const TextureKey& key : kButtonTextures)
    {
        m_apTextures[key.m_nTexture] =
            AutoLoadTextureFromParamEx(STORAGE_ARCHIVE, kTextureFlags, kTextureFormat, kSection, key.m_szKey,
                                       key.m_szDefault, settings, m_pPrivate);
        if (m_apTextures[key.m_nTexture] == nullptr)
            return RESULT_FAIL;
    }
    // The platform's code completes the key. The prefix takes 27 of the 64 characters, which
    // leaves 36 for the code and one for the terminator. For a platform outside the table the key
    // stays as it is, ending in the underscore.
    WCHAR platformKey[64] = u"PLATFORM_TEXTURE_FILE_NAME_";
    if (world->m_nPlatform < PLATFORM_TABLE_SIZE)
        StringAppendW(platformKey, 64, PlatformTable[world->m_nPlatform].m_szCode);
    m_apTextures[MENU_TEXTURE_PLATFORM] =
        AutoLoadTextureFromParamEx(STORAGE_ARCHIVE, kTextureFlags, kTextureFormat, u"MORE_GAMES", platformKey,
                                   u"logo_platform.png", settings, m_pPrivate);
    if (m_apTextures[MENU_TEXTURE_PLATFORM] == nullptr)
        return RESULT_FAIL;
    WCHAR platformName[MAX_PATH];
    // The loader hands back only the texture, so the name is read again with the same section, key
    // and default; the size then belongs to the picture just loaded.
    settings->GetString(u"MORE_GAMES", platformKey, u"logo_platform.png", platformName, MAX_PATH);
    int32_t platformWidth = 0, platformHeight = 0;
    ParseSizeFromName(platformName, &platformWidth, &platformHeight);
    // A name that carries no size gives a cell of no size.
    const float platformHalfWidth = platformWidth > 0 ? static_cast<float>(platformWidth / 2) : 0.0f;
    // Halved as a whole number before the conversion: 75 gives 37.0, not 37.5.
    const float platformHalfHeight = platformHeight > 0 ? static_cast<float>(platformHeight / 2) : 0.0f;
    const CParam* external = world->m_pParamExternal;
    // The social texture is optional: with no external settings, or both switches off, its slot is
    // left alone. With either switch on, a failed load fails the whole Load.
    if (external != nullptr && (external->GetBool(u"FACEBOOK", u"ENABLE_FACEBOOK", 0) ||
                                external->GetBool(u"TWITTER", u"ENABLE_TWITTER", 0)))
    {
        m_apTextures[MENU_TEXTURE_SOCIAL] = AutoLoadTextureFromParamEx(
            STORAGE_ARCHIVE, kTextureFlags, kTextureFormat, kSection, u"BUTTONS_SOCIAL_TEXTURE_FILE_NAME",
            u"buttons.social.png", settings, m_pPrivate);
        if (m_apTextures[MENU_TEXTURE_SOCIAL] == nullptr)
            return RESULT_FAIL;
    }
    // Only the texture object is made here; no picture is loaded into it yet.
    m_apTextures[MENU_TEXTURE_GAMES] = engine->CreateTexture(kTextureFlags, kTextureFormat);
    if (m_apTextures[MENU_TEXTURE_GAMES] == nullptr)
        return RESULT_FAIL;
    // The vertices may be written only between Lock and Unlock, and m_pNavObject is used only
    // after CreateNavButtons has succeeded.
    if (Failed(CreateNavButtons(MENU_CELL_COUNT)) || Failed(m_pNavObject->Lock()))
        return RESULT_FAIL;
    BuildLayout(collectionHalfWidth, collectionHalfHeight, editionHalfWidth, editionHalfHeight,
                platformHalfWidth, platformHalfHeight);
    m_pNavObject->Unlock(0);
    // Kept in the member before the buttons are made, so Release can give the container back even
    // when CreateGameButtons fails.
    m_pGameButtons = engine->CreateContainer(CONTAINER_ID_MASK, 1);
    if (m_pGameButtons == nullptr)
        return RESULT_FAIL;
    return CreateGameButtons(collectionHalfWidth, collectionHalfHeight, editionHalfWidth, editionHalfHeight,
                             platformHalfWidth, platformHalfHeight);
}

// Containers go first and textures last. When the base's release fails, the textures stay and the
// call can be repeated: the container pointers are already null, so nothing is released twice.
ResultCode CMenus::Release()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine != nullptr)
    {
        for (C3DContainer** container : {&m_pGameButtons, &m_pLogos})
            if (*container != nullptr)
                engine->ReleaseContainer(*container);
    }
    m_pGameButtons = nullptr;
    m_pLogos = nullptr;
    if (Failed(CMenuDialog::Release()))
        return RESULT_FAIL;
    // After the frames: the textures they show go with them.
    const auto giveBack = [engine](C3DTexture** textures, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // Without an engine nothing can be given back and the slots are only cleared.
            if (textures[i] != nullptr && engine != nullptr)
                engine->ReleaseTexture(textures[i], 1);
            // A null slot makes LoadExtendedEditionButton create a new texture at the next Load
            // instead of loading into a released one.
            textures[i] = nullptr;
        }
    };
    giveBack(m_apTextures, MENU_TEXTURE_COUNT);
    giveBack(m_apFrameTextures, NINE_PATCH_PARTS);
    return RESULT_OK;
}
