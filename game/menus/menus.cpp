/*
 * Ties the general menu dialog to this game: it supplies the items, texts, widths, slider values
 * and pictures of the current page and decides where the navigation buttons lead. Nearly every
 * choice turns on m_nPage and on the game data block, which may be absent. GetPageItems gathers
 * the world's state into a MenuPageState and lets BuildPageItems pick the items; GetItemText and
 * SetPartLook then work from the item ids. LoadFromRaw must have succeeded before ItemString can
 * find a label. Typed texts go through Encode before they are stored and through Decode before
 * they are shown.
 */
#include "game/menus/menus.h"

#include "core/managed_world.h"
#include "core/param.h"
#include "core/stream.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "game/online/web_scoring.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/brightness_manager.h"
#include "present/strings_manager.h"
#include "sound/sound_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr const WCHAR* kCountMessage = u"The commons line count changed,\na new construction must be made";

// Looks at the records of all slots and both modes, not just the current profile. A record already
// marked as sent, like the one OnProfileNameEntered makes up, does not count.
bool AnyUnsentRecord(const HiddenObjectsGameData* data)
{
    for (const ProfileData& record : data->m_aProfiles)
        if (record.m_bFinished && !record.m_bSent)
            return true;
    return false;
}

// Cells of the shared quad object that the parts use.
constexpr int32_t kCellNavClose = 1, kCellNavNext = 2, kCellNavPrevious = 3;
constexpr int32_t kCellReplay = 37, kCellErase = 38;
// Cell numbers count within the texture in use, so 1 recurs. In the profile texture cells 1 to 3
// are the slots and 4 is the rename picture; the language pictures start at 5 in their own
// texture.
constexpr int32_t kCellProfiles = 1, kCellRename = 4, kCellLanguages = 5;
} // namespace

CMenus::CMenus(CWorldPrivate* privateBlock)
    : CMenuDialog(privateBlock), m_apTextures{}, m_apFrameTextures{}, m_pGameButtons(nullptr),
      m_fBigButtonHalf(0.0f), m_pLogos(nullptr), m_nOnlineStep(0),
      m_fCreditsLogoHalf(0.0f), m_afSliderSound{-1.0f, -1.0f, -1.0f}, m_bClickTaken(false), m_aPageItems{}
{
}

// The cast is unchecked, so the world's block must be a HiddenObjectsGameData. Null passes through
// and callers test for it.
HiddenObjectsGameData* CMenus::GameData() const
{
    return static_cast<HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
}

// Works in place, and only with a charset font and a strings manager; otherwise the text stays as
// typed. Decode has the same condition and the two must stay alike, or stored names and accounts
// would not turn back into what was typed.
void CMenus::Encode(WCHAR* text) const
{
    const CManagedWorld* world = World();
    if (world != nullptr && world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->EncodeSymbols(text);
}

void CMenus::Decode(WCHAR* text) const
{
    const CManagedWorld* world = World();
    if (world != nullptr && world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(text);
}

// Reads the base dialog's part first, as the stream is sequential, then a count and that many
// string indices, one for each text id.
ResultCode CMenus::LoadFromRaw(CStream* stream)
{
    if (Failed(CMenuDialog::LoadFromRaw(stream)))
        return RESULT_FAIL;
    uint32_t count = 0;
    // Ids index this table directly, so a count other than MENU_TEXT_COUNT cannot be used and the
    // load fails with a message in the world's last error.
    if (!stream->Read(&count, sizeof count, 1) || count != MENU_TEXT_COUNT)
    {
        StringCopyW(m_pPrivate->m_szLastError, MAX_PATH, kCountMessage);
        return RESULT_FAIL;
    }
    uint32_t* texts = static_cast<uint32_t*>(std::calloc(MENU_TEXT_COUNT, sizeof(uint32_t)));
    if (texts == nullptr || !stream->Read(texts, sizeof(uint32_t), MENU_TEXT_COUNT))
    {
        // Freeing null is harmless, so one branch serves both the failed allocation and the short
        // read.
        std::free(texts);
        return RESULT_FAIL;
    }
    // The old table goes only after the new one is read in full; a failed load leaves the earlier
    // texts in place.
    std::free(m_pItemTexts);
    m_pItemTexts = texts;
    return RESULT_OK;
}

// Goes from the item id to an index in m_pItemTexts and from there to the commons string. A
// missing table, manager or entry at either step gives MISSING_STRING, so callers have a text to
// copy.
const WCHAR* CMenus::ItemString(uint32_t id) const
{
    const CManagedWorld* world = World();
    const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
    if (m_pItemTexts == nullptr || id >= MENU_TEXT_COUNT || strings == nullptr)
        return MISSING_STRING;
    const uint32_t index = m_pItemTexts[id];
    return index < strings->m_nCommonsCount ? strings->GetCommonsString(index) : MISSING_STRING;
}

// Without game data or world the defaults come back, all flags false and slot 0, and the page is
// built from those.
MenuPageState CMenus::GatherPageState()
{
    MenuPageState state;
    const HiddenObjectsGameData* data = GameData();
    CManagedWorld* world = World();
    if (data == nullptr || world == nullptr)
        return state;
    state.m_bOnlineScores = data->m_bOnlineScores != 0;
    state.m_bRegistered = data->m_bRegistered != 0;
    state.m_bMoreGames = data->m_bMoreGames != 0;
    state.m_bWebLinks = data->m_bWebLinks != 0;
    state.m_bDeveloper = data->m_bDeveloper != 0;
    state.m_bTimedMode = data->m_bTimedMode != 0;
    state.m_bLegals = data->m_bLegals != 0;
    state.m_bFullscreen = m_pPrivate->m_bFullscreen != 0;
    // Needs a score client, which ScoreClient gives only beside a network engine, and a finished
    // record not yet sent.
    state.m_bCanSendScores = ScoreClient() != nullptr && AnyUnsentRecord(data);
    state.m_nPlatform = world->m_nPlatform;
    state.m_nSlot = data->m_nProfileSlot < PROFILE_SLOT_COUNT ? data->m_nProfileSlot : 0;
    state.m_nPlayMode = data->m_nPlayMode;
    for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
        for (uint32_t mode = 0; mode < 2; ++mode)
        {
            // The game data holds the normal records of all slots first and then the timed ones,
            // while the state is ordered by slot. With three slots, the timed record of slot 1 is
            // at 1 * 3 + 1 = 4.
            const ProfileData& record = data->m_aProfiles[mode * PROFILE_SLOT_COUNT + slot];
            state.m_aRecords[slot][mode] = {record.m_bStarted != 0, record.m_bFinished != 0,
                                            record.m_bCompleted != 0};
        }
    // Only the game's own world class knows about damaged profile files; with another world the
    // flags stay false.
    if (const auto* game = dynamic_cast<const CHiddenObjectsWorld*>(world))
        for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
            state.m_abUnreadable[slot] = game->IsProfileDamaged(slot);
    if (const CStringsManager* strings = world->m_pStringsManager)
    {
        for (uint32_t language = 0; language < LANGUAGE_COUNT; ++language)
            state.m_abLanguages[language] = strings->m_abAvailable[language] != 0;
        state.m_nLanguageCount = strings->m_nAvailableCount;
        state.m_nLanguage = strings->m_nLanguage;
    }
    return state;
}

// The array is a member that each call overwrites, so the returned items hold until the next call.
// m_bPageFullscreen keeps the screen mode that this page was built for.
const MenuItem* CMenus::GetPageItems(uint32_t* count)
{
    const MenuPageState state = GatherPageState();
    m_bPageFullscreen = state.m_bFullscreen;
    *count = BuildPageItems(m_nPage, state, m_aPageItems);
    return m_aPageItems;
}

void CMenus::ShowPageNavButtons(C3DContainer* container)
{
    // Everything is hidden first, so that buttons of the previous page which this one does not
    // name do not stay on screen.
    HideNavButtons();
    for (MenuNavButton& button : m_aNavButtons)
        if (button.m_pContainer != nullptr)
            button.m_pContainer->SetVisible(0);
    // PageNavButtons writes without knowing this size, so the array must hold at least the longest
    // list it can give.
    DialogCode codes[MENU_NAV_BUTTON_COUNT];
    const uint32_t n = PageNavButtons(m_nPage, codes);
    // A code without a button container is skipped.
    for (uint32_t i = 0; i < n; ++i)
        if (C3DContainer* button = NavButton(codes[i]))
            container->AddChild(button, 1);
}

// Writes the time as "(hh:mm:ss)" into the record's reserved bytes, where GetItemText picks it up
// straight away. A started game shows its running time, any other its best time, and a best time
// that was never set shows as zeros.
void CMenus::FormatPlayTime(ProfileData* record)
{
    uint32_t hours = 0, minutes = 0, seconds = 0;
    const PlayTime& time = record->m_bStarted ? record->m_PlayTime : record->m_BestTime;
    // Ticks that are not a time of this game (none, or a damaged record) count as none.
    const bool valid = std::isfinite(time.m_fTicks) && time.m_fTicks >= 0.0f && time.m_fTicks < 1.0e6f;
    if (record->m_bStarted)
    {
        hours = time.m_nHours;
        minutes = time.m_nMinutes;
        // A running time is one second ahead, so a game just started shows 00:00:01. 1770 ticks
        // are 59 seconds, become 60 and are carried below into a full minute.
        seconds = 1 + (valid ? static_cast<uint32_t>(time.m_fTicks / 30.0f) : 0);
    }
    else if (time.m_nHours != PLAY_TIME_NONE_PART && time.m_nMinutes != PLAY_TIME_NONE_PART && valid)
    {
        hours = time.m_nHours;
        minutes = time.m_nMinutes;
        seconds = static_cast<uint32_t>(time.m_fTicks / 30.0f);
    }
    // One carry is enough for ticks below a minute, 1800; for larger values the remainder in the
    // format keeps the seconds to two digits.
    if (seconds >= 60)
    {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60)
    {
        minutes -= 60;
        // The carry stops at 255 hours instead of going on to 256.
        hours = std::min(hours + 1, 255u);
    }
    char narrow[32];
    std::snprintf(narrow, sizeof narrow, "(%02u:%02u:%02u)", hours, minutes, seconds % 100);
    WCHAR* text = reinterpret_cast<WCHAR*>(record->m_abReserved);
    const uint32_t capacity = PROFILE_RESERVED_SIZE / sizeof(WCHAR);
    // The loop stops one place before the end so that the terminator fits even if the text is cut.
    uint32_t i = 0;
    for (; i + 1 < capacity && narrow[i] != 0; ++i)
        text[i] = static_cast<WCHAR>(narrow[i]);
    text[i] = 0;
    Decode(text);
}

void CMenus::AppendUnreadableMark(uint32_t slot, WCHAR* text, uint32_t capacity)
{
    const auto* game = dynamic_cast<const CHiddenObjectsWorld*>(World());
    if (game == nullptr || !game->IsProfileDamaged(slot))
        return;
    // The commons string named by the setting, or a plain mark when the data has none.
    const CParam* settings = m_pPrivate->m_pParamPath;
    // The default of -1 means that no string is named; it fails the range test below, so the plain
    // mark stays.
    const int32_t index =
        settings != nullptr ? settings->GetInt(u"MENU_DIALOG", u"PROFILE_UNREADABLE_STRING", -1) : -1;
    const CStringsManager* strings = game->m_pStringsManager;
    const WCHAR* mark = u"(?)";
    if (strings != nullptr && index >= 0 && static_cast<uint32_t>(index) < strings->m_nCommonsCount)
        mark = strings->GetCommonsString(static_cast<uint32_t>(index));
    const uint32_t length = StringLengthW(text);
    // There must be room for the space and a terminator. The space overwrites the old terminator
    // and the copy sets a new one, with the space already taken off the size that is left.
    if (length + 1 < capacity)
    {
        text[length] = u' ';
        StringCopyW(text + length + 1, capacity - length - 1, mark);
    }
}

// The result tells the text field from the other items rather than success from failure: the field
// returns RESULT_OK, while the others return RESULT_FAIL with their text already written. Only a
// capacity of 0 leaves the buffer untouched.
ResultCode CMenus::GetItemText(const MenuItem* item, WCHAR* text, uint32_t capacity, bool sizing)
{
    if (capacity == 0)
        return RESULT_FAIL;
    HiddenObjectsGameData* data = GameData();
    const uint32_t id = item->m_nId;
    const uint32_t slot =
        data != nullptr && data->m_nProfileSlot < PROFILE_SLOT_COUNT ? data->m_nProfileSlot : 0;
    const WCHAR lineBreak[2] = {Symbol(SYMBOL_LINE_BREAK), 0};
    // The label of the id is the starting point; the branches below extend it, replace it or leave
    // it alone.
    StringCopyW(text, capacity, ItemString(id));
    if (data == nullptr)
        return id == MENU_ID_FIELD ? RESULT_OK : RESULT_FAIL;
    if (id >= 0x0C && id <= 0x0F)
    {
        // Ids 0x0C and 0x0D stand for the normal mode, 0x0E and 0x0F for the timed one, so a new
        // and a continued game share their mode's record.
        ProfileData* record =
            &data->m_aProfiles[(id >= 0x0E ? PLAY_MODE_TIMED : PLAY_MODE_NORMAL) * 3 + slot];
        FormatPlayTime(record);
        StringAppendW(text, capacity, lineBreak);
        StringAppendW(text, capacity, reinterpret_cast<const WCHAR*>(record->m_abReserved));
    }
    else if (id == MENU_ID_ACCOUNT_TEXT)
    {
        // Decode changes its argument, so it gets copies and the game data keeps the encoded form.
        WCHAR login[LOGIN_SIZE], email[EMAIL_SIZE];
        StringCopyW(login, LOGIN_SIZE, data->m_szLogin);
        StringCopyW(email, EMAIL_SIZE, data->m_szEmail);
        Decode(login);
        Decode(email);
        StringAppendW(text, capacity, lineBreak);
        StringAppendW(text, capacity, login);
        StringAppendW(text, capacity, u"\n");
        StringAppendW(text, capacity, email);
    }
    else if (id == MENU_ID_FIELD)
    {
        const MenuEntryRule* rule = MenuEntryRuleOf(m_nPage);
        text[0] = 0;
        // Set each time the field's text is requested, so the mask goes off again once another
        // entry page is shown.
        m_bMaskEntry = m_nPage == MENU_PAGE_PASSWORD;
        if (rule == nullptr)
            return RESULT_OK;
        // For sizing, the rule's set and count make the text, so the field's size does not depend
        // on what is stored. Otherwise login and e-mail start with the stored value, while name
        // and password start empty.
        if (sizing)
            MakeSizingText(text, capacity, rule->m_nSizingCount, rule->m_pSet, GetItemWidth(item));
        else if (m_nPage == MENU_PAGE_LOGIN)
            StringCopyW(text, capacity, data->m_szLogin);
        else if (m_nPage == MENU_PAGE_EMAIL)
            StringCopyW(text, capacity, data->m_szEmail);
        if (m_nPage == MENU_PAGE_LOGIN || m_nPage == MENU_PAGE_EMAIL ||
            (sizing && m_nPage == MENU_PAGE_PROFILE_NAME))
            Decode(text);
        return RESULT_OK;
    }
    else if (id >= MENU_ID_PROFILE_SLOT && id < MENU_ID_PROFILE_SLOT + PROFILE_SLOT_COUNT)
    {
        // An empty stored name keeps the label copied above, so an unnamed slot still shows a
        // text.
        const WCHAR* name = data->m_aszProfileNames[id - MENU_ID_PROFILE_SLOT];
        if (name[0] != 0)
        {
            StringCopyW(text, std::min(capacity, PROFILE_NAME_SIZE), name);
            Decode(text);
        }
        AppendUnreadableMark(id - MENU_ID_PROFILE_SLOT, text, capacity);
    }
    return RESULT_FAIL;
}

// Prompts and the entry field must fit between the navigation buttons on either side, so their
// width comes from the button positions instead of the dialog's usual rule.
uint16_t CMenus::GetItemWidth(const MenuItem* item)
{
    const uint32_t id = item->m_nId;
    if (id != MENU_ID_LOGIN_PROMPT && id != MENU_ID_PASSWORD_PROMPT && id != MENU_ID_EMAIL_PROMPT &&
        id != MENU_ID_FIELD && id != MENU_ID_NAME_PROMPT)
        return CMenuDialog::GetItemWidth(item);
    const int32_t half = m_pPrivate->m_nVirtualWidth / 2;
    // 999 is the first navigation button, 995 the last.
    const int32_t left = half - static_cast<int32_t>(m_aNavButtons[4].m_fX);
    const int32_t right = static_cast<int32_t>(m_aNavButtons[0].m_fX) - half;
    // Twice the smaller distance keeps the text centred without reaching the nearer button. With a
    // width of 1024 and buttons at 100 and 924 both distances are 412; a half button of 32 then
    // leaves 824 - 192 = 632.
    const int32_t width = 2 * std::min(left, right) - static_cast<int32_t>(6.0f * m_fNormalButtonHalf);
    // Buttons that leave no room between them (or missing positions) fall back to the whole width.
    if (width <= 0 || width > 0xFFFF)
        return CMenuDialog::GetItemWidth(item);
    return static_cast<uint16_t>(width);
}

// The same five ids as in GetItemWidth; an id added to one list belongs in the other.
uint16_t CMenus::GetItemLines(const MenuItem* item)
{
    const uint32_t id = item->m_nId;
    if (id == MENU_ID_LOGIN_PROMPT || id == MENU_ID_PASSWORD_PROMPT || id == MENU_ID_EMAIL_PROMPT ||
        id == MENU_ID_FIELD || id == MENU_ID_NAME_PROMPT)
        return 2;
    return CMenuDialog::GetItemLines(item);
}

float CMenus::GetPageCentreRatio()
{
    return m_nPage == MENU_PAGE_MAIN ? 0.6f : 0.5f;
}

// The shadow number of an item picks the shift: 1 is straight along y by 8, 2 and 3 add 8 to
// either side in x, and anything else does not move.
void CMenus::GetPartOffset(float* out, uint32_t number)
{
    out[0] = number == 2 ? -8.0f : number == 3 ? 8.0f : 0.0f;
    out[1] = number >= 1 && number <= 3 ? 8.0f : 0.0f;
    out[2] = 0.0f;
}

// A value of -1 means the slider has nothing to show, as for the volumes without a sound engine.
// The brightness is scaled by 1/255, so 255 gives 1.
float CMenus::GetSliderValue(const MenuItem* item)
{
    CManagedWorld* world = World();
    const CHiddenObjectsWorld* game = dynamic_cast<const CHiddenObjectsWorld*>(world);
    const bool audio = GetSoundEngine(m_pPrivate) != nullptr;
    switch (item->m_nId)
    {
    case MENU_ID_MUSIC:
        return audio && game != nullptr ? game->m_fMusicVolume : -1.0f;
    case MENU_ID_SOUND:
        return audio && game != nullptr ? game->m_fSoundVolume : -1.0f;
    case MENU_ID_BRIGHTNESS:
        return world != nullptr && world->m_pBrightnessManager != nullptr
                   ? 0.003921569f * world->m_pBrightnessManager->m_nBrightness
                   : -1.0f;
    default:
        return -1.0f;
    }
}

// Chooses a texture and a cell in it from the part, the page and the item id. Parts of the same
// kind look different from page to page, so a new page with pictures needs a branch here.
void CMenus::SetPartLook(uint32_t part, const MenuItem* item, C3DContainer* container)
{
    C3DContainerObject* child = static_cast<C3DContainerObject*>(container);
    const uint32_t id = item->m_nId;
    const uint32_t slot = GameData() != nullptr ? GameData()->m_nProfileSlot % PROFILE_SLOT_COUNT : 0;
    // The count serves as "nothing chosen"; the container then keeps its present look, and
    // m_apTextures is not read with it.
    MenuTexture texture = MENU_TEXTURE_COUNT;
    int32_t cell = 0;
    const bool language =
        m_nPage == MENU_PAGE_LANGUAGE && id >= MENU_ID_LANGUAGE && id < MENU_ID_LANGUAGE + 12;
    if (part == MENU_PART_MAIN)
    {
        // Language pictures are handled under both the main and the second part, because the
        // language page alternates between them. Id 0x46 is the third language and gets cell 5 + 2
        // = 7.
        if (language)
            texture = MENU_TEXTURE_LANGUAGES,
            cell = kCellLanguages + static_cast<int32_t>(id - MENU_ID_LANGUAGE);
        else if (m_nPage == MENU_PAGE_PROFILES && id >= MENU_ID_PROFILE_SLOT && id < MENU_ID_PROFILE_SLOT + 3)
            texture = MENU_TEXTURE_PROFILES,
            cell = kCellProfiles + static_cast<int32_t>(id - MENU_ID_PROFILE_SLOT);
        else if ((m_nPage == MENU_PAGE_MAIN && id == 2) ||
                 (m_nPage == MENU_PAGE_PLAY && id >= MENU_ID_PROFILE_SLOT && id < MENU_ID_PROFILE_SLOT + 3))
            texture = MENU_TEXTURE_PROFILES, cell = kCellProfiles + static_cast<int32_t>(slot);
        else if (m_nPage == MENU_PAGE_PLAY && (id == 0x0C || id == 0x0D))
            texture = MENU_TEXTURE_MODES, cell = 2;
        else if (m_nPage == MENU_PAGE_PLAY && (id == 0x0E || id == 0x0F))
            texture = MENU_TEXTURE_MODES, cell = 1;
    }
    else if (part == MENU_PART_SECOND)
    {
        if (language)
            texture = MENU_TEXTURE_LANGUAGES,
            cell = kCellLanguages + static_cast<int32_t>(id - MENU_ID_LANGUAGE);
        else if (m_nPage == MENU_PAGE_PROFILES || m_nPage == MENU_PAGE_PLAY)
            texture = MENU_TEXTURE_PROFILES, cell = kCellRename;
    }
    else if (part == MENU_PART_THIRD)
        texture = MENU_TEXTURE_NAV, cell = kCellReplay;
    else if (part == MENU_PART_FOURTH)
        texture = MENU_TEXTURE_NAV, cell = kCellErase;
    if (texture == MENU_TEXTURE_COUNT)
        return;
    child->SetTexture(m_apTextures[texture]);
    child->SetSubset(cell);
}

void CMenus::SetNavButtonLook(DialogCode code, C3DContainer* container)
{
    C3DContainerObject* button = static_cast<C3DContainerObject*>(container);
    button->SetObject(m_pNavObject);
    button->SetTexture(m_apTextures[MENU_TEXTURE_NAV]);
    // Codes other than the previous and next ones fall to the close picture.
    button->SetSubset(code == DIALOG_CODE_PREVIOUS                              ? kCellNavPrevious
                      : code == DIALOG_CODE_NEXT || code == DIALOG_CODE_NEXT_EX ? kCellNavNext
                                                                                : kCellNavClose);
}

// Null unless the world has a network engine and is the game's own class; GatherPageState and
// ResetScoreClient take null as "no online scores".
CWebScoring* CMenus::ScoreClient() const
{
    CManagedWorld* world = World();
    CHiddenObjectsWorld* game = dynamic_cast<CHiddenObjectsWorld*>(world);
    return world != nullptr && world->m_pNetworkEngine != nullptr && game != nullptr ? game->m_pWebScoring
                                                                                     : nullptr;
}

void CMenus::ResetScoreClient()
{
    if (CWebScoring* scoring = ScoreClient())
        scoring->ResetState();
}

// Leads one step back from the current page. Pages that show an exchange with the score service
// reset the client first, so its old state does not carry over into the next page. Pages without a
// case go to the main page, the login, password and e-mail pages among them.
void CMenus::Back()
{
    const auto reset = [this] { ResetScoreClient(); };
    const HiddenObjectsGameData* data = GameData();
    switch (m_nPage)
    {
    case MENU_PAGE_OPTIONS_INGAME:
        SetPage(MENU_PAGE_PAUSE);
        break;
    case MENU_PAGE_ERASE_PROFILE:
    case MENU_PAGE_PROFILE_NAME:
        SetPage(MENU_PAGE_PROFILES);
        break;
    case MENU_PAGE_SPARE:
        SetPage(MENU_PAGE_PLAY);
        break;
    case MENU_PAGE_SENDING_SCORES:
        reset();
        SetPage(MENU_PAGE_ACCOUNT);
        break;
    case MENU_PAGE_SENDING_ACCOUNT:
        reset();
        // Takes back the step that OnEmailEntered set, so leaving the page also drops the pending
        // account.
        m_nOnlineStep = 0;
        SetPage(MENU_PAGE_MAIN);
        break;
    case MENU_PAGE_SCORES_SENT:
    case MENU_PAGE_SCORE_REFUSED:
    case MENU_PAGE_CONNECTION_ERROR:
        reset();
        SetPage(MENU_PAGE_MAIN);
        break;
    case MENU_PAGE_USER_ACCEPTED_1:
    case MENU_PAGE_USER_ACCEPTED_2:
        reset();
        // With the account accepted, the scores are offered if a finished record is still unsent;
        // otherwise there is nothing to ask.
        SetPage(data != nullptr && AnyUnsentRecord(data) ? MENU_PAGE_OFFER_SCORES : MENU_PAGE_MAIN);
        break;
    case MENU_PAGE_LOGIN_REFUSED:
        reset();
        // The entry starts again from the stored login, which GetItemText puts back in the field
        // for correction.
        SetPage(MENU_PAGE_LOGIN);
        break;
    case MENU_PAGE_EMAIL_REFUSED:
        reset();
        SetPage(MENU_PAGE_EMAIL);
        break;
    case MENU_PAGE_LANGUAGE:
        SetPage(MENU_PAGE_OPTIONS);
        break;
    default:
        SetPage(MENU_PAGE_MAIN);
        break;
    }
}

// Confirms the current page. Entry pages take the same path as a successful RunTextEntry, but
// without the click sound played here.
void CMenus::Validate()
{
    switch (m_nPage)
    {
    case MENU_PAGE_PROFILES:
        SetPage(MENU_PAGE_PLAY);
        break;
    case MENU_PAGE_SPARE:
        SetPage(MENU_PAGE_MAIN);
        break;
    case MENU_PAGE_PROFILE_NAME:
    case MENU_PAGE_LOGIN:
    case MENU_PAGE_PASSWORD:
    case MENU_PAGE_EMAIL:
        // The entry handler picks the next page itself; a refused text leaves the page open.
        FinishEntry();
        break;
    case MENU_PAGE_SCORE_REFUSED:
        ResetScoreClient();
        SetPage(MENU_PAGE_MAIN);
        break;
    default:
        break;
    }
}

// Walks back through the account entry without FinishEntry, so the text of the page being left is
// neither checked nor stored here.
void CMenus::Previous()
{
    if (m_nPage == MENU_PAGE_PASSWORD)
        SetPage(MENU_PAGE_LOGIN);
    else if (m_nPage == MENU_PAGE_EMAIL)
        SetPage(MENU_PAGE_PASSWORD);
}
