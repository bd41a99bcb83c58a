// The entry pages: the profile name, and the login, password and e-mail of the online account.
#include "core/param.h"
#include "core/text.h"
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/world/game_data.h"

#include <cstring>

namespace
{
// The rules below hand these sets to EditText; the password set is the login set plus a space.
constexpr const WCHAR* kLoginSet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const WCHAR* kPasswordSet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr const WCHAR* kEmailSet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@+-._";
constexpr const WCHAR* kSection = u"MENU_DIALOG";
constexpr uint32_t kCodeSize = 64;

// The profile-name set: signs, the inverted marks, digits, capitals, small letters, then the accented
// letters U+00C0 to U+00FF but the division sign.
constexpr uint32_t kNameSetSize = 27 + 2 + 10 + 26 + 26 + 63 + 1;
struct NameSet
{
    // 27 signs, 2 inverted marks, 10 digits, 52 letters and 63 accented letters make 154
    // characters, so the terminator lands on index 154, the last one. The object is built at
    // compile time, so a character added without raising kNameSetSize writes past the array and
    // stops the build.
    WCHAR m_aChars[kNameSetSize];
    constexpr NameSet() : m_aChars{}
    {
        const char signs[] = " +-*/=<>[](){}#.,;:!$&\"'|_@";
        uint32_t n = 0;
        for (uint32_t i = 0; signs[i] != 0; ++i)
            m_aChars[n++] = static_cast<WCHAR>(signs[i]);
        m_aChars[n++] = 0x00A1;
        m_aChars[n++] = 0x00BF;
        for (WCHAR c = u'0'; c <= u'9'; ++c)
            m_aChars[n++] = c;
        for (WCHAR c = u'A'; c <= u'Z'; ++c)
            m_aChars[n++] = c;
        for (WCHAR c = u'a'; c <= u'z'; ++c)
            m_aChars[n++] = c;
        for (WCHAR c = 0x00C0; c <= 0x00FF; ++c)
            if (c != 0x00F7)
                m_aChars[n++] = c;
        m_aChars[n] = 0;
    }
};
constexpr NameSet kNameSet;

// The SIZE - 1 limits leave room for the terminator in the game data fields that StoreEntry fills.
const MenuEntryRule kRules[] = {
    {MENU_PAGE_PROFILE_NAME, MENU_ID_NAME_PROMPT, 12, kNameSet.m_aChars, 13},
    {MENU_PAGE_LOGIN, MENU_ID_LOGIN_PROMPT, LOGIN_SIZE - 1, kLoginSet, 13},
    {MENU_PAGE_PASSWORD, MENU_ID_PASSWORD_PROMPT, PASSWORD_SIZE - 1, kPasswordSet, 13},
    {MENU_PAGE_EMAIL, MENU_ID_EMAIL_PROMPT, EMAIL_SIZE - 1, kEmailSet, 33}};

} // namespace

// A null result marks a page without text entry; RunTextEntry and GetItemText both rely on it.
const MenuEntryRule* MenuEntryRuleOf(MenuPage page)
{
    for (const MenuEntryRule& rule : kRules)
        if (rule.m_nPage == page)
            return &rule;
    return nullptr;
}

bool CMenus::RunTextEntry()
{
    const MenuEntryRule* rule = MenuEntryRuleOf(m_nPage);
    if (rule == nullptr || m_pEntryText == nullptr)
        return false;
    // Until EditText succeeds the page stays as it is, and neither the handler nor the click sound
    // runs.
    if (Failed(EditText(rule->m_nLimit, rule->m_pSet)))
        return false;
    FinishEntry();
    PlayClickSound();
    return true;
}

void CMenus::FinishEntry()
{
    // The handlers read a copy, since they change the page while still using the text, and
    // m_szEntry belongs to the dialog.
    WCHAR text[MENU_ENTRY_SIZE];
    std::memcpy(text, m_szEntry, sizeof text);
    switch (m_nPage)
    {
    case MENU_PAGE_PROFILE_NAME:
        OnProfileNameEntered(text);
        break;
    case MENU_PAGE_LOGIN:
        OnLoginEntered(text);
        break;
    case MENU_PAGE_PASSWORD:
        OnPasswordEntered(text);
        break;
    case MENU_PAGE_EMAIL:
        OnEmailEntered(text);
        break;
    default:
        break;
    }
}

// Encodes and trims the typed name, stores it in the current slot and compares it with the two
// codes of the settings. The play page follows in every case, even for a blank name or without
// game data.
void CMenus::OnProfileNameEntered(const WCHAR* entered)
{
    HiddenObjectsGameData* data = GameData();
    WCHAR text[MENU_ENTRY_SIZE];
    StringCopyW(text, MENU_ENTRY_SIZE, entered);
    Encode(text);
    const WCHAR* name = text;
    while (*name == u' ')
        ++name;
    // The name is read-only through its pointer, so the cut goes through text. For "  Bob " the
    // name starts at index 2 with length 4, and the space at name[3] is cleared as text[5].
    for (uint32_t n = StringLengthW(name); n > 0 && name[n - 1] == u' '; --n)
        text[name - text + n - 1] = 0;
    if (data != nullptr && name[0] != 0)
    {
        // The remainder keeps a damaged slot number inside the arrays.
        const uint32_t slot = data->m_nProfileSlot % PROFILE_SLOT_COUNT;
        // The slot's own label is not stored as a name, because GetItemText shows that label
        // anyway while the stored name is empty.
        if (!SameTextW(name, ItemString(MENU_ID_PROFILE_SLOT + slot)))
            StringCopyW(data->m_aszProfileNames[slot], PROFILE_NAME_SIZE, name);
        // Zeroed buffers mean that without settings neither code can match.
        WCHAR nameCode[kCodeSize] = {}, recordCode[kCodeSize] = {};
        if (const CParam* settings = m_pPrivate->m_pParamPath)
        {
            settings->GetString(kSection, u"DEVELOPER_NAME_CODE", u"", nameCode, kCodeSize);
            settings->GetString(kSection, u"DEVELOPER_RECORD_CODE", u"", recordCode, kCodeSize);
        }
        if (nameCode[0] != 0 && SameTextW(name, nameCode))
        {
            // m_bDeveloper makes BuildPageItems enable item 0x10 of the play page before a game is
            // completed. The record code below sets it too, but leaves m_bDeveloperCode alone.
            data->m_bDeveloper = 1;
            data->m_bDeveloperCode = 1;
            data->m_bDeveloperAtStart = 1;
        }
        else if (recordCode[0] != 0 && SameTextW(name, recordCode))
        {
            data->m_bDeveloper = 1;
            data->m_bDeveloperAtStart = 1;
            // With no mode chosen yet, the normal mode's record is the one filled.
            const uint32_t mode = data->m_nPlayMode == PLAY_MODE_NONE ? PLAY_MODE_NORMAL : data->m_nPlayMode;
            uint32_t index = 0;
            if (ProfileRecordIndex(mode, slot, &index))
            {
                ProfileData& record = data->m_aProfiles[index];
                record.m_bStarted = 1;
                record.m_bFinished = 1;
                // A made-up record is never offered to the score service.
                record.m_bSent = 1;
                record.m_bCompleted = 1;
                // 1680 ticks at 30 a second are 56 seconds, which FormatPlayTime shows as 57
                // because the record counts as started.
                record.m_PlayTime = PlayTime{1680.0f, 21, 11};
            }
        }
    }
    SetPage(MENU_PAGE_PLAY);
}

// Encodes a copy of the entry, puts it in the given game data field and moves to the next page. An
// empty entry or missing game data returns false with field and page untouched.
bool CMenus::StoreEntry(const WCHAR* entered, WCHAR* field, uint32_t size, MenuPage next)
{
    if (GameData() == nullptr || entered[0] == 0)
        return false;
    WCHAR text[MENU_ENTRY_SIZE];
    StringCopyW(text, MENU_ENTRY_SIZE, entered);
    Encode(text);
    StringCopyW(field, size, text);
    SetPage(next);
    return true;
}

void CMenus::OnLoginEntered(const WCHAR* entered)
{
    // The result can be dropped: a refused entry just leaves the login page open.
    if (HiddenObjectsGameData* data = GameData())
        StoreEntry(entered, data->m_szLogin, LOGIN_SIZE, MENU_PAGE_PASSWORD);
}

void CMenus::OnPasswordEntered(const WCHAR* entered)
{
    if (HiddenObjectsGameData* data = GameData())
        StoreEntry(entered, data->m_szPassword, PASSWORD_SIZE, MENU_PAGE_EMAIL);
}

void CMenus::OnEmailEntered(const WCHAR* entered)
{
    // Checked as typed: in symbol form the '@' and the '.' are symbols.
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || CountChar(entered, u'@') != 1 || CountChar(entered, u'.') == 0 ||
        StringLengthW(entered) <= 4)
        return;
    // The online step starts only once the address is stored; Back from the sending page sets it
    // to 0 again.
    if (StoreEntry(entered, data->m_szEmail, EMAIL_SIZE, MENU_PAGE_SENDING_ACCOUNT))
        m_nOnlineStep = 1;
}
